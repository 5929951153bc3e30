/*
 * Runs the rage cycle: hits add points, a full pool or the potion starts the mode, and a routine
 * counts it down frame by frame before clearing mode and points together. Pool size and duration
 * add the skill block, read anew each time, to socket amounts that OnNotify caches when the skin
 * or the pet changes. Each change of points or pool redraws the gauge and its text.
 */
#include "combat/BerserkerHandler.h"

#include <algorithm>
#include <fmt/format.h>

#include "combat/BattleState.h"
#include "combat/BerserkerGuage.h"
#include "combat/CombatStats.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/StatMonitor.h"
#include "core/ObserverLocator.h"
#include "core/PlaygroundScene.h"
#include "core/Sound.h"
#include "core/UILocator.h"
#include "data/AudioDB.h"
#include "data/ItemPool.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "scenery/Controller_BG.h"
#include "story/Mng_Episode.h"

namespace ew {

namespace {
// The player's skill block; it lives for the whole run.
const StatMonitor* SkillBlock() {
    auto* skills = Mng_PlayerSkill::Instance();
    return skills ? &skills->Controller().M_statMonitor() : nullptr;
}

// The pet's socket block; no pet, no block.
const StatMonitor* PetBlock() {
    auto* pet = Pet::Instance();
    return pet ? &pet->m_socketStatMonitor : nullptr;
}
}  // namespace

BerserkerHandler* BerserkerHandler::Instance() { return InstanceOf<BerserkerHandler>(); }

// The cached socket amounts start at zero and are filled only through these two notifications.
void BerserkerHandler::Awake() {
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        static_cast<IObserver<>*>(this), {ObservableState::PlayerSkinChange, ObservableState::PlayerPetSkinChange});
}

Item* BerserkerHandler::BerserkerItem() const {
    auto* items = ItemPool::Instance();
    return items ? items->GetItem(ItemName::Berserker) : nullptr;
}

std::int64_t BerserkerHandler::PoolSize() const {
    const StatMonitor* skill = SkillBlock();
    const std::int64_t p = (skill ? skill->berserkerPool : 0) + _poolAmount_PlayerSocket + _poolAmount_PetSocket;
    // An empty pool would turn every hit into a new rage.
    return p < 1 ? 1 : p;
}

// Stores the value unclamped; callers keep it between 0 and the pool.
void BerserkerHandler::SetCurBerserkerPoint(std::int64_t v) {
    _curBerserkerPoint = v;
    DrawBerserkerGuage();
}

void BerserkerHandler::SetIsBerserkerOn(bool v) {
    _isBerserkerOn = v;
    // The red potion cannot be used while the mode runs.
    if (auto* items = ItemPool::Instance()) items->RefreshMenuEntry(ItemName::Berserker);
}

void BerserkerHandler::DrawBerserkerGuage() {
    const std::int64_t pool = PoolSize();
    if (auto* gauge = BerserkerGuage::Instance())
        gauge->SyncGuage(static_cast<float>(_curBerserkerPoint) / static_cast<float>(pool));
    if (UIText* text = UILocator::S_berserkerText()) text->SetText(fmt::format("{}/{}", _curBerserkerPoint, pool));
}

void BerserkerHandler::AddBerserkerPoint() {
    // Hits during the mode earn nothing, so the gauge stays full until the mode ends.
    if (_isBerserkerOn) return;
    auto* battle = BattleState::Instance();
    const bool arena = battle && battle->CurDungeon() == DungeonName::Arena;
    // With a pool of 100 and 98 points, an arena hit reaches 100 and starts the mode, while a hit
    // elsewhere only makes 99.
    const std::int64_t next = _curBerserkerPoint + (arena ? 2 : 1);
    const std::int64_t pool = PoolSize();
    if (next < pool) {
        SetCurBerserkerPoint(next);
        return;
    }
    Trace::Msg("Becoming Berserker from  touch! Cur time : {}", game().clock().time);
    MakeBerserker();
    // Stores the pool rather than the sum, since an arena hit can overshoot: 99 plus 2 would
    // otherwise show as 101/100.
    SetCurBerserkerPoint(pool);
}

void BerserkerHandler::AddFullBerserkerPoint() {
    MakeBerserker();
    SetCurBerserkerPoint(PoolSize());
}

