/*
 * Shows a simulated rewarded video as a canvas built in code, with a countdown, a progress bar and
 * a skip button. Begin builds it and attaches a VideoCard, which reads the remaining time from the
 * video on each Update. The card only displays that time; skipping goes straight to the video, and
 * End takes the canvas down.
 */
#include "VideoScreen.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/Game.h"
#include "platform/UI.h"
#include "platform/UIBuild.h"

namespace ew {

// Counts the video down while it plays; the screen removes it at the end.
class VideoCard : public Component {
public:
    // Holds plain pointers, so the video and both widgets must live as long as the card is
    // updated.
    VideoCard(SimulatedRewardedAds* video, UIText* countdown, UIImage* progress)
        : _video(video), _countdown(countdown), _progress(progress) {}
    void Update() override { Refresh(); }
    void Refresh() {
        const double total = _video->GetSettings().videoSeconds;
        // Rounded up below, so 4.2 seconds left reads as 5 and 0 appears only once the time has
        // run out.
        const double left = _video->SecondsLeft();
        // The text changes once a second: it is composed only then, not every frame.
        if (const int seconds = static_cast<int>(std::ceil(left)); seconds != _shownSeconds) {
            _shownSeconds = seconds;
            _countdown->SetText(fmt::format("보상까지 {}초", seconds));
        }
        // With 15 seconds in total and 6 left the bar is at 0.6. A video of no length shows a full
        // bar instead of dividing by zero.
        _progress->SetFill(total > 0 ? static_cast<float>(1.0 - left / total) : 1.0f);
    }
    SimulatedRewardedAds* Video() const { return _video; }

private:
    SimulatedRewardedAds* _video;
    UIText* _countdown;
    UIImage* _progress;
    // Matches no count from zero up, so the first Refresh writes the text.
    int _shownSeconds = -1;
};

// A card still up from an earlier video is replaced. The card sits on the canvas's own object, so
// destroying that object removes the screen.
void VideoScreen::Begin(SimulatedRewardedAds& video) {
    if (VideoCard* old = _card.Get()) _game.Destroy(old->gameObject());
    // Over the popups and the loading blocker: nothing else takes a touch while it plays.
    auto& canvas = uibuild::Canvas(_game, "VideoScreen", 300);
    auto& shade = uibuild::Image(canvas, "Shade", {12, 10, 18, 255}, {0.5f, 0.5f}, {0, 0});
    shade.StretchToParent();
    shade.raycastTarget = true;

    auto& screen = uibuild::Image(canvas, "Screen", {38, 52, 92, 255}, {0.5f, 0.54f}, {1000, 520});
    screen.cornerRadius = 24;
    auto& sun = uibuild::Image(screen.gameObject(), "Sun", {255, 196, 84, 255}, {0.88f, 0.74f}, {120, 120});
    // Half the side length, which turns the square into a disc.
    sun.cornerRadius = 60;
    auto& hill = uibuild::Image(screen.gameObject(), "Hill", {70, 130, 84, 255}, {0.5f, 0.12f}, {1000, 120});
    hill.cornerRadius = 24;
    auto& headline = uibuild::Text(screen.gameObject(), "TxtAd", "새로운 모험이 기다립니다!", 52, {0.40f, 0.60f},
                                   {760, 80}, Color::White());
    headline.outline = true;
    uibuild::Text(screen.gameObject(), "TxtAdSub", "지금 바로 만나 보세요", 32, {0.40f, 0.44f}, {760, 50},
                  {220, 228, 255, 255});
    uibuild::Text(screen.gameObject(), "TxtNetwork", fmt::format("광고 · 네트워크 {}", video.Name()), 24,
                  {0.14f, 0.93f}, {260, 36}, {200, 206, 230, 255});

    auto& track = uibuild::Image(canvas, "ProgressTrack", {70, 70, 86, 255}, {0.5f, 0.115f}, {1000, 14});
    track.cornerRadius = 7;
    // Same anchor and size as the track, so the filled part lies exactly over it.
    auto& progress = uibuild::Image(canvas, "Progress", {255, 196, 84, 255}, {0.5f, 0.115f}, {1000, 14});
    progress.cornerRadius = 7;
    progress.fillMethod = UIImage::FillMethod::Horizontal;
    progress.SetFill(0);
    auto& countdown = uibuild::Text(canvas, "TxtCountdown", "", 30, {0.22f, 0.055f}, {420, 44}, Color::White());

    auto skip = uibuild::Button(canvas, "BtnSkip", kSkipCaption, {0.86f, 0.055f}, {300, 58}, {96, 92, 110, 255}, 24);
    SimulatedRewardedAds* playing = &video;
    skip.button->AddListener([playing] { playing->Skip(); });

    auto& card = canvas.AddComponent<VideoCard>(playing, &countdown, &progress);
    // Fills in the empty countdown at once instead of waiting for the first Update.
    card.Refresh();
    _card = Ref<VideoCard>(&card);
}

// Ignores a video that does not own the current card: if A ends after B has begun, B's screen
// stays up.
void VideoScreen::End(SimulatedRewardedAds& video) {
    VideoCard* card = _card.Get();
    if (!card || card->Video() != &video) return;
    _game.Destroy(card->gameObject());
    _card.Reset();
}

}  // namespace ew
