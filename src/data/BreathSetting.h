#pragma once
#include <string>

#include "data/Enums.h"

namespace ew {

// How one unit's breath looks and flies.
struct BreathSetting {
    std::string sprBreath00;  // normal picture
    std::string sprBreath01;  // alternative picture
    BreathProperty theBreathProperty = BreathProperty::Unknown;
    float colRadius = 0.4f;
    float spd = 12.0f;
    bool isSpinnable = false;
};

}  // namespace ew
