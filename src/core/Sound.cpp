/*
 * Raises a request for each sound first; an effect whose request goes unanswered is played
 * directly on the game's audio output.
 */
#include "core/Sound.h"

#include "core/GameRequests.h"
#include "data/AudioDB.h"
#include "platform/Game.h"

namespace ew::sound {

void PlayOnce(Game& game, const std::string& clip) {
    if (!GameRequests::Of(game).soundOnce.Raise(clip)) game.audio().PlayOneShot(clip);
}

void PlayNormalBreath(Game& game) {
    if (!GameRequests::Of(game).normalBreathSound.Raise()) game.audio().PlayOneShot(AudioDB::Instance().normalBreath);
}

void PlayHit(Game& game) {
    if (!GameRequests::Of(game).hitSound.Raise()) game.audio().PlayOneShot(AudioDB::Instance().hit);
}

// Unlike the effects, the music has no fallback: the result of Raise is ignored.
void PlayMainMusic(Game& game) { GameRequests::Of(game).mainMusic.Raise(); }

}  // namespace ew::sound
