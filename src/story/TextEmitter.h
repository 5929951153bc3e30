#pragma once
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IObserver.h"
#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Routine.h"

namespace ew {

class Animator;
class UIImage;
class UIText;

// The one-line ticker along the bottom of the battle screen. Other parts of
// the game put an instruction on it at its fixed place (the tutorial, the
// field's hints); once the player is past the first field waves it also runs a
// loop in which the board slides across the screen and, each time a slide
// ends, takes the next message: a reserved one first, now and then a live
// notice, otherwise a built-in tip. It shows only in the field, outside
// episodes and outside boss battles, and picks up where it stopped.
class TextEmitter : public Component, public IObserver<> {
public:
    static constexpr const char* kAsset = "story/ticker_messages.json";
    static constexpr std::size_t kNumPreDefinedMsg = 97;
    static constexpr std::size_t kNumRiddles = 50;
    static constexpr const char* kSlideTrigger = "Slide";
    static constexpr const char* kSlideCompletedEvent = "SlideCompleted";
    // One crossing of the screen, in seconds of game time: long enough to read
    // the longest built-in message at an easy pace (short ones go slower).
    static constexpr float kSlideSeconds = 22;
    static constexpr float kFontSize = 28;

    static TextEmitter* Instance();
    // More than a long session's hints ever queue up; beyond it the oldest are stale anyway.
    static constexpr std::size_t kMaxReserved = 32;
    // The board (hidden), its text and its slide; the emitter sits on the root.
    static Prefab MakePrefab();

    // The built-in messages in list order, riddles already joined; none with a
    // reason in `error` when the file is refused.
    static std::optional<std::vector<std::string>> ParsePreDefinedMsgs(std::string_view text, std::string* error);

    void Awake() override;
    void Update() override;
    void OnAnimationEvent(std::string_view eventName) override;
    void OnNotify(ObservableState state) override;

    // Puts the text on the board and shows it (until dismissed, or until the
    // running loop's next message replaces it).
    void DisplayOnFixedLoc(const std::string& strToDisplay);
    // The same, hidden again after that many seconds of game time.
    void DisplayOnFixedLoc(const std::string& strToDisplay, float durationToDisplay);
    void Dismiss();
    // Shown at the loop's next message change (waits for the loop to start).
    void ReserveDisplayMsg(const std::string& strToReserve);

    void StartLoop();
    void OnAnimCompleted();
    std::string GetNextMsg() { return NextMsg(); }
    std::string GetRandomPreDefinedMsg() { return RandomPreDefinedMsg(); }
    void ShowOrHideUI();

    bool IsUnderLoop() const { return _isUnderLoop; }
    bool IsBoardShown() const;
    const std::string& CurText() const;
    const std::deque<std::string>& Reserved() const { return _reservedMsg; }
    const std::vector<std::string>& PreDefinedMsgs() const { return _preDefinedMsg; }
    GameObject* Board() const { return _go_board; }
    Animator* Anim() const { return _anim; }

    // A remote text is shown as written: the board's rich-text tags in it are
    // made harmless, so a setting file cannot restyle or blow up the ticker.
    static std::string AsPlainBoardText(std::string_view remoteText);

private:
    Routine DismissAfter(float durationToDisplay);
    void PutOnBoard(const std::string& text);
    void ShowBoard(bool show);
    void LogRemotePlaceholderOnce();

    GameObject* _go_board = nullptr;
    UIImage* _img_board = nullptr;
    UIText* _myText = nullptr;
    Animator* _anim = nullptr;
    bool _isUnderLoop = false;
    std::deque<std::string> _reservedMsg;
    // The slide changes its message every few seconds: the built-in ones are
    // read in place and the others composed here, so a change allocates nothing.
    std::string _composedMsg;
    const std::string& NextMsg();
    const std::string& RandomPreDefinedMsg();
    std::vector<std::string> _preDefinedMsg;
    RoutineHandle _corout_dismissAfter;
    // The ticker's own dice: which tip comes next is cosmetic, and drawing it
    // from the game's source would shift every later game draw.
    Random _dice;
    bool _loggedRemotePlaceholder = false;
};

}  // namespace ew
