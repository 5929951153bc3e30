/*
 * Gives static access to the battle scene by delegating to InstanceOf.
 */
#include "core/PlaygroundScene.h"

namespace ew {

PlaygroundScene* PlaygroundScene::Instance() { return InstanceOf<PlaygroundScene>(); }

}  // namespace ew
