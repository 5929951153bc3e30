#pragma once
#include <string>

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
    void PlayEventBGM() { PlayTrack(_bgmEvent); }
    void ContinueBGM();
    void StopBGM();
    // Returns the new mute state.
    bool SwitchBGM();

    bool IsBgmMute() const { return _isBgmMute; }
    const std::string& CurTrack() const { return _curTrack; }
    // Whichever output the game has when a track plays.
    void SetGame(Game* game) { _game = game; }

private:
    void PlayTrack(const std::string& track);
    AudioOut* Out() const { return _game ? &_game->audio() : nullptr; }
    Game* _game = nullptr;
    std::string _curTrack;
    bool _isPlaying = false;
    bool _isBgmMute = false;
};

// The game's sound: the music player and the sound-effect mute.
class AudioPlayer : public Component {
public:
    static AudioPlayer* Instance();
    static BGMPlayer* S_BGMPlayer();

    // Flips the sound-effect mute; returns the new state.
    bool SwitchSoundMode();
    bool IsSoundMute() const { return _isAllAudSrcForSoundMute; }

    void Awake() override;

private:
    BGMPlayer _myBGMPlayer;
    bool _isAllAudSrcForSoundMute = false;
};

}  // namespace ew
