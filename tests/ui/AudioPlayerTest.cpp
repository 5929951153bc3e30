/*
 * Checks how sounds and music are shared out over the numbered sources of an audio output. The
 * fixture builds a game on the null output with one AudioPlayer, and the tests raise sounds
 * through the game or call the players directly. The null output logs what it is told, so a test
 * notes the log's length, acts, and then reads the entries added since. Stepping the game moves
 * playback on and lets clips run out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameRequests.h"
#include "core/Sound.h"
#include "data/AudioDB.h"
#include "platform/Audio.h"
#include "platform/Game.h"
#include "ui/AudioPlayer.h"

namespace ew {
namespace {

constexpr int kMusic = BGMPlayer::kMusicSource;
constexpr int kBreath = AudioPlayer::kBreathSource;
constexpr int kHit = AudioPlayer::kHitSource;
constexpr int kFirstFx = AudioPlayer::kFirstEffectSource;

// The audio player alone on the null output, whose clips last a second.
class Sounds : public ::testing::Test {
protected:
    Sounds() {
        auto out = std::make_unique<NullAudio>();
        // Ownership moves into the game on the next line, so the raw pointer has to be taken
        // first.
        audio = out.get();
        game.SetAudio(std::move(out));
        player = &game.CreateObject("AudioPlayer").AddComponent<AudioPlayer>();
        bgm = AudioPlayer::S_BGMPlayer();
        for (const char* clip : {"coin", "normalBreath", "hit", "typing"}) audio->SetClipSeconds(clip, 1.0f);
    }
    // The clips the calls since `from` started, as "source:clip".
    std::vector<std::string> PlaysSince(std::size_t from) const {
        std::vector<std::string> out;
        // Entries of other kinds, such as stops, are skipped, so the result lists starts alone, in
        // the order they were made.
        for (std::size_t i = from; i < audio->Calls().size(); ++i)
            if (const auto& c = audio->Calls()[i]; c.what == "play") out.push_back(std::to_string(c.source) + ":" + c.clip);
        return out;
    }
    Game game;
    NullAudio* audio = nullptr;
    AudioPlayer* player = nullptr;
    BGMPlayer* bgm = nullptr;
};

TEST_F(Sounds, OneShotsTakeTheFirstFreeEffectSourceAndAreDroppedWhenAllAreBusy) {
    const std::size_t from = audio->Calls().size();
    // Raised as the game's subsystems raise it.
    for (int i = 0; i < AudioPlayer::kEffectSourceCount + 2; ++i) sound::PlayOnce(game, "coin");
    // Two more coins were raised than there are sources. The expected list ends at the last
    // source, so the extra two must leave no entry, neither queued nor cutting off a busy source.
    std::vector<std::string> expected;
    for (int i = 0; i < AudioPlayer::kEffectSourceCount; ++i) expected.push_back(std::to_string(kFirstFx + i) + ":coin");
    EXPECT_EQ(PlaysSince(from), expected);
    EXPECT_FALSE(player->GetAudSrcAvailable().has_value());
    // The dedicated sources are not effect sources: a breath still sounds.
    player->PlayNormalBreathSound();
    EXPECT_EQ(audio->PlayingClip(kBreath), "normalBreath");

    // Clips last 1.0, so a step of 1.1 ends the coins and frees their sources, and the lowest one
    // is handed out first again.
    game.Step(1.1f);
    ASSERT_EQ(player->GetAudSrcAvailable(), kFirstFx);
    const std::size_t later = audio->Calls().size();
    sound::PlayOnce(game, AudioDB::Instance().lootDrop);
    EXPECT_EQ(PlaysSince(later), std::vector<std::string>{std::to_string(kFirstFx) + ":lootDrop"});
}

TEST_F(Sounds, TypingTakesOverTheBreathSourceAndTheNextBreathTakesItBack) {
    sound::PlayNormalBreath(game);
    sound::PlayHit(game);
    EXPECT_EQ(audio->PlayingClip(kBreath), "normalBreath");
    EXPECT_EQ(audio->PlayingClip(kHit), "hit");

    ASSERT_TRUE(GameRequests::Of(game).keyboardTyping.Raise(true));
    EXPECT_EQ(audio->PlayingClip(kBreath), "typing");
    EXPECT_TRUE(audio->Calls().back().loop);
    // A loop outlasts any clip length.
    game.Step(3.0f);
    EXPECT_EQ(audio->PlayingClip(kBreath), "typing");
    // The hit was a one-second clip, so the step that the loop survived has ended it.
    EXPECT_EQ(audio->PlayingClip(kHit), "");

    sound::PlayNormalBreath(game);
    EXPECT_EQ(audio->PlayingClip(kBreath), "normalBreath");
    // The typing's loop flag must not stick to the shared source, or this breath would repeat.
    EXPECT_FALSE(audio->Calls().back().loop);
    // The end of typing stops the source itself, even though a breath has replaced the typing clip
    // on it.
    GameRequests::Of(game).keyboardTyping.Raise(false);
    EXPECT_FALSE(audio->IsPlaying(kBreath));
}

// Each switch silences its own bus and keeps doing so as tracks and clips change.
TEST_F(Sounds, MusicAndEffectMutesHoldApartThroughTrackChanges) {
    bgm->PlayMainBGM();
    // The switch returns the new mute state: true for muted here, false further down when the
    // music comes back.
    EXPECT_TRUE(bgm->SwitchBGM());
    const std::size_t from = audio->Calls().size();
    bgm->PlayBossBGM();
    bgm->PlayEventBGM();
    GameRequests::Of(game).backgroundMusic.Raise(true);  // an episode ends
    EXPECT_TRUE(PlaysSince(from).empty());
    EXPECT_FALSE(audio->IsPlaying(kMusic));
    EXPECT_TRUE(audio->MusicMuted());
    // A track asked for while muted is still remembered, which is how the unmute below knows what
    // to play.
    EXPECT_EQ(bgm->CurTrack(), bgm->_bgmEvent);
    // Effects go on.
    sound::PlayOnce(game, "coin");
    sound::PlayHit(game);
    EXPECT_TRUE(audio->Audible(kFirstFx));
    EXPECT_TRUE(audio->Audible(kHit));

    EXPECT_TRUE(player->SwitchSoundMode());
    sound::PlayOnce(game, "coin");
    sound::PlayNormalBreath(game);
    // No step has passed since the first coin, so it still holds kFirstFx and the second coin
    // lands on the next source. The hit began before the mute, which shows that the mute reaches
    // sources already sounding.
    for (int src : {kFirstFx + 1, kBreath, kHit}) {
        EXPECT_TRUE(audio->IsPlaying(src)) << src;  // a muted source plays on, unheard
        EXPECT_FALSE(audio->Audible(src)) << src;
    }
    // Unmuting the music plays the last set track from its start, and only the music.
    EXPECT_FALSE(bgm->SwitchBGM());
    // Looks at the last log entry alone, which must be the play of the remembered track; the 0 is
    // the music source's number.
    EXPECT_EQ(PlaysSince(audio->Calls().size() - 1), std::vector<std::string>{"0:" + bgm->_bgmEvent});
    EXPECT_TRUE(audio->Audible(kMusic));
    EXPECT_FALSE(audio->Audible(kBreath));
    EXPECT_FALSE(player->SwitchSoundMode());
    EXPECT_TRUE(audio->Audible(kBreath));
}

TEST_F(Sounds, ATrackAlreadyPlayingIsNotRestartedButAnotherReplacesIt) {
    enum class Track { Main, Boss };
    struct Case {
        const char* what;
        Track first, second;
        int newPlays;
    };
    // newPlays counts the starts after silence: asking for the same track again adds none, so main
    // twice gives 1, while a change of track gives 2.
    const Case cases[] = {
        {"main twice (every field monster asks)", Track::Main, Track::Main, 1},
        {"main then boss", Track::Main, Track::Boss, 2},
        {"boss then main", Track::Boss, Track::Main, 2},
    };
    auto play = [this](Track t) { t == Track::Main ? bgm->PlayMainBGM() : bgm->PlayBossBGM(); };
    for (const Case& c : cases) {
        // Each case needs silence first. The second case leaves boss playing, so without this stop
        // the third would find its first track already on and log one play instead of two.
        bgm->StopBGM();
        const std::size_t from = audio->Calls().size();
        play(c.first);
        play(c.second);
        EXPECT_EQ(static_cast<int>(PlaysSince(from).size()), c.newPlays) << c.what;
        EXPECT_TRUE(audio->IsPlaying(kMusic)) << c.what;
    }
}

}  // namespace
}  // namespace ew
