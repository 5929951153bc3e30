#pragma once
#include "platform/Object.h"

namespace ew {

// Marks the developer-only objects of a scene; it has no behaviour of its own.
class Btn_Dev : public Component {};

}  // namespace ew
