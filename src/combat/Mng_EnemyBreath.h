#pragma once
#include <optional>
#include <vector>

#include "combat/BreathPoolTable.h"
#include "core/IObserver.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace ew {

class EachBreathPool;

// Fires the arena opponent's breaths, which it does by itself: on an
// automatic clock set by the opponent's attack speed and on a fixed, faster
// clock that stands in for the opponent's touches. Only in the arena.
class Mng_EnemyBreath : public Component, public IObserver<> {
public:
    static constexpr float DEFAULT_DELAY_AUTO_ATTACK = 6.0f;
    static constexpr float DEFAULT_DELAY_NORMAL_ATTACK = 0.1f;

    // With the authored pools (assets/combat/breath_pools.json)...
    Mng_EnemyBreath() = default;
    // ...or with these.
    explicit Mng_EnemyBreath(std::vector<BreathPoolTable::Pool> pools) : _poolsToBuild(std::move(pools)) {}
    static Mng_EnemyBreath* Instance();

    // Pos_TargetCenter: the centre of the player's hit receiver.
    void SetTargetPoint(Vec2 p) { _pos_TargetCenter = p; }
    Vec2 TargetPoint() const { return _pos_TargetCenter; }

    void RefreshAutoAttackDelay();
    // The opponent's enemy controller was initialised: its flight path picks the pool.
    void OnPvpEnemySpawn(BreathProperty breathProperty);
    void Fire();
    void EmitBreath();
    void DeactivateAllBreaths();
    void CheckFireCondition();

    float DelayAutoAttack() const { return _delay_autoAttack; }
    float _delay_normalAttack = DEFAULT_DELAY_NORMAL_ATTACK;  // authored
    EachBreathPool* CurBreathPool() const { return _curBreathPool; }
    const std::vector<EachBreathPool*>& BreathPools() const { return _arr_BreathPool; }

    void Awake() override;
    void Update() override;
    void OnNotify(ObservableState state) override;

private:
    void BuildPools();
    // The pools sum the arena opponent's own three blocks (its skill, skin and
    // pet blocks, which the opponent's record fills) into each breath: the same
    // numbers its health and its resistance are read from.
    void BindOpponentBlocks();

    std::optional<std::vector<BreathPoolTable::Pool>> _poolsToBuild;
    std::vector<EachBreathPool*> _arr_BreathPool;
    EachBreathPool* _curBreathPool = nullptr;
    bool _opponentBlocksBound = false;
    double _time_lastAutoAttack = 0, _time_lastNormalAttack = 0;
    float _delay_autoAttack = DEFAULT_DELAY_AUTO_ATTACK;
    Vec2 _pos_TargetCenter{-6, -1.5f};
};

}  // namespace ew
