#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Game.h"

namespace ew {

// The background music on its own source. The player can mute it from the
// settings; unmuting plays the last set track again from its start. Neither
// choice is saved.
class BGMPlayer {
public:
    static constexpr int kMusicSource = 0;
    std::string _bgmMain = "bgmMain", _bgmBoss = "bgmBoss", _bgmEvent = "bgmEvent";

    void PlayMainBGM() { PlayTrack(_bgmMain); }
    void PlayBossBGM() { PlayTrack(_bgmBoss); }
    // Composed for events; nothing in the game plays it yet.
    void PlayEventBGM() { PlayTrack(_bgmEvent); }
    void ContinueBGM();
    void StopBGM();
    // Returns the new mute state.
    bool SwitchBGM();

    bool IsBgmMute() const { return _isBgmMute; }
    // The track on the music source, playing or not; empty before the first.
    const std::string& CurTrack() const { return _curTrack; }
    // Whichever output the game has when a track plays.
    void SetGame(Game* game);

private:
    void PlayTrack(const std::string& track);
    AudioOut* Out() const { return _game ? &_game->audio() : nullptr; }
    Game* _game = nullptr;
    int _audSrc = kMusicSource;
    std::string _curTrack;
    bool _isBgmMute = false;
};

// The game's sound: the music player, a row of effect sources for the clips
// of the audio table, and two sources of their own for the breath and hit
// sounds, which come too often to queue with the rest.
class AudioPlayer : public Component {
public:
    static constexpr int kBreathSource = 1;
    static constexpr int kHitSource = 2;
    static constexpr int kFirstEffectSource = 3;
    static constexpr int kEffectSourceCount = 6;

    static AudioPlayer* Instance();
    static BGMPlayer* S_BGMPlayer();

    std::string _audClipNormalBreath, _audClipHit, _audClipTyping;

    // Once, on the first free effect source; dropped when all are busy.
    void PlaySoundOnce(const std::string& audClip);
    // The typing loop shares the breath source: an episode page takes it over,
    // and the next breath takes it back.
    void PlayKeyboardTyping(bool willYouPlay);
    void PlayNormalBreathSound();
    void PlayHitSound();
    // Flips the sound-effect mute; returns the new state.
    bool SwitchSoundMode();
    bool IsSoundMute() const { return _isAllAudSrcForSoundMute; }
    std::optional<int> GetAudSrcAvailable() const;
    const std::vector<int>& AudSrcs() const { return _audSrcs; }

    void Awake() override;

private:
    // Puts a clip on the breath source; a clip change there stops what played.
    void PutOnBreathSource(const std::string& clip);

    BGMPlayer _myBGMPlayer;
    int _audSrc_Breath = kBreathSource, _audSrc_Hit = kHitSource;
    std::vector<int> _audSrcs;
    std::string _breathSourceClip;
    bool _isAllAudSrcForSoundMute = false;
};

}  // namespace ew
