#pragma once
#include <cstdint>

#include "core/IObserver.h"
#include "platform/Object.h"

namespace ew {

// Hero time, the last seconds of a boss clock: skins and pets with a follow-me
// effect make every breath stronger, those with express delivery make the
// automatic breaths come faster. It comes once per boss clock.
class HeroHandler : public Component, public IObserver<> {
public:
    static constexpr float HERO_TIME_AMOUNT = 5.0f;
    static HeroHandler* Instance();

    bool IsHeroTime() const { return _isHeroTimeNow; }
    // Read by every breath as it sums its stats.
    bool IsFollowMeUnderEffect() const { return _isFollowMeUnderEffect; }
    // The automatic breaths' extra speed: the express figures while hero time lasts, else 0.
    int ExtraAutoAttackSpeed() const;
    bool HasPlSocketFollowMe() const { return _hasPlSocketFollowMe; }
    bool HasPetSocketFollowMe() const { return _hasPetSocketFollowMe; }
    std::int32_t PlayerExprsFigure() const { return _playerExprsFigure; }

    // The boss clock calls this on every frame of its last seconds; only the first call acts.
    void EnterHeroTime();
    // The boss clock was unloaded.
    void ExitHeroTime();

    void Awake() override;
    void OnNotify(ObservableState state) override;

private:
    bool _isHeroTimeNow = false;
    bool _isFollowMeUnderEffect = false;
    bool _hasPlSocketFollowMe = false, _hasPetSocketFollowMe = false;
    std::int32_t _playerExprsFigure = 0, _petExprsFigure = 0;
};

}  // namespace ew
