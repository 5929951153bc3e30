#pragma once
#include <optional>
#include <vector>

#include "combat/BreathPoolTable.h"
#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"

namespace ew {

class EachBreathPool;
class ItemPool;
class StatMonitor;
struct Item;

// Decides every frame whether the player's dragon breathes now: on the
// automatic-attack clock, on the auto-touch and auto-attack-booster clocks,
// or on a touch of the battlefield (at most one every touchDelay). At most one
// breath leaves per frame, from the pool that serves the current skin's
// flight path.
class Mng_PlayerBreath : public Component, public IObserver<>, public IObserver<int> {
public:
    static constexpr float touchDelay = 0.08f;
    static constexpr float DEFAULT_DELAY_AUTO_ATTACK = 100.0f;
    // Developer mode runs the auto touch this much faster.
    static constexpr double DEV_AUTO_TOUCH_HEADSTART = 0.04;

    // With the authored pools (assets/combat/breath_pools.json)...
    Mng_PlayerBreath() = default;
    // ...or with these.
    explicit Mng_PlayerBreath(std::vector<BreathPoolTable::Pool> pools) : _poolsToBuild(std::move(pools)) {}
    static Mng_PlayerBreath* Instance();

    // Pos_TargetCenter: the centre of the current enemy's hit receiver.
    void SetTargetPoint(Vec2 p) { _pos_TargetCenter = p; }
    Vec2 TargetPoint() const { return _pos_TargetCenter; }

    void RefreshAutoAttackDelay(int additionalAutoAttackSpd);
    void OnPlayerSkinChange();
    void Fire();
    void EmitBreath();
    void DeactivateAllBreaths();
    void CheckFireCondition();

    // Stands in for the main UI's touched flag until that UI exists: set by a
    // touch of the battlefield, cleared when a touch is used or ignored.
    bool IsTouched() const { return _isTouched; }
    void SetTouched() { _isTouched = true; }

    float DelayAutoAttack() const { return _delay_autoAttack; }
    // Breaths that left this run, for the simulator's summary.
    std::int64_t BreathsEmitted() const { return _breathsEmitted; }
    EachBreathPool* CurBreathPool() const { return _curBreathPool; }
    const std::vector<EachBreathPool*>& BreathPools() const { return _arr_BreathPool; }

    void Awake() override;
    void Update() override;
    void OnNotify(ObservableState state) override;
    void OnNotify(int level, ObservableState state) override;

private:
    std::int64_t _breathsEmitted = 0;
    void BuildPools();
    // The player's blocks are handed over once both the pools and the player
    // exist, whichever of the two came first.
    void InitPoolsWithPlayerBlocks();
    Item* FindItem(ItemName id, Item*& cached);
    Item* AutoTouch();
    Item* BsterAutoAttack();

    std::optional<std::vector<BreathPoolTable::Pool>> _poolsToBuild;
    std::vector<EachBreathPool*> _arr_BreathPool;
    EachBreathPool* _curBreathPool = nullptr;
    const StatMonitor* _r_skillStatMonitor = nullptr;
    const StatMonitor* _r_socketStatMonitor = nullptr;
    const StatMonitor* _r_petStatMonitor = nullptr;  // the pet holder's block

    double _time_lastAutoAttack = 0, _time_lastAutoTouch = 0, _time_lastScreenTouch = 0,
           _time_lastBsterAutoAttack = 0;
    float _delay_autoAttack = DEFAULT_DELAY_AUTO_ATTACK;
    Ref<ItemPool> _r_items;
    Item* _autoTouch = nullptr;
    Item* _bsterAutoAttack = nullptr;
    bool _isTouched = false;
    Vec2 _pos_TargetCenter{6, -1.5f};
};

}  // namespace ew
