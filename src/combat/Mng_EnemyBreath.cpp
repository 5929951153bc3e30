/*
 * Fires the arena opponent's breaths on two clocks. Update lets the clocks run only in the arena,
 * CheckFireCondition decides whether a beat is due, and EmitBreath sends a breath from the pool
 * chosen when the opponent spawned. The pools are built once in Awake and bound to the opponent's
 * stat blocks there or at a later spawn, whichever first finds the opponent. A mode or dungeon
 * change clears flying breaths, and a skin change recomputes the automatic delay.
 */
#include "combat/Mng_EnemyBreath.h"

#include "combat/BattleState.h"
#include "combat/BreathMove.h"
#include "combat/EachBreathPool.h"
#include "combat/EachEnemyControl.h"
#include "combat/PizzaBoy.h"
#include "combat/PvpOpponent.h"
#include "combat/Root_CharSkin.h"
#include "core/ObserverLocator.h"
#include "data/UnitInfo.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"

namespace ew {

Mng_EnemyBreath* Mng_EnemyBreath::Instance() { return InstanceOf<Mng_EnemyBreath>(); }

void Mng_EnemyBreath::Awake() {
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::DungeonChange, ObservableState::GameModeChange, ObservableState::PvpSkinChange});
    // The pools must exist before binding: binding walks the list once and then marks itself done,
    // so in the reverse order an opponent already present would leave every pool unbound.
    BuildPools();
    BindOpponentBlocks();
}

void Mng_EnemyBreath::BindOpponentBlocks() {
    if (_opponentBlocksBound) return;
    PvpOpponent* pvp = PvpOpponent::Instance();
    if (!pvp) return;  // bound when the opponent turns up
    for (EachBreathPool* pool : _arr_BreathPool)
        pool->Init(&pvp->m_skillController().M_statMonitor(), &pvp->m_socketStatMonitor, &pvp->m_petStatMonitor);
    _opponentBlocksBound = true;
}

// Every breath is made here, once: none is created during play.
void Mng_EnemyBreath::BuildPools() {
    // Pools given to the constructor take the place of the embedded table. If the table fails to
    // load, the list stays empty, no pool can be chosen and EmitBreath only warns.
    if (!_poolsToBuild) {
        std::string error;
        auto table = BreathPoolTable::LoadEmbedded(&error);
        if (!table) {
            Trace::Warning("arena opponent breath pools not built: {}", error);
            return;
        }
        _poolsToBuild = std::move(table->enemy);
    }
    for (auto& def : *_poolsToBuild)
        _arr_BreathPool.push_back(&EachBreathPool::Create(gameObject(), def.paths, def.size, PizzaBoy::ENEMY_BREATH_TAG));
    // Emptied but still engaged, so another call would add no pools and not load the table again.
    _poolsToBuild->clear();
}

void Mng_EnemyBreath::RefreshAutoAttackDelay() {
    PvpOpponent* pvp = PvpOpponent::Instance();
    // Without an opponent the sum is 0, which ends at the slowest rate below, 100 s between
    // breaths.
    const std::int64_t sum = pvp ? pvp->m_skillController().M_statMonitor().attackSpd + pvp->m_socketStatMonitor.attackSpd +
                                       pvp->m_petStatMonitor.attackSpd
                                 : 0;
    float perHundredSeconds = static_cast<float>(sum);
    // As for the player: never a zero or negative delay.
    if (!(perHundredSeconds >= 1)) {
        Trace::Warning("pvp enemy attack speed sum {} is not positive: 1 automatic breath per 100 s instead", sum);
        perHundredSeconds = 1;
    }
    // The sum counts breaths per 100 s: 20 + 10 + 5 = 35 gives a delay of about 2.86 s.
    _delay_autoAttack = 100.0f / perHundredSeconds;
    Trace::Msg("new Breath delay for pvp enemy : {}", _delay_autoAttack);
}

void Mng_EnemyBreath::OnPvpEnemySpawn(BreathProperty breathProperty) {
    // Tried again here because the opponent may not have existed during Awake; once bound, this
    // does nothing.
    BindOpponentBlocks();
    for (EachBreathPool* pool : _arr_BreathPool)
        if (pool->DoesThisContain(breathProperty)) {
            _curBreathPool = pool;
            return;
        }
    Trace::Warning("no arena opponent breath pool serves {}: the previous pool stays", ToString(breathProperty));
}

void Mng_EnemyBreath::Update() {
    BattleState* wave = BattleState::Instance();
    if (!wave || wave->CurDungeon() != DungeonName::Arena) return;
    CheckFireCondition();
}

void Mng_EnemyBreath::CheckFireCondition() {
    Mng_Episode* episode = Mng_Episode::Instance();
    BattleState* wave = BattleState::Instance();
    if (!episode || !episode->IsCombatMode() || !wave || !wave->IsCurBossTrialFirable() || !wave->HasCurEnemy()) return;
    const double now = game().clock().time;
    // At most one breath per frame, with the automatic clock first. It leaves the normal clock
    // alone, so a normal beat due in the same frame fires on the next one.
    if (now > _time_lastAutoAttack + _delay_autoAttack) {
        Fire();
        _time_lastAutoAttack = now;
    } else if (now > _time_lastNormalAttack + _delay_normalAttack) {
        Fire();
        // The beat is used up even if Fire found no free breath. With a delay of 0.1 s and a last
        // shot at 2.00, the next comes on the first frame past 2.10.
        _time_lastNormalAttack = now;
    }
}

void Mng_EnemyBreath::Fire() {
    EmitBreath();
    BattleState* wave = BattleState::Instance();
    // Plays even when EmitBreath sent nothing, as for the player.
    if (EachEnemyControl* opponent = wave ? wave->CurEachEnemyControl() : nullptr) opponent->PlayFireAnimation();
}

void Mng_EnemyBreath::EmitBreath() {
    if (!_curBreathPool) {
        Trace::Warning("no arena opponent breath pool chosen: no breath emitted");
        return;
    }
    BattleState* wave = BattleState::Instance();
    EachEnemyControl* opponent = wave ? wave->CurEachEnemyControl() : nullptr;
    if (!opponent || !opponent->curInstantiatedSkin || !opponent->R_UnitInfo) return;
    BreathMove* breath = _curBreathPool->SelectAvailableBreath();
    // All breaths of the pool are in use: this one is dropped, not queued.
    if (!breath) return;
    breath->gameObject().SetActive(true);
    breath->Init(opponent->curInstantiatedSkin->GetPosFire(), _pos_TargetCenter,
                 opponent->R_UnitInfo->TheBreathSetting());
}

// Every pool, not only the current one, as for the player.
void Mng_EnemyBreath::DeactivateAllBreaths() {
    for (EachBreathPool* pool : _arr_BreathPool) pool->DeactivateAllBreaths();
}

void Mng_EnemyBreath::OnNotify(ObservableState state) {
    switch (state) {
        case ObservableState::GameModeChange:
        case ObservableState::DungeonChange: DeactivateAllBreaths(); break;
        case ObservableState::PvpSkinChange: RefreshAutoAttackDelay(); break;
        default: Trace::Warning("something wrong"); break;
    }
}

}  // namespace ew
