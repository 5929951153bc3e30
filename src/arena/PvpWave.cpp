/*
 * Runs the arena's battle cycle by answering the requests that Awake subscribes to, with the boss
 * trial on Mng_Wave as its state. Entering sets NotMetYet and opens the menu, an announced
 * opponent sets Inc_Special, and the PrepareBossBattle coroutine spawns the enemy and ends in
 * StartBossBattle, which sets InCombat_Special. The result is then booked through PvpInfoHandler,
 * and OnGettingReward returns to NotMetYet and the menu. The opponent's data is read from
 * PvpInfoHandler's packet, which must be filled before a request for an enemy arrives.
 */
#include "arena/PvpWave.h"

#include "arena/PvpInfoHandler.h"
#include "combat/BerserkerHandler.h"
#include "combat/CombatStats.h"
#include "combat/EachEnemyControl.h"
#include "combat/EnemyHealth.h"
#include "combat/PlayerHealth.h"
#include "combat/Root_CharSkin.h"
#include "core/GameRequests.h"
#include "core/GameServicesIdentity.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "core/PlaygroundScene.h"
#include "core/Sound.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "data/WaveDB.h"
#include "platform/Trace.h"
#include "scenery/Controller_BG.h"
#include "story/Mng_Episode.h"
#include "waves/Controller_Healthbar.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
Mng_Wave* Director() { return Mng_Wave::Instance(); }
}  // namespace

PvpWave* PvpWave::Instance() { return InstanceOf<PvpWave>(); }

void PvpWave::Awake() {
    auto& req = GameRequests::Of(game());
    req.arenaEnter.Answer(*this, [this] { EnterArena(); });
    req.arenaRequestEnemy.Answer(*this, [this](const std::string& info) { OnRequestEnemy(info); });
    req.arenaEnemyDieOrLeave.Answer(*this, [this](BossTrial t) { OnEnemyDieOrLeave(t); });
    req.arenaGettingReward.Answer(*this, [this] { OnGettingReward(); });
    req.arenaStop.Answer(*this, [this] { StopPvpWaveRoutines(); });
}

void PvpWave::EnterArena() {
    Mng_Wave* dir = Director();
    if (!dir) return;
    dir->RemoveAllEnemy(false);
    // NotMetYet is also what PvpInfoHandler needs to accept a reply from the gateway, so without
    // it no fetched opponent would get through.
    dir->SetCurBossTrial(BossTrial::NotMetYet);
    Mng_Episode::ChangeWallpaperForBattle(DBLocator::S_waveDB().GetPvpWallpaperName());
    GameRequests::Of(game()).arenaMenu.Raise();
}

void PvpWave::OnRequestEnemy(const std::string& info) {
    auto* handler = PvpInfoHandler::Instance();
    const bool mirror = handler && handler->OpponentPacket().id == "mirror";
    if (auto* bg = Controller_BG::Instance())
        bg->ChangeWallpaper(mirror ? WallpaperType::TimeRoom : DBLocator::S_waveDB().GetPvpWallpaperName());
    if (Mng_Wave* dir = Director()) dir->SetCurBossTrial(BossTrial::Inc_Special);
    auto& req = GameRequests::Of(game());
    req.dismissFloatMenu.Ask();
    req.arenaBlockerHide.Raise();
    // A false result is taken to mean that no board will call back, so the preparation starts at
    // once. Otherwise it waits for the board's callback.
    if (!req.oneButtonBoard.Raise(info, [this] { RequestPrepare(); })) RequestPrepare();
}

void PvpWave::RequestPrepare() {
    // A preparation still under way is stopped first, so that two of them can't each spawn an
    // enemy.
    if (_coroutPrepareBossBattle) StopRoutine(_coroutPrepareBossBattle);
    _coroutPrepareBossBattle = StartRoutine(PrepareBossBattle());
}

// A breath before the opponent stands there, two more before the fight.
Routine PvpWave::PrepareBossBattle() {
    co_await WaitSeconds(_delayFor700ms);
    // Looked up after the wait, not before, because either object may have gone in the meantime.
    auto* handler = PvpInfoHandler::Instance();
    Mng_Wave* dir = Director();
    if (!handler || !dir) co_return;
    if (auto* health = PlayerHealth::Instance()) health->InitHP();
    // Loads the opponent's levels into the skill controller before the enemy is spawned and
    // initialised below.
    handler->CreatePvpOpponent();
    const auto skin = static_cast<CharSkinName>(handler->OpponentPacket().skinName);
    const UnitInfo* unit = DBLocator::S_unitDB().GetDragonDBSlot(skin);
    // A revenge packet doesn't pass through ResolveRemotePacket's skin check, so a skin without a
    // slot is possible here and the basic one stands in.
    if (!unit) unit = DBLocator::S_unitDB().GetDragonDBSlot(CharSkinName::Dra_Basic_Baby);
    if (unit) {
        auto& enemy = EachEnemyControl::Spawn(game(), UnitType::Mob_Boss_Collectable, CharSkinName::Slime, &dir->EnemyRoot());
        enemy.InitEnemy(*unit, true);
        dir->SetCurEnemy(&enemy);
    }
    handler->CreateEnemyPet();
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::PvpSkinChange);
    co_await WaitSeconds(_delayFor700ms);
    co_await WaitSeconds(_delayFor700ms);
    // The handle is cleared while the coroutine is still running its last steps. A call to
    // StopPvpWaveRoutines or RequestPrepare from here on finds nothing to stop.
    _coroutPrepareBossBattle.Reset();
    ShowEpiB4BossBattle();
    StartBossBattle();
}

