/*
 * Turns the game time spent with the Dra_Sleep skin into a damage bonus. A skin change starts or
 * ends the mode through RefreshDraSleepMode, and damage is later scaled by the time since that
 * start.
 */
#include "combat/DraSleepTimer.h"

#include <algorithm>
#include <cmath>

#include "platform/Game.h"
#include "story/TextEmitter.h"

namespace ew {

double DraSleepTimer::Now() const { return Game::Current().clock().time; }

void DraSleepTimer::OnPlayerSkinChanged(CharSkinName skin) {
    _curSkin = skin;
    _isDraSleepSkin = skin == CharSkinName::Dra_Sleep;
    RefreshDraSleepMode();
}

void DraSleepTimer::RefreshDraSleepMode() {
    if (!_isDraSleepSkin) {
        IsDraSleepOn = false;
        return;
    }
    // A repeated refresh keeps the start time, and with it the bonus earned so far.
    if (IsDraSleepOn) return;
    IsDraSleepOn = true;
    _startTimeOfDraSleep = Now();
    if (auto* emitter = TextEmitter::Instance())
        emitter->ReserveDisplayMsg("수면용은 오래 잘수록(켜둘수록) 공격력이 상승합니다!!");
}

float DraSleepTimer::CalcAdditionalPercent() const {
    if (!IsDraSleepOn) return 0;
    // Only whole steps count: 3000 seconds give 2.5, cut to 2, hence 0.8. From 13 steps on (5.2)
    // the cap of 5.0 holds.
    float steps = std::trunc(static_cast<float>(Now() - _startTimeOfDraSleep) * TIME_STEP_FACTOR);
    return std::min(steps * 0.4f, 5.0f);
}

double DraSleepTimer::GetTimePassed() const { return Now() - _startTimeOfDraSleep; }

std::int64_t DraSleepTimer::ApplyDraSleepEffect(std::int64_t dmg) const {
    return static_cast<std::int64_t>((1.0 + static_cast<double>(CalcAdditionalPercent())) * static_cast<double>(dmg));
}

}  // namespace ew
