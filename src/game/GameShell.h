#pragma once
#include <string>

#include "core/BuildConfig.h"
#include "core/SceneNames.h"
#include "platform/Game.h"

namespace ew {

// Sets a Game up as Emberwing: registers the two scenes, creates the managers
// that live for the whole run and loads the intro scene. False, with the
// reason in `error`, when the authored tables are bad: the game must not start.
bool InstallEmberwing(Game& game, const BuildSwitches& switches, std::string* error = nullptr);

}  // namespace ew
