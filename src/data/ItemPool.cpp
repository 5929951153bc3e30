#include "data/ItemPool.h"

namespace ew {

ItemPool* ItemPool::Instance() { return InstanceOf<ItemPool>(); }

}  // namespace ew
