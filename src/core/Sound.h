#pragma once
// The sound effects as the game's subsystems play them. The audio player
// answers with its sources (a free effect source, the breath source, the hit
// source); without it the clip goes straight to the output, so a game put
// together for a test still sounds.
#include <string>

namespace ew {

class Game;

namespace sound {

// A clip of the audio table once on the first free effect source; dropped
// when every effect source is busy.
void PlayOnce(Game& game, const std::string& clip);
// The frequent two, each on its own source, restarting what it played.
void PlayNormalBreath(Game& game);
void PlayHit(Game& game);
// The main track, when it is not already playing (a field monster appears).
void PlayMainMusic(Game& game);

}  // namespace sound
}  // namespace ew
