/*
 * Runs the boss countdown as a routine that ticks once a frame. Load fixes the starting time and
 * replaces a running countdown, Unload stops it, and running out reports JustFailed to the wave
 * director. BossSetting takes its default time from the same BossTimeMax that Load compares with.
 */
#include "waves/Timer.h"

#include <algorithm>

#include "combat/HeroHandler.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/SocketHandler.h"
#include "core/Sound.h"
#include "data/AudioDB.h"
#include "platform/Trace.h"
#include "waves/BossSetting.h"
#include "waves/Mng_Wave.h"

namespace ew {

float Timer::BossTimeMax() {
    auto* wave = Mng_Wave::Instance();
    return !wave || wave->CurDungeon() == DungeonName::Field ? 20.0f : 30.0f;
}

BossSetting::BossSetting(const UnitInfo* unit) : theUnitInfo(unit), timeLeft(Timer::BossTimeMax()), healthLeft(0) {}

// Effects do not add up; the first one found decides. NoPass gives 7 before the listed effects are
// tried, and the pet is asked only when the skin yields nothing.
float Timer::ExtraSeconds() const {
    auto* player = Player::Instance();
    SocketHandler* skin = player ? player->GetSocketHandlerIfInited(false) : nullptr;
    int f = 0;
    if (skin) {
        if (skin->HasThisEffect(SocketEffect::NoPass)) return 7;
        for (auto e : {SocketEffect::AdditionalBossTimerByNormalValue, SocketEffect::ArtilleryFireHorn,
                       SocketEffect::SailingHorn, SocketEffect::LightSpeedSailing, SocketEffect::PiercingFrost})
            if (skin->TryGetEffectFigure(e, f)) return static_cast<float>(f);
    }
    SocketHandler* pet = Pet::Instance() ? Pet::Instance()->GetSocketHandlerIfInited() : nullptr;
    if (pet && pet->TryGetEffectFigure(SocketEffect::AdditionalBossTimerByNormalValue, f)) return static_cast<float>(f);
    return 0;
}

// With a figure of 5, a field boss at 20 starts at 25, while one resumed at 12 starts at 12.
void Timer::Load(float timeLeft) {
    // Only a battle that starts at full time gets the extra; a resumed one keeps its saved time.
    float start = timeLeft == BossTimeMax() ? timeLeft + ExtraSeconds() : timeLeft;
    if (_corout_updateTimer) StopRoutine(_corout_updateTimer);
    _corout_updateTimer = StartRoutine(Countdown(start));
}

void Timer::Unload() {
    if (_corout_updateTimer) StopRoutine(_corout_updateTimer);
    if (auto* hero = HeroHandler::Instance()) hero->ExitHeroTime();
}

Routine Timer::Countdown(float start) {
    CurTimeLeft = start;
    for (bool first = true;; first = false) {
        // The first pass takes no time off, so the bar shows the starting value for a frame.
        if (!first) {
            int horizon = 0;
            auto* player = Player::Instance();
            SocketHandler* skin = player ? player->GetSocketHandlerIfInited(false) : nullptr;
            float dt = game().clock().deltaTime;
            // A figure of 30 slows the clock to 70 percent of real time.
            if (skin && skin->TryGetEffectFigure(SocketEffect::EventHorizon, horizon) && horizon >= 1)
                dt *= 1.0f - static_cast<float>(horizon) * 0.01f;
            CurTimeLeft -= dt;
        }
        // Extra seconds do not show: 25 of 20 is held at 1 until the clock falls below 20.
        _barFill = std::clamp(CurTimeLeft / BossTimeMax(), 0.0f, 1.0f);
        if (CurTimeLeft <= 0) break;
        if (CurTimeLeft <= 5)
            if (auto* hero = HeroHandler::Instance()) hero->EnterHeroTime();
        co_await NextFrame();
    }
    sound::PlayOnce(game(), AudioDB::Instance().bossLeave);
    // The handle reads empty before the failure is reported, so a reload inside the report starts fresh.
    _corout_updateTimer.Reset();
    if (auto* wave = Mng_Wave::Instance()) wave->OnEnemyDieOrLeave(BossTrial::JustFailed);
}

}  // namespace ew
