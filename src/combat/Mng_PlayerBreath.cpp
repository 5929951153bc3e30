#include "combat/Mng_PlayerBreath.h"

#include "combat/BattleState.h"
#include "combat/BreathMove.h"
#include "combat/EachBreathPool.h"
#include "combat/HeroHandler.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/PizzaBoy.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "data/ItemPool.h"
#include "data/UnitInfo.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"

namespace ew {

Mng_PlayerBreath* Mng_PlayerBreath::Instance() { return InstanceOf<Mng_PlayerBreath>(); }

void Mng_PlayerBreath::Awake() {
    auto& bus = ObserverLocator::Instance();
    bus.ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::DungeonChange, ObservableState::GameModeChange, ObservableState::PlayerSkinChange,
               ObservableState::PlayerPetSkinChange});
    bus.AttackSpdLvlMonitor().RegisterAsObserver(this);
    BuildPools();
    InitPoolsWithPlayerBlocks();
}

// Every breath is made here, once: none is created during play.
void Mng_PlayerBreath::BuildPools() {
    if (!_poolsToBuild) {
        std::string error;
        auto table = BreathPoolTable::LoadEmbedded(&error);
        if (!table) {
            Trace::Warning("player breath pools not built: {}", error);
            return;
        }
        _poolsToBuild = std::move(table->player);
    }
    for (auto& def : *_poolsToBuild)
        _arr_BreathPool.push_back(&EachBreathPool::Create(gameObject(), def.paths, def.size, PizzaBoy::PLAYER_BREATH_TAG));
    _poolsToBuild->clear();
}

void Mng_PlayerBreath::InitPoolsWithPlayerBlocks() {
    if (_r_skillStatMonitor) return;
    Player* player = Player::Instance();
    if (!player || !Mng_PlayerSkill::Instance()) return;
    _r_skillStatMonitor = &player->m_skillController().M_statMonitor();
    _r_socketStatMonitor = &player->m_socketStatMonitor;
    // The holder's block stays in place as pets change; it reads zero without a pet.
    if (Pet* pet = player->r_Pet ? player->r_Pet : Pet::Instance()) _r_petStatMonitor = &pet->m_socketStatMonitor;
    for (EachBreathPool* pool : _arr_BreathPool) pool->Init(_r_skillStatMonitor, _r_socketStatMonitor, _r_petStatMonitor);
}

void Mng_PlayerBreath::RefreshAutoAttackDelay(int additionalAutoAttackSpd) {
    InitPoolsWithPlayerBlocks();
    std::int64_t sum = additionalAutoAttackSpd;
    for (const StatMonitor* block : {_r_skillStatMonitor, _r_socketStatMonitor, _r_petStatMonitor})
        if (block) sum += block->attackSpd;
    float perHundredSeconds = static_cast<float>(sum);
    // A zero or negative speed would stop the automatic breath or make it
    // leave every frame: the slowest rate stands in.
    if (!(perHundredSeconds >= 1)) {
        Trace::Warning("attack speed sum {} is not positive: 1 automatic breath per 100 s instead", sum);
        perHundredSeconds = 1;
    }
    _delay_autoAttack = 100.0f / perHundredSeconds;
    Trace::Msg("NEW Breath delay for player : {}", _delay_autoAttack);
}

namespace {
// Hero time's extra speed lasts as long as hero time, whatever else refreshes the delay.
int HeroExtraSpeed() {
    auto* hero = HeroHandler::Instance();
    return hero ? hero->ExtraAutoAttackSpeed() : 0;
}
}  // namespace

void Mng_PlayerBreath::OnPlayerSkinChange() {
    RefreshAutoAttackDelay(HeroExtraSpeed());
    Player* player = Player::Instance();
    const UnitInfo* info = player ? player->curDraInfo() : nullptr;
    if (!info) return;
    const BreathProperty path = info->TheBreathSetting().theBreathProperty;
    for (EachBreathPool* pool : _arr_BreathPool)
        if (pool->DoesThisContain(path)) {
            _curBreathPool = pool;
            return;
        }
    Trace::Warning("no player breath pool serves {}: the previous pool stays", ToString(path));
}

// Outside combat mode nothing here runs: the clocks keep their values through
// an episode, and an automatic breath that fell due during it leaves on the
// first combat frame. Touches made outside combat are not kept for later.
void Mng_PlayerBreath::Update() {
    Mng_Episode* episode = Mng_Episode::Instance();
    if (!episode || !episode->IsCombatMode()) return;
    if (game().input().FieldTouchCount() > 0) _isTouched = true;
    CheckFireCondition();
}

