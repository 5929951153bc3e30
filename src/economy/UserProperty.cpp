#include "economy/UserProperty.h"

#include "platform/Game.h"

namespace ew {

UserProperty* UserProperty::Instance() { return InstanceOf<UserProperty>(); }

}  // namespace ew