// Starts the mode but leaves the points alone; both callers set them to the full pool right
// afterwards.
void BerserkerHandler::MakeBerserker() {
    sound::PlayOnce(game(), AudioDB::Instance().rage);
    // A second rage while one runs starts the duration over instead of running two.
    if (_routine_berserkerDuration) StopRoutine(_routine_berserkerDuration);
    SetIsBerserkerOn(true);
    game().Singleton<CombatStats>().berserkerEntries++;
    ObserverLocator::Instance().NumBecomeBerserkerMonitor().NotifyObserver(1, ObservableState::NumBecomeBerserker);
    if (auto* bg = Controller_BG::Instance()) bg->AddBerserkerBG();
    _routine_berserkerDuration = StartRoutine(BerserkerDuration());
}

// For example, 8000 ms from the skill and 500 from each socket make 9 seconds; a powered potion
// with an effectFigure of 3000 makes it 12.
float BerserkerHandler::CalcBerserkerDuration() const {
    const StatMonitor* skill = SkillBlock();
    double ms = static_cast<double>((skill ? skill->durBerserker : 0) + _durAmount_PlayerSocket + _durAmount_PetSoket);
    if (const Item* potion = BerserkerItem(); potion && potion->isPoweredNow) ms += potion->effectFigure;
    const float seconds = static_cast<float>(ms * 0.001);
    Trace::Msg("berserker duration : {}", seconds);
    return seconds;
}

// Counts down only in firing states: a boss's arrival, a won or lost fight
// leave the remaining time as it is.
Routine BerserkerHandler::BerserkerDuration() {
    // Taken once at the start, so a skin or pet change during the mode affects only the next one.
    const float total = CalcBerserkerDuration();
    _timeLeft = total;
    while (_timeLeft > 0) {
        auto* battle = BattleState::Instance();
        // Without a battle state the time runs on as well.
        if (!battle || battle->IsCurBossTrialFirable()) {
            _timeLeft -= game().clock().deltaTime;
            // The button fills with the share already elapsed: 4 seconds left of 10 gives 0.6. A
            // total of 0 never enters the loop, so the division is never by zero.
            if (auto* items = ItemPool::Instance())
                items->FillQuickButton(ItemName::Berserker, std::clamp((total - _timeLeft) / total, 0.0f, 1.0f));
        }
        co_await NextFrame();
    }
    // The routine is about to finish by itself, so its handle is dropped first; otherwise the next
    // MakeBerserker would take it for a countdown still running and try to stop it.
    _routine_berserkerDuration.Reset();
    RemoveBerserkerEffect();
}

// Shared ending for a countdown that ran out and for a forced reset. It does not stop the routine,
// which is why ResetBerserkerCount does so beforehand.
void BerserkerHandler::RemoveBerserkerEffect() {
    // While an episode is shown the screen is the episode's: the mode ends in
    // the background that comes back after it.
    auto* scene = PlaygroundScene::Instance();
    if (Mng_Episode::IsEpisodeModeNow() && scene && scene->previousBGSetting)
        scene->previousBGSetting->RemoveBerserkerFilter();
    else if (auto* bg = Controller_BG::Instance())
        bg->RemoveBerserkerBG();
    SetIsBerserkerOn(false);
    _timeLeft = 0;
    SetCurBerserkerPoint(0);
}

void BerserkerHandler::ResetBerserkerCount() {
    // A countdown left running would find no time left on its next frame and run the whole cleanup
    // a second time, wiping points earned in between.
    if (_isBerserkerOn && _routine_berserkerDuration) StopRoutine(_routine_berserkerDuration);
    // Puts the button at the value a finished countdown reaches, since a stopped one leaves it
    // partly filled.
    if (auto* items = ItemPool::Instance()) items->FillQuickButton(ItemName::Berserker, 1);
    RemoveBerserkerEffect();
}

void BerserkerHandler::OnNotify(ObservableState state) {
    switch (state) {
        case ObservableState::PlayerSkinChange:
            // With no player present the earlier socket amounts stay, whereas a missing pet sets
            // its amounts to zero below.
            if (auto* player = Player::Instance()) {
                _poolAmount_PlayerSocket = player->m_socketStatMonitor.berserkerPool;
                _durAmount_PlayerSocket = player->m_socketStatMonitor.durBerserker;
            }
            break;
        case ObservableState::PlayerPetSkinChange: {
            const StatMonitor* pet = PetBlock();
            _poolAmount_PetSocket = pet ? pet->berserkerPool : 0;
            _durAmount_PetSoket = pet ? pet->durBerserker : 0;
            break;
        }
        // An unexpected state leaves without redrawing, as no amount has changed.
        default: Trace::Warning("something wrong"); return;
    }
    // A new pool changes the share even when the points stand still: 50 points are half of 100 but
    // 0.4 of 125. A pool that shrinks below the points does not start the mode here; the next hit
    // does.
    DrawBerserkerGuage();
}

}  // namespace ew
