/*
 * Runs an enemy's hit points from spawn to death. InitHP picks a full value by place and
 * SetFullAndCurrent may start the enemy below it; breaths and damage ticks then arrive through the
 * two OnHit overloads and lower the value with SetCurHP, whose drop to zero calls the virtual Die.
 * Die reports a player's kill first and asks the enemy control for removal last. Erase and swallow
 * take a detour: they set _isBeingFinished, which shuts out further damage, and reach zero when
 * their animation ends. The boss and tutorial variants replace single steps of this path.
 */
#include "core/GameRequests.h"
#include "combat/BattleState.h"
#include "core/Sound.h"
#include "data/ItemPool.h"
#include "combat/EnemyHealth.h"
#include "combat/HealthBarPool.h"
#include "combat/PvpOpponent.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "combat/BerserkerHandler.h"
#include "combat/BreathAfterEffects.h"
#include "combat/BreathMove.h"
#include "combat/CombatStats.h"
#include "combat/EachEnemyControl.h"
#include "combat/HitFX.h"
#include "combat/Mng_MsgBox.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "combat/SocketHandler.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/SkillDB.h"
#include "data/WaveDB.h"
#include "platform/Animator.h"
#include "platform/HealthBarView.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "story/StoryKeeper.h"

namespace ew {

namespace {
// trunc((100 - f) x 0.01 x full), kept at least 1: a cut of 100 % or more must
// neither kill the enemy inside its own creation nor leave it stuck at 0.
std::int64_t CutHP(std::int64_t full, int figure) {
    // A figure of 30 on 255 full gives 178.5, cut to 178; a figure of 100 gives 0, which the next
    // line raises to 1.
    double v = std::trunc((100.0 - figure) * 0.01 * static_cast<double>(full));
    return v < 1 ? 1 : static_cast<std::int64_t>(v);
}

// A missing handler counts as having no effect, so callers can pass the player's or the pet's
// handler without checking it.
bool TryEffect(SocketHandler* h, SocketEffect e, int& figure) { return h && h->TryGetEffectFigure(e, figure); }

bool IsHardMode() {
    auto* tut = Mng_Tutorial::Instance();
    return tut && tut->IsTutCompleted(Tut_Goal::MoveToHardMode);
}
}  // namespace

// A hit of 8 on 5 hit points arrives here as -3, is stored as 0 and kills. Zero is written before
// Die runs, so a nested call during the death finds no living enemy and cannot kill it twice.
void EnemyHealth::SetCurHP(std::int64_t v) {
    if (v <= 0 && _curHP > 0) {
        _curHP = 0;
        Die(true);
        return;
    }
    _curHP = v;
}

float EnemyHealth::GetCurHPByPercentage() const {
    if (_fullHP == 0) return 0;
    // Both values become double before the division, because an integer division would give 0 for
    // anything below full health.
    return static_cast<float>(static_cast<double>(_curHP) / static_cast<double>(_fullHP));
}

Animator* EnemyHealth::MyAnim() {
    auto* skin = eachEnemyControl ? eachEnemyControl->curInstantiatedSkin : nullptr;
    return skin ? skin->Anim() : nullptr;
}

// The flag is what doubles the damage in CalcMyDmg; the animator only shows it, so the state holds
// for an enemy without a skin too.
void EnemyHealth::SetUnderAmplifyDmg(bool v) {
    _m_underAmplifyDmg = v;
    if (auto* a = MyAnim()) a->SetBool("IsAmplifyDmg", v);
}

// Effects do not stack: the first one found decides the starting value and returns. SlimeGod comes
// before the majesties, and for each group the player's sockets come before the pet's. _fullHP
// stays uncut, so a cut of 20 on 1000 starts at 800 and the bar reads 0.8.
void EnemyHealth::SetFullAndCurrent(std::int64_t full) {
    _fullHP = full;
    // Starting from zero keeps SetCurHP from seeing a living enemy, so a full value of 0 or less,
    // or leftover hit points, cannot set off Die during setup.
    _curHP = 0;
    Root_CharSkin* skin = eachEnemyControl ? eachEnemyControl->curInstantiatedSkin : nullptr;
    auto* player = Player::Instance();
    SocketHandler* mine = player ? player->GetSocketHandlerIfInited(false) : nullptr;
    SocketHandler* pet = Pet::Instance() ? Pet::Instance()->GetSocketHandlerIfInited() : nullptr;
    int f = 0;
    // The skin must be attached before InitHP runs, otherwise this check finds none and the
    // SlimeGod cut is passed over.
    if (skin && skin->_isHeAffectedBySlimeGod) {
        if (TryEffect(mine, SocketEffect::SlimeGod, f)) {
            Trace::Msg("Init HP is affected by SlimeGod Skin");
            SetCurHP(CutHP(full, f));
            return;
        }
        if (TryEffect(pet, SocketEffect::SlimeGod, f)) {
            Trace::Msg("Init HP is affected by SlimeGod Pet");
            SetCurHP(CutHP(full, f));
            return;
        }
    }
    const std::pair<SocketEffect, const char*> majesty[] = {
        {SocketEffect::Majesty, "Init HP is affected by Majesty"},
        {SocketEffect::HolyGeneralMajesty, "Init HP is affected by HolyGeneralMajesty"},
        {SocketEffect::GodMajesty, "Init HP is affected by GodMajesty"}};
    for (auto& [e, log] : majesty)
        if (TryEffect(mine, e, f)) {
            Trace::Msg("Init HP is affected by Majesty");
            SetCurHP(CutHP(full, f));
            return;
        }
    for (auto& [e, log] : majesty)
        if (TryEffect(pet, e, f)) {
            Trace::Msg("{}", log);
            SetCurHP(CutHP(full, f));
            return;
        }
    SetCurHP(full);
}

void EnemyHealth::InitHP() {
    auto* wave = BattleState::Instance();
    const WaveDB& db = DBLocator::S_waveDB();
    std::int64_t full = 0;
    // Without a control the enemy is sized as a normal monster, and without a battle state the
    // field branch below uses wave 1.
    const UnitType type = eachEnemyControl ? eachEnemyControl->theUnitType : UnitType::Mob_Normal;
    if (!wave || wave->CurDungeon() == DungeonName::Field) {
        full = db.GetFieldFullHP(wave ? wave->CurFieldWaveCount() : 1, type, IsHardMode());
    } else if (wave->CurDungeon() == DungeonName::Arena) {
        auto* pvp = PvpOpponent::Instance();
        const StatMonitor* sk = pvp ? &pvp->m_skillController().M_statMonitor() : nullptr;
        // The arena opponent takes its own base plus additional hit points, not a wave table's;
        // with no opponent present it gets 1.
        full = sk ? sk->baseHP + sk->additionalHP : 1;
    } else {
        full = db.GetDungeonFullHP(wave->GetWaveCountOfCurDungeon());
    }
    SetFullAndCurrent(full);
}

// Does nothing for ordinary enemies; the boss override uses the value to resume with the health
// that was left.
void EnemyHealth::SetInitialHealthValue(std::int64_t) {}

// Until InitHP runs again the hit points stay 0, and both OnHit overloads ignore damage to an
// enemy at 0. The link to the enemy control is kept.
void EnemyHealth::OnReuse() {
    _fullHP = 0;
    _curHP = 0;
    _m_underAmplifyDmg = false;
    _bar.Reset();
    _runningDoTs = 0;
    _isBeingFinished = false;
}

// The steps multiply in order and each product is truncated to a whole number, so moving a step
// can change the result by a point or more.
std::int64_t EnemyHealth::CalcMyDmg(const BreathMove& breath) const {
    const StatMonitor& s = breath.myStat_AfterFire;
    auto trunc64 = [](double v) { return static_cast<std::int64_t>(std::trunc(v)); };
    std::int64_t d = trunc64(s.GetAttackPointWithMultiplier());
    // The critical figure is a percentage of the damage so far: a roll of 150 on 80 gives 120.
    if (breath.IsCritical) d = trunc64(static_cast<double>(s.GetRandomCriDmg(game().random())) * 0.01 * static_cast<double>(d));
    if (auto* player = Player::Instance(); player && player->MyDraSleepTimer().IsDraSleepOn)
        d = trunc64((1.0 + static_cast<double>(player->MyDraSleepTimer().CalcAdditionalPercent())) * static_cast<double>(d));
    // The green potion: outside the arena, where both sides fight on their own strength.
    if (auto* wave = BattleState::Instance(); !wave || wave->CurDungeon() != DungeonName::Arena)
        if (ItemPool* items = ItemPool::Instance())
            if (const Item* ap = items->GetItem(ItemName::Bster_5_AP); ap && ap->isUnderEffectNow)
                d = trunc64(static_cast<double>(ap->effectFigure) * static_cast<double>(d));
    if (auto* wave = BattleState::Instance(); wave && wave->CurDungeon() == DungeonName::Arena) {
        // The opponent's pet block is not counted.
        auto* pvp = PvpOpponent::Instance();
        std::int64_t resist = pvp ? pvp->m_skillController().M_statMonitor().resist + pvp->m_socketStatMonitor.resist : 0;
        double f = static_cast<double>(resist - s.penetration) * static_cast<double>(SkillDB::DMG_REDUCE_RATE);
        // Penetration above resistance would make the factor negative and add damage, so it stops
        // at 0. At the upper limit of 0.2, a hit of 999 loses 199 and deals 800.
        f = f < 0 ? 0 : (f > 0.2 ? 0.2 : f);
        d -= trunc64(f * static_cast<double>(d));
    }
    // Both doublings come after the arena reduction and can combine, making the hit four times as
    // large.
    if (_m_underAmplifyDmg) d *= 2;
    if (auto* mng = Mng_Game::Instance(); mng && mng->isSuperPowerMode) d *= 2;
    return d;
}

void EnemyHealth::OnHit(GameObject& col, Vec2 contactPoint, Vec2 posDmgPop) {
    sound::PlayHit(game());
    BreathMove* breath = col.GetComponent<BreathMove>();
    if (!breath) {
        Trace::Warning("something wrong");
        return;
    }
    // Dead, or blown away or swallowed: the breath is spent on it, but it takes
    // nothing more, and nothing may interrupt the animation whose end finishes it.
    if (_isBeingFinished || _curHP <= 0) {
        breath->Deactivate();
        return;
    }
    // Counted after the check above, so breaths spent on a finished enemy do not add to the hits,
    // while erases, deaths and swallows do.
    game().Singleton<CombatStats>().hits++;
    const StatMonitor& s = breath->myStat_AfterFire;
    const bool normalMob = eachEnemyControl && eachEnemyControl->theUnitType == UnitType::Mob_Normal;
    // The chance is tested first, so a zero chance or an enemy other than a normal monster draws
    // no random number. A chance of 30 succeeds on a draw of 30 or lower.
    auto roll = [&](std::int32_t chance) { return chance > 0 && normalMob && chance >= game().random().Range(1, 101); };
    // The outcomes are tried in order and exclude each other; the death chance is rolled only
    // after the erase roll has failed, and a normal hit needs all three to fail.
    if (roll(s.eraseChance)) {
        StartFinishingAnim("Blown");
    } else if (roll(s.deathChance)) {
        if (auto* fx = DeathFXPool::Instance()) fx->ShowDeathEffect(contactPoint);
        const bool alive = _curHP > 0;
        _curHP = 0;
        if (alive) Die(true);
    } else if (roll(s.swallowedChance)) {
        StartFinishingAnim("Swallowed");
    } else {
        NormalHit(*breath, contactPoint, posDmgPop);
    }
    breath->Deactivate();
}

void EnemyHealth::NormalHit(BreathMove& breath, Vec2 contactPoint, Vec2 posDmgPop) {
    if (auto* b = BerserkerHandler::Instance()) b->AddBerserkerPoint();
    if (auto* a = MyAnim()) a->SetTrigger("GotHit");
    // The damage is worked out once, since a critical hit draws a random figure; the statistics,
    // the hit points, the number shown and the after-effects all use this same value.
    const std::int64_t d = CalcMyDmg(breath);
    game().Singleton<CombatStats>().damageDealt += d;
    SetCurHP(_curHP - d);
    // Must follow SetCurHP so that the bar shows the health after the hit; a killing hit leaves
    // the bar's fill as it was.
    HandleHealthBar(breath.IsCritical, false);
    if (auto* msg = Mng_MsgBox::Instance()) msg->ShowDmg(NumberTop(posDmgPop), d, breath.IsCritical, this);
    if (auto* fx = HitFXPool::Instance())
        fx->ShowHitEffectOnEnemy(contactPoint, eachEnemyControl ? eachEnemyControl->theUnitType : UnitType::Mob_Normal,
                                 breath.IsCritical);
    aftereffect::StartAfter(*this, _runningDoTs, breath, d);
}

void EnemyHealth::StartFinishingAnim(const char* state) {
    // The hit points are left alone here. Death comes when AfterBlowAnim or AfterSwalledAnim sets
    // them to 0, and the flag keeps other damage from killing the enemy before that.
    _isBeingFinished = true;
    if (auto* a = MyAnim()) {
        a->SetTrigger(state);
        return;
    }
    // Without an animation there is no end to wait for.
    if (std::string_view(state) == "Blown") AfterBlowAnim();
    else AfterSwalledAnim();
}

void EnemyHealth::LoadNormalBarAtSkin() {
    Root_CharSkin* skin = eachEnemyControl ? eachEnemyControl->curInstantiatedSkin : nullptr;
    auto* ctrl = HealthBarPool::Instance();
    if (_curHP <= 0 || !ctrl || !skin || !skin->tf_HealthBar) return;
    // Returns the earlier bar to the pool before its reference is overwritten below.
    UnloadBar();
    _bar = Ref<HealthBarView>(&ctrl->LoadNormalHealthBar(gameObject(), skin->tf_HealthBar->WorldPosition()));
    _bar.Get()->SetFill(GetCurHPByPercentage());
}

// A tick takes its damage as given: it skips CalcMyDmg, the instant-kill rolls and the hit count,
// and starts no after-effects of its own.
void EnemyHealth::OnHit(std::int64_t tick) {
    if (_isBeingFinished || _curHP <= 0) return;
    if (auto* a = MyAnim()) a->SetTrigger("GotHit");
    game().Singleton<CombatStats>().damageDealt += tick;
    SetCurHP(_curHP - tick);
    HandleHealthBar(false, true);
    Root_CharSkin* skin = eachEnemyControl ? eachEnemyControl->curInstantiatedSkin : nullptr;
    if (auto* msg = Mng_MsgBox::Instance(); msg && skin && skin->tf_HealthBar)
        msg->ShowDotDmg(NumberTop(skin->tf_HealthBar->WorldPosition()), tick, this);
}

// The numbers hang from the hit receiver's spot, or from just under the bar
// when that spot would put them on it: the bar is what the player reads.
Vec2 EnemyHealth::NumberTop(Vec2 spot) const {
    const HealthBarView* bar = _bar.Get();
    if (!bar) return spot;
    const Vec2 at = bar->gameObject().WorldPosition();
    constexpr float kClear = 0.08f;
    // Height grows upward, so the smaller y is the lower spot. With a bar at 2.0 reaching 0.1
    // below itself, the limit is 1.82: a spot at 2.5 drops to 1.82 and one at 1.5 stays.
    return {at.x, std::min(spot.y, at.y - bar->ReachBelow() - kClear)};
}

// The bar is loaded on the first damage the enemy survives, so one killed by its first hit never
// gets one here.
void EnemyHealth::HandleHealthBar(bool, bool) {
    if (!_bar && _curHP > 0) {
        auto* ctrl = HealthBarPool::Instance();
        Root_CharSkin* skin = eachEnemyControl ? eachEnemyControl->curInstantiatedSkin : nullptr;
        if (ctrl && skin && skin->tf_HealthBar)
            _bar = Ref<HealthBarView>(&ctrl->LoadNormalHealthBar(gameObject(), skin->tf_HealthBar->WorldPosition()));
    }
    if (_curHP > 0)
        if (auto* bar = _bar.Get()) bar->SetFill(GetCurHPByPercentage());
}

void EnemyHealth::AttachBar(HealthBarView& bar) {
    _bar = Ref<HealthBarView>(&bar);
    bar.SetFill(GetCurHPByPercentage());
}

void EnemyHealth::UnloadBar() {
    if (auto* bar = _bar.Get())
        if (auto* ctrl = HealthBarPool::Instance()) ctrl->Unload(*bar);
    // Cleared even when there is no pool to take the bar back, so no later call draws on it.
    _bar.Reset();
}

// The kill count, battle report and observers are for player kills only; any other death goes
// straight to removal. Removal stays last because the reports still read the enemy control.
void EnemyHealth::Die(bool isKilledByPlayer) {
    if (isKilledByPlayer && eachEnemyControl) {
        game().Singleton<CombatStats>().kills++;
        if (auto* battle = BattleState::Instance()) battle->OnEnemyKilled(*eachEnemyControl, BattleState::KillKind::Normal);
        SendObservedMsgOnDie();
    }
    if (eachEnemyControl) eachEnemyControl->RemoveEnemy(isKilledByPlayer);
}

void EnemyHealth::SendObservedMsgOnDie() {
    if (!eachEnemyControl) return;
    const CharSkinName s = eachEnemyControl->skinNameToAttach;
    auto& loc = ObserverLocator::Instance();
    // The range tests depend on the order of CharSkinName: a value inserted between the two ends
    // counts as that family. Other skins notify nobody.
    if (s == CharSkinName::Dra_Skeleton || (s >= CharSkinName::Skeleton && s <= CharSkinName::Skeleton_Warrior))
        loc.NumSkeletonKillMonitor().NotifyObserver(1, ObservableState::NumSkeletonKill);
    else if (s >= CharSkinName::Slime && s <= CharSkinName::Slime_Poison)
        loc.NumSlimeKillMonitor().NotifyObserver(1, ObservableState::NumSlimeKill);
}

// Going through SetCurHP leads to Die(true), so an erased enemy counts as the player's kill, and a
// repeated call finds it already at 0.
void EnemyHealth::AfterBlowAnim() { SetCurHP(0); }

void EnemyHealth::AfterSwalledAnim() {
    Trace::Msg("AfterSwallowed is called");
    SetCurHP(0);
}

// ---- boss --------------------------------------------------------------------

void EenemyHealth_Boss::SetInitialHealthValue(std::int64_t healthLeft) {
    // A value of 0 or less means nothing to resume and keeps what InitHP set. The write bypasses
    // SetCurHP, so no death can follow from it.
    if (healthLeft > 0) _curHP = healthLeft;
    if (auto* bar = _bar.Get()) bar->SetFill(GetCurHPByPercentage());
}

void EenemyHealth_Boss::OnHit(GameObject& col, Vec2 contactPoint, Vec2 posDmgPop) {
    EnemyHealth::OnHit(col, contactPoint, posDmgPop);
    if (!eachEnemyControl || eachEnemyControl->skinNameToAttach != CharSkinName::DarkLady) return;
    auto& story = game().Singleton<StoryKeeper>();
    if (story.HasHitDarkLadyBefore()) return;
    // Marked before the episodes are requested, so the scene is asked for once however many
    // breaths land. The second episode's callback then takes the player back to the field.
    story.MarkHasHitDarkLadyBefore();
    if (auto* epi = Mng_Episode::Instance())
        epi->RequestEpisode({{EpisodeType::Dungeon, 19, nullptr},
                             {EpisodeType::Dungeon, 20, [] {
                                  if (auto* w = BattleState::Instance()) w->LeaveDungeon_N_HeadToField();
                              }}});
}

// Unlike the base version, it loads no bar of its own and only refills one that is already
// attached.
void EenemyHealth_Boss::HandleHealthBar(bool, bool) {
    if (_curHP > 0)
        if (auto* bar = _bar.Get()) bar->SetFill(GetCurHPByPercentage());
}

void EenemyHealth_Boss::Die(bool isKilledByPlayer) {
    if (isKilledByPlayer && eachEnemyControl) {
        game().Singleton<CombatStats>().kills++;
        auto* wave = BattleState::Instance();
        if (wave) wave->OnEnemyKilled(*eachEnemyControl, BattleState::KillKind::Boss);
        auto* tut = Mng_Tutorial::Instance();
        // All conditions must hold at this kill: a field boss at wave 499 does not complete the
        // goal, one at 500 does if the dark dungeon is fully cleared.
        if (tut && !tut->IsTutCompleted(Tut_Goal::RdyForHardMode) && wave &&
            game().Singleton<StoryKeeper>().IsFullWaveCleared(DungeonName::Dungeon_Dark) &&
            wave->CurDungeon() == DungeonName::Field && wave->CurFieldWaveCount() >= 500)
            tut->MarkTutCompletion(Tut_Goal::RdyForHardMode);
        SendObservedMsgOnDie();
    }
    if (eachEnemyControl) eachEnemyControl->RemoveEnemy(isKilledByPlayer);
}

// ---- tutorial ------------------------------------------------------------------

void EnemyHealth_Tut::InitHP() {
    // Fixed values, written directly: neither the wave tables nor the socket cuts touch the
    // practice monster.
    _fullHP = 16;
    _curHP = 16;
}

void EnemyHealth_Tut::Die(bool isKilledByPlayer) {
    if (isKilledByPlayer && eachEnemyControl) {
        game().Singleton<CombatStats>().kills++;
        if (auto* battle = BattleState::Instance()) battle->OnEnemyKilled(*eachEnemyControl, BattleState::KillKind::Tutorial);
        SendObservedMsgOnDie();
        auto* tut = Mng_Tutorial::Instance();
        // The first kill goes to the tutorial itself; once that goal is complete, each further
        // kill raises the tutorialEnemy request instead.
        if (tut && tut->IsTutCompleted(Tut_Goal::KillFirstEnemy)) {
            GameRequests::Instance().tutorialEnemy.Raise();
        } else if (tut) {
            tut->OnKillingFirstEnemy();
        }
    }
    if (eachEnemyControl) eachEnemyControl->RemoveEnemy(isKilledByPlayer);
}

}  // namespace ew
