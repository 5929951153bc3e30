/*
 * Keeps the dragon's hit points during an arena fight. A breath goes through CalcMyDmg, a
 * damage-over-time tick arrives as a finished number, and both lower the points through SetCurHP,
 * which calls Die on reaching zero. Suicide calls Die directly, and a flag lets only the first
 * call of a fight through to the battle state. InitHP must run before each fight to clear that
 * flag and the leftovers of the last one. Update shows, moves or hides the bar every frame.
 */
#include "combat/PlayerHealth.h"

#include <cmath>

#include "combat/BattleState.h"
#include "combat/BreathAfterEffects.h"
#include "combat/BreathMove.h"
#include "combat/EachEnemyControl.h"
#include "combat/EnemyHealth.h"
#include "combat/HitFX.h"
#include "combat/Mng_MsgBox.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "combat/SkillController.h"
#include "core/Sound.h"
#include "data/AudioDB.h"
#include "data/SkillDB.h"
#include "platform/Animator.h"
#include "platform/HealthBarView.h"
#include "platform/Trace.h"

namespace ew {

namespace {
// Without a battle state the answer is no, so hits are ignored then too.
bool InArena() {
    auto* wave = BattleState::Instance();
    return wave && wave->CurDungeon() == DungeonName::Arena;
}

// Narrower than InArena: the trial must also be in its special combat phase. Only the bar depends
// on this.
bool InArenaFight() {
    auto* wave = BattleState::Instance();
    return wave && wave->CurDungeon() == DungeonName::Arena && wave->CurBossTrial() == BossTrial::InCombat_Special;
}

// Over the dragon's head when its skin has no bar point.
constexpr Vec2 kBarAboveDragon{0, 1.1f};
}  // namespace

PlayerHealth* PlayerHealth::Instance() { return InstanceOf<PlayerHealth>(); }

Animator* PlayerHealth::MyAnim() const {
    auto* player = Player::Instance();
    Root_CharSkin* skin = player ? player->curInstantiatedSkin() : nullptr;
    return skin ? skin->Anim() : nullptr;
}

// With 50 points left, a hit of 80 passes in -30: 0 is stored and Die runs. A later tick of 10
// then stores -10 without calling Die, because the points were no longer above 0.
void PlayerHealth::SetCurHP(std::int64_t v) {
    if (v <= 0 && _curHP > 0) {
        _curHP = 0;
        Trace::Msg("Player will die");
        // Stays true when there is no opponent to measure. An opponent still at 0.95 of its points
        // turns it false, one at 0.5 leaves it true.
        bool triedEnough = true;
        if (auto* wave = BattleState::Instance())
            if (EachEnemyControl* enemy = wave->CurEachEnemyControl(); enemy && enemy->enemyHealth)
                triedEnough = !(enemy->enemyHealth->GetCurHPByPercentage() > kTriedEnoughBelow);
        Die(triedEnough);
        return;
    }
    _curHP = v;
}

void PlayerHealth::SetUnderAmplifyDmg(bool v) {
    _m_underAmplifyDmg = v;
    if (auto* a = MyAnim()) a->SetBool("IsAmplifyDmg", v);
}

void PlayerHealth::InitHP() {
    // A tick or an amplify still running from the last fight must not reach this one.
    StopAllRoutines();
    // The routines were just stopped, so their count starts again from zero.
    _runningDoTs = 0;
    SetUnderAmplifyDmg(false);
    std::int64_t full = 1;
    if (auto* player = Player::Instance()) {
        const StatMonitor& skills = player->m_skillController().M_statMonitor();
        full = skills.baseHP + skills.additionalHP;
    }
    // A block without hit points would lose the fight before it starts.
    if (full < 1) full = 1;
    _fullHP = full;
    _hasDiedThisFight = false;
    // Full is at least 1 here, so this call cannot end the fight.
    SetCurHP(full);
    Trace::Msg("Player HP and AmplifyDmg is Reset");
    HandleHealthBar();
}

// Works in whole points, truncating after each step. An attack of 200 with a critical roll of 150
// becomes 300, a reduction of 0.2 leaves 240, and amplify doubles that to 480.
std::int64_t PlayerHealth::CalcMyDmg(const BreathMove& breath) const {
    const StatMonitor& s = breath.myStat_AfterFire;
    auto trunc64 = [](double v) { return static_cast<std::int64_t>(std::trunc(v)); };
    std::int64_t d = trunc64(s.GetAttackPointWithMultiplier());
    if (breath.IsCritical)
        d = trunc64(static_cast<double>(s.GetRandomCriDmg(game().random())) * 0.01 * static_cast<double>(d));
    // Resistance adds up from the player's skills and the dragon's own sockets; the pet's block is
    // not read.
    std::int64_t resist = 0;
    if (auto* player = Player::Instance())
        resist = player->m_skillController().M_statMonitor().resist + player->m_socketStatMonitor.resist;
    double f = static_cast<double>(resist - s.penetration) * static_cast<double>(SkillDB::DMG_REDUCE_RATE);
    // The lower bound keeps penetration above resistance from adding damage; the upper one limits
    // the reduction to a fifth.
    f = f < 0 ? 0 : (f > 0.2 ? 0.2 : f);
    d -= trunc64(f * static_cast<double>(d));
    if (_m_underAmplifyDmg) d *= 2;
    return d;
}

void PlayerHealth::OnHit(GameObject& col, Vec2 contactPoint, Vec2 posDmgPop) {
    if (!InArena()) return;
    sound::PlayHit(game());
    BreathMove* breath = col.GetComponent<BreathMove>();
    if (!breath) {
        Trace::Warning("something wrong");
        return;
    }
    if (auto* a = MyAnim()) a->SetTrigger("GotHit");
    // Computed before StartAfter runs, so an effect started by this breath cannot change its own
    // damage.
    const std::int64_t d = CalcMyDmg(*breath);
    SetCurHP(_curHP - d);
    HandleHealthBar();
    if (auto* msg = Mng_MsgBox::Instance()) msg->ShowDmg(posDmgPop, d, breath->IsCritical, this);
    if (auto* fx = HitFXPool::Instance()) fx->ShowHitEffectOnPlayer(contactPoint, UnitType::Avatar, breath->IsCritical);
    aftereffect::StartAfter(*this, _runningDoTs, *breath, d);
    // Comes last because the damage, the message, the hit effect and StartAfter all still read the
    // breath.
    breath->Deactivate();
}

// The tick is subtracted as given: resistance, critical and amplify are not applied here.
void PlayerHealth::OnHit(std::int64_t tick) {
    if (!InArena()) return;
    if (auto* a = MyAnim()) a->SetTrigger("GotHit");
    SetCurHP(_curHP - tick);
    HandleHealthBar();
    if (auto* msg = Mng_MsgBox::Instance()) msg->ShowDotDmg(BarPoint(), tick, this);
}

// Shows 30 of 120 points as 0.25. Points below zero occur only after the bar was due to show 0, so
// they are skipped.
void PlayerHealth::HandleHealthBar() {
    if (_curHP < 0) return;
    const float fill = _fullHP > 0 ? static_cast<float>(static_cast<double>(_curHP) / static_cast<double>(_fullHP)) : 0.0f;
    if (auto* bar = _bar.Get()) bar->SetFill(fill);
}

// Leaves the hit points as they are and reports the loss as not having tried enough.
void PlayerHealth::Suicide() {
    Trace::Msg("The player gives up the arena fight");
    Die(false);
}

void PlayerHealth::Die(bool triedEnough) {
    // Giving up and the last breath may both come in one fight: the fight is
    // lost once, and the loser's drop is handed out once.
    if (_hasDiedThisFight) {
        Trace::Msg("The arena fight is already lost");
        return;
    }
    // Set before the battle state is told, so a call to Die made in response stops at the check
    // above.
    _hasDiedThisFight = true;
    sound::PlayOnce(game(), AudioDB::Instance().bossLeave);
    if (auto* wave = BattleState::Instance()) wave->OnPlayerDied(triedEnough);
    else Trace::Warning("something wrong");
}

// ---- the dragon's bar ------------------------------------------------------------

Vec2 PlayerHealth::BarPoint() const {
    // Prefers the skin's own bar point, then a spot above the skin, then one above this object
    // when no skin is shown.
    auto* player = Player::Instance();
    Root_CharSkin* skin = player ? player->curInstantiatedSkin() : nullptr;
    if (skin && skin->tf_HealthBar) return skin->tf_HealthBar->WorldPosition();
    if (skin) return skin->gameObject().WorldPosition() + kBarAboveDragon;
    return gameObject().WorldPosition() + kBarAboveDragon;
}

void PlayerHealth::ShowBar(bool show) {
    HealthBarView* bar = _bar.Get();
    if (!show) {
        if (bar && bar->gameObject().ActiveSelf()) bar->gameObject().SetActive(false);
        return;
    }
    if (!bar) {
        // Created on first use as a child of this object, then hidden and shown again instead of
        // being rebuilt.
        GameObject& obj = game().CreateObject("PlayerHealthBar", &gameObject());
        bar = &obj.AddComponent<HealthBarView>();
        _bar = Ref<HealthBarView>(bar);
        HandleHealthBar();
    }
    // The dragon's skin may change between fights: the bar follows its point.
    bar->gameObject().SetWorldPosition(BarPoint());
    if (!bar->gameObject().ActiveSelf()) {
        bar->gameObject().SetActive(true);
        // The fill is written again on reappearing, so the bar opens with the current points.
        HandleHealthBar();
    }
}

void PlayerHealth::Update() { ShowBar(InArenaFight()); }

}  // namespace ew
