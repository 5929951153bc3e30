#pragma once

namespace ew {

// The two scenes, by the names and build order the scene loader knows them.
inline constexpr const char* kSceneIntro = "Intro";
inline constexpr const char* kScenePlayground = "Playground";

}  // namespace ew
