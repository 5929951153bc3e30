#include "ui/AudioPlayer.h"

#include "core/GameRequests.h"
#include "platform/Audio.h"
#include "platform/Game.h"

namespace ew {

void BGMPlayer::PlayTrack(const std::string& track) {
    if (_curTrack != track) {
        _curTrack = track;
        _isPlaying = false;
    }
    AudioOut* out = Out();
    if (_isBgmMute || _isPlaying || !out) return;
    out->PlayOnSource(kMusicSource, _curTrack, true);
    _isPlaying = true;
}

void BGMPlayer::ContinueBGM() {
    AudioOut* out = Out();
    if (_isBgmMute || _curTrack.empty() || !out) return;
    // From its start: the source plays the track anew.
    out->PlayOnSource(kMusicSource, _curTrack, true);
    _isPlaying = true;
}

void BGMPlayer::StopBGM() {
    if (AudioOut* out = Out()) out->StopSource(kMusicSource);
    _isPlaying = false;
}

bool BGMPlayer::SwitchBGM() {
    _isBgmMute = !_isBgmMute;
    if (_isBgmMute) StopBGM();
    else ContinueBGM();
    return _isBgmMute;
}

AudioPlayer* AudioPlayer::Instance() { return InstanceOf<AudioPlayer>(); }

BGMPlayer* AudioPlayer::S_BGMPlayer() {
    auto* p = Instance();
    return p ? &p->_myBGMPlayer : nullptr;
}

void AudioPlayer::Awake() {
    _myBGMPlayer.SetGame(&game());
    GameRequests::Of(game()).backgroundMusic.Answer(*this, [this](bool on) {
        if (on) _myBGMPlayer.ContinueBGM();
        else _myBGMPlayer.StopBGM();
    });
}

bool AudioPlayer::SwitchSoundMode() {
    _isAllAudSrcForSoundMute = !_isAllAudSrcForSoundMute;
    game().audio().SetEffectsMuted(_isAllAudSrcForSoundMute);
    return _isAllAudSrcForSoundMute;
}

}  // namespace ew