void Mng_PlayerBreath::CheckFireCondition() {
    const double now = game().clock().time;
    if (now > _time_lastAutoAttack + _delay_autoAttack) {
        Fire();
        _time_lastAutoAttack = game().clock().time;
        return;
    }
    const bool devMode = Mng_Game::Instance() && Mng_Game::Instance()->isDevMode;
    Item* autoTouch = AutoTouch();
    const bool autoTouchOn = autoTouch && autoTouch->isUnderEffectNow;
    if (autoTouchOn) {
        if (now > _time_lastAutoTouch + autoTouch->effectFigure) {
            Fire();
            _time_lastAutoTouch = game().clock().time - (devMode ? DEV_AUTO_TOUCH_HEADSTART : 0.0);
            return;
        }
        // The player's own touches do not count while the auto touch runs.
        _isTouched = false;
    }
    Item* booster = BsterAutoAttack();
    if (booster && booster->isUnderEffectNow && now > _time_lastBsterAutoAttack + booster->effectFigure) {
        // With the auto touch also running, only every other beat on average.
        if (!autoTouchOn || devMode || game().random().Range(0, 2) == 0) Fire();
        _time_lastBsterAutoAttack = game().clock().time;
        return;
    }
    if (!_isTouched) return;
    _isTouched = false;
    // Faster touches are dropped, not queued.
    if (now > _time_lastScreenTouch + touchDelay) {
        Fire();
        _time_lastScreenTouch = now;
    }
}

void Mng_PlayerBreath::Fire() {
    Mng_Episode* episode = Mng_Episode::Instance();
    if (!episode || !episode->IsCombatMode()) return;
    BattleState* wave = BattleState::Instance();
    if (!wave || !wave->IsCurBossTrialFirable()) return;
    Player* player = Player::Instance();
    if (!player || !player->curDraInfo()) return;
    EmitBreath();
    // Also when no breath was free: the dragon still goes through the motion.
    player->PlayFireAnimation();
    if (player->IsUnderPickPocket() && game().random().Value01HalfOpen() * 10.0f < 1.0f)
        GameRequests::Instance().stealCoin.Raise();
}

void Mng_PlayerBreath::EmitBreath() {
    if (!_curBreathPool) {
        Trace::Warning("no player breath pool chosen: no breath emitted");
        return;
    }
    BreathMove* breath = _curBreathPool->SelectAvailableBreath();
    if (!breath) return;
    Player* player = Player::Instance();
    Root_CharSkin* skin = player ? player->curInstantiatedSkin() : nullptr;
    const UnitInfo* info = player ? player->curDraInfo() : nullptr;
    if (!skin || !info) return;
    breath->gameObject().SetActive(true);
    breath->Init(skin->GetPosFire(), _pos_TargetCenter, info->TheBreathSetting());
    ++_breathsEmitted;
}

// Every pool, not only the current one: a breath still flying from before a
// skin change vanishes too.
void Mng_PlayerBreath::DeactivateAllBreaths() {
    for (EachBreathPool* pool : _arr_BreathPool) pool->DeactivateAllBreaths();
}

void Mng_PlayerBreath::OnNotify(ObservableState state) {
    switch (state) {
        case ObservableState::GameModeChange:
        case ObservableState::DungeonChange: DeactivateAllBreaths(); break;
        case ObservableState::PlayerSkinChange: OnPlayerSkinChange(); break;
        case ObservableState::PlayerPetSkinChange: RefreshAutoAttackDelay(HeroExtraSpeed()); break;
        default: Trace::Warning("something wrong"); break;
    }
}

void Mng_PlayerBreath::OnNotify(int /*level*/, ObservableState state) {
    if (state == ObservableState::PlayerAtkSpdLvlUp) RefreshAutoAttackDelay(HeroExtraSpeed());
}

// Looked up on first use; the items live inside the item stock, so they are
// looked up again should that stock ever be replaced.
Item* Mng_PlayerBreath::FindItem(ItemName id, Item*& cached) {
    if (!_r_items) {
        _r_items = Ref<ItemPool>(ItemPool::Instance());
        _autoTouch = _bsterAutoAttack = nullptr;
    }
    if (!cached)
        if (ItemPool* items = _r_items.Get()) cached = items->GetItem(id);
    return cached;
}

Item* Mng_PlayerBreath::AutoTouch() { return FindItem(ItemName::AutoTouch, _autoTouch); }
Item* Mng_PlayerBreath::BsterAutoAttack() { return FindItem(ItemName::Bster_AutoAttack, _bsterAutoAttack); }

}  // namespace ew