std::string PvpWave::PlayerNameTag() {
    auto* mng = Mng_Game::Instance();
    if (mng && mng->GetCurEnv() == RunningEnv::Editor) return "테스터";
    const auto* id = Game::Current().FindSingleton<GameServicesIdentity>();
    return id && !id->alias.empty() ? id->alias : "Unknown";
}

void PvpWave::StartBossBattle() {
    Mng_Wave* dir = Director();
    EachEnemyControl* enemy = dir ? dir->CurEachEnemyControl() : nullptr;
    // The bar is placed at the skin's tf_HealthBar, so enemy, skin and that anchor must all exist
    // before combat can begin.
    if (!enemy || !enemy->curInstantiatedSkin || !enemy->curInstantiatedSkin->tf_HealthBar) {
        Trace::Warning("CHECK YOUR CODE!!!!! You can't start boss battle because instantiated skin destoryed!!!!");
        return;
    }
    if (auto* ctrl = Controller_Healthbar::Instance())
        enemy->enemyHealth->AttachBar(
            ctrl->LoadNormalHealthBar(enemy->gameObject(), enemy->curInstantiatedSkin->tf_HealthBar->WorldPosition()));
    auto* handler = PvpInfoHandler::Instance();
    GameRequests::Of(game()).arenaNameTags.Raise(PlayerNameTag(), handler ? handler->OpponentPacket().alias : "");
    dir->SetCurBossTrial(BossTrial::InCombat_Special);
}

void PvpWave::OnEnemyDieOrLeave(BossTrial result) {
    auto& req = GameRequests::Of(game());
    req.arenaNameTags.Raise("", "");
    auto* handler = PvpInfoHandler::Instance();
    if (handler) handler->RemoveEnemyPet();
    if (Mng_Wave* dir = Director()) dir->SetCurBossTrial(result);
    auto* bg = Controller_BG::Instance();
    auto& stats = game().Singleton<CombatStats>();
    // Only JustFailed and JustKilled are booked as a loss or a win. With another result the tags,
    // the pet and the berserker count are still cleared, but no statistic, filter or streak
    // changes.
    if (result == BossTrial::JustFailed) {
        ++stats.arenaLosses;
        if (bg) bg->AddFilter(FilterType::PvpLose);
        if (handler) handler->OnLostPvpOpponent();
    } else if (result == BossTrial::JustKilled) {
        ++stats.arenaWins;
        if (bg) bg->AddFilter(FilterType::PvpWin);
        if (handler) handler->OnKillPvpOpponent();
        sound::PlayOnce(game(), "pvpWin");
    }
    if (auto* berserker = BerserkerHandler::Instance()) berserker->ResetBerserkerCount();
}

// The filter to remove is chosen from the trial that OnEnemyDieOrLeave stored, so this must happen
// before the trial goes back to NotMetYet. In the other order a win would look like a loss and its
// PvpWin filter would stay.
void PvpWave::OnGettingReward() {
    Mng_Wave* dir = Director();
    if (auto* bg = Controller_BG::Instance())
        bg->RemoveFilter(dir && dir->CurBossTrial() == BossTrial::JustKilled ? FilterType::PvpWin : FilterType::PvpLose);
    if (dir) dir->SetCurBossTrial(BossTrial::NotMetYet);
    GameRequests::Of(game()).arenaMenu.Raise();
}

// Covers only the time before combat: once PrepareBossBattle has cleared the handle, this does
// nothing to the battle.
void PvpWave::StopPvpWaveRoutines() {
    EngineLog::Info("I request stop dungeon coroutine");
    if (_coroutPrepareBossBattle) {
        StopRoutine(_coroutPrepareBossBattle);
        _coroutPrepareBossBattle.Reset();
    }
}

void PvpWave::OnClearAllWaves() {
    if (Mng_Wave* dir = Director()) dir->LeavePvp_N_HeadToField();
}

}  // namespace ew
