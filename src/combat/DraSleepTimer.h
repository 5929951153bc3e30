#pragma once
#include <cstdint>

#include "data/Enums.h"

namespace ew {

class Game;

// The sleeping dragon grows stronger the longer it stays on: +40 % damage per
// 20 minutes of game time with that skin, up to +500 %.
class DraSleepTimer {
public:
    static constexpr float TIME_OFFSET = 1200.0f;
    static constexpr float TIME_STEP_FACTOR = 0.00083333335f;

    void OnPlayerSkinChanged(CharSkinName skinNameChanged);
    void RefreshDraSleepMode();
    // A fraction: 0.4 means +40 %.
    float CalcAdditionalPercent() const;
    double GetTimePassed() const;
    std::int64_t ApplyDraSleepEffect(std::int64_t dmgToBeApplied) const;
    void OnPetChange(CharSkinName) {}

    bool IsDraSleepOn = false;
    CharSkinName CurSkin() const { return _curSkin; }

private:
    double Now() const;
    double _startTimeOfDraSleep = 0;
    bool _isDraSleepSkin = false;
    CharSkinName _curSkin = CharSkinName::Unknown;
};

}  // namespace ew
