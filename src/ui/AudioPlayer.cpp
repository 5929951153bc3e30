/*
 * Drives the game's sound through numbered sources of the audio output: one for music, one shared
 * by breath and typing, one for hits, and a row for one-off effects. Awake must run first, as it
 * puts the sources on their buses, hands the game to the music player and answers the sound
 * requests through which other code reaches these methods. Music and effects are muted separately.
 * Muted music is stopped and its track name kept, so that unmuting can start it again.
 */
#include "ui/AudioPlayer.h"

#include "core/GameRequests.h"
#include "data/AudioDB.h"
#include "platform/Audio.h"
#include "platform/Game.h"

namespace ew {

void BGMPlayer::SetGame(Game* game) {
    _game = game;
    if (AudioOut* out = Out()) {
        out->SetSourceBus(_audSrc, SoundBus::Music);
        // A new player starts unmuted, whatever an earlier one left the output at.
        out->SetMusicMuted(_isBgmMute);
    }
}

// The name is stored even while muted or without an output, so a later unmute plays the track
// asked for last.
void BGMPlayer::PlayTrack(const std::string& track) {
    AudioOut* out = Out();
    if (_curTrack != track) {
        _curTrack = track;
        // Another track on the source ends the one that played.
        if (out && out->IsPlaying(_audSrc)) out->StopSource(_audSrc);
    }
    // Asking again for the track already playing leaves it running instead of restarting it. When
    // the boss track replaces the main one, the stop above has freed the source, so this test lets
    // the new track start.
    if (_isBgmMute || !out || out->IsPlaying(_audSrc)) return;
    out->PlayOnSource(_audSrc, _curTrack, true);
}

void BGMPlayer::ContinueBGM() {
    AudioOut* out = Out();
    if (_isBgmMute || _curTrack.empty() || !out) return;
    // From its start: the source plays the track anew.
    out->PlayOnSource(_audSrc, _curTrack, true);
}

void BGMPlayer::StopBGM() {
    if (AudioOut* out = Out()) out->StopSource(_audSrc);
}

bool BGMPlayer::SwitchBGM() {
    _isBgmMute = !_isBgmMute;
    if (AudioOut* out = Out()) out->SetMusicMuted(_isBgmMute);
    // The flag is flipped first because ContinueBGM returns at once while it still says muted.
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
    const AudioDB& clips = AudioDB::Instance();
    if (_audClipNormalBreath.empty()) _audClipNormalBreath = clips.normalBreath;
    if (_audClipHit.empty()) _audClipHit = clips.hit;
    if (_audClipTyping.empty()) _audClipTyping = clips.typing;
    // Cleared first so that a second Awake would not list the sources twice; the loop then fills
    // in 3 to 8.
    _audSrcs.clear();
    for (int i = 0; i < kEffectSourceCount; ++i) _audSrcs.push_back(kFirstEffectSource + i);
    AudioOut& out = game().audio();
    out.SetSourceBus(_audSrc_Breath, SoundBus::Effects);
    out.SetSourceBus(_audSrc_Hit, SoundBus::Effects);
    for (int src : _audSrcs) out.SetSourceBus(src, SoundBus::Effects);
    out.SetEffectsMuted(_isAllAudSrcForSoundMute);
    _myBGMPlayer.SetGame(&game());

    GameRequests& requests = GameRequests::Of(game());
    requests.backgroundMusic.Answer(*this, [this](bool on) {
        if (on) _myBGMPlayer.ContinueBGM();
        else _myBGMPlayer.StopBGM();
    });
    requests.mainMusic.Answer(*this, [this] { _myBGMPlayer.PlayMainBGM(); });
    requests.keyboardTyping.Answer(*this, [this](bool on) { PlayKeyboardTyping(on); });
    requests.soundOnce.Answer(*this, [this](const std::string& clip) { PlaySoundOnce(clip); });
    requests.normalBreathSound.Answer(*this, [this] { PlayNormalBreathSound(); });
    requests.hitSound.Answer(*this, [this] { PlayHitSound(); });
}

// The lowest free number wins. Before Awake the row is empty, so the result is none and
// PlaySoundOnce drops its clip.
std::optional<int> AudioPlayer::GetAudSrcAvailable() const {
    AudioOut& out = game().audio();
    for (int src : _audSrcs)
        if (!out.IsPlaying(src)) return src;
    return std::nullopt;
}

void AudioPlayer::PlaySoundOnce(const std::string& audClip) {
    // Overlapping sounds each take a source; a burst beyond them is not worth queueing.
    if (auto src = GetAudSrcAvailable()) game().audio().PlayOnSource(*src, audClip, false);
}

void AudioPlayer::PutOnBreathSource(const std::string& clip) {
    // The same clip returns early, so a repeated breath does not pass through a stop here.
    if (_breathSourceClip == clip) return;
    _breathSourceClip = clip;
    AudioOut& out = game().audio();
    if (out.IsPlaying(_audSrc_Breath)) out.StopSource(_audSrc_Breath);
}

// Switching off also claims the source for typing, so a breath sounding there ends as well.
void AudioPlayer::PlayKeyboardTyping(bool willYouPlay) {
    PutOnBreathSource(_audClipTyping);
    AudioOut& out = game().audio();
    if (willYouPlay) out.PlayOnSource(_audSrc_Breath, _audClipTyping, true);
    else out.StopSource(_audSrc_Breath);
}

void AudioPlayer::PlayNormalBreathSound() {
    PutOnBreathSource(_audClipNormalBreath);
    game().audio().PlayOnSource(_audSrc_Breath, _audClipNormalBreath, false);
}

void AudioPlayer::PlayHitSound() { game().audio().PlayOnSource(_audSrc_Hit, _audClipHit, false); }

bool AudioPlayer::SwitchSoundMode() {
    _isAllAudSrcForSoundMute = !_isAllAudSrcForSoundMute;
    // The breath, hit and effect sources are all on the effects bus.
    game().audio().SetEffectsMuted(_isAllAudSrcForSoundMute);
    return _isAllAudSrcForSoundMute;
}

}  // namespace ew
