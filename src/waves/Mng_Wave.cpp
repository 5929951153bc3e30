/*
 * Directs the fights of the field, the story dungeons and the arena, holding the current place and
 * boss-trial state and handing the spawning of enemies to the controller of that place. A normal
 * or boss death enters at OnEnemyKilled and ends at OnEnemyDieOrLeave, which picks the controller
 * by _curDungeon; the place must therefore be set before enemies are requested. The field and
 * dungeon controllers are components of the same object, while the arena is reached through
 * GameRequests. A save request copies this state into the record, from which
 * StartWaveFromLoadedData rebuilds the field.
 */
#include "waves/Mng_Wave.h"

#include "combat/BerserkerHandler.h"
#include "combat/EachEnemyControl.h"
#include "combat/EnemyHealth.h"
#include "core/GameRequests.h"
#include "core/ObserverLocator.h"
#include "core/PlaygroundScene.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/WaveDB.h"
#include "economy/Mng_Drop.h"
#include "economy/Mng_Item.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"
#include "scenery/Controller_BG.h"
#include "story/Mng_Tutorial.h"
#include "waves/Controller_KillCount.h"
#include "waves/DungeonWave.h"
#include "waves/FieldWave.h"

namespace ew {

Mng_Wave* Mng_Wave::Instance() { return InstanceOf<Mng_Wave>(); }

void Mng_Wave::Awake() {
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
    GameRequests& requests = GameRequests::Of(game());
    requests.tutorialEnemy.Answer(*this, [this] { RequestTutorialEnemy(); });
    requests.veryFirstFieldWave.Answer(*this, [this] { RequestVeryFirstFieldWave(); });
    // The place is put together when the question is asked, not here, so an answer given in
    // mid-fight carries the trial and wave of that moment.
    requests.battlePlace.Answer(*this, [this] { return BattlePlace{_curDungeon, _curBossTrial, CurFieldWaveCount()}; });
    game().Singleton<WaveDBContext>().curDungeon.Answer(*this, [this] { return _curDungeon; });
}

// Looked up afresh on each call and null when the object has no such controller, so callers test
// the result before using it.
FieldWave* Mng_Wave::Field() const { return gameObject().GetComponent<FieldWave>(); }
DungeonWave* Mng_Wave::Dungeon() const { return gameObject().GetComponent<DungeonWave>(); }

void Mng_Wave::SetCurBossTrial(BossTrial t) {
    // The name is spelt out only when traces are kept: a boss fight's start must not allocate.
    if constexpr (kTraceEnabled) Trace::Msg("I will change bossTrial to {}", ToString(t));
    // Written before the notification, so an observer that reads the trial while being told of the
    // change finds the new value.
    _curBossTrial = t;
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::BossTrialChange);
}

void Mng_Wave::SetCurDungeon(DungeonName d) {
    _curDungeon = d;
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::DungeonChange);
}

// Without a field controller the count reads 1, the first wave, so a save made then still holds a
// wave that can be resumed.
int Mng_Wave::CurFieldWaveCount() const {
    auto* f = gameObject().GetComponent<FieldWave>();
    return f ? f->CurWaveCount() : 1;
}

// The arena has no count of its own: it answers with the dungeon controller's, as every other place does.
int Mng_Wave::GetWaveCountByDungeon(DungeonName d) const {
    // The argument only chooses between the two controllers: a story dungeon's name gives the
    // dungeon controller's present count, whichever dungeon that controller is running. Unknown is
    // read as the field.
    if (d == DungeonName::Unknown || d == DungeonName::Field) return CurFieldWaveCount();
    auto* dungeon = Dungeon();
    return dungeon ? dungeon->CurWaveCount() : 0;
}

// SaveBossBattleDetail takes the boss's remaining hit points from the enemy set here, so a new
// boss has to be set before a save can record its health.
void Mng_Wave::SetCurEnemy(EachEnemyControl* e) { curEachEnemyControl = Ref<EachEnemyControl>(e); }

// The order is the game's: the drop is made before the kill is counted, and
// both before the place's controller hears of the death.
void Mng_Wave::OnEnemyKilled(EachEnemyControl& enemy, KillKind kind) {
    if (auto* drop = Mng_Drop::Instance()) drop->OnEnemyDie(enemy);
    switch (kind) {
        case KillKind::Normal:
            if (auto* kc = Controller_KillCount::Instance()) kc->SetEnemyKilled(kc->EnemyKilled() + 1);
            // An ordinary death settles no boss trial, so the controller receives the state as it
            // stands. The counter was raised just before, which lets the controller read a count
            // that includes this kill.
            OnEnemyDieOrLeave(CurBossTrial());
            break;
        // A boss does not add to the kill count; its death is reported as the outcome JustKilled
        // instead.
        case KillKind::Boss: OnEnemyDieOrLeave(BossTrial::JustKilled); break;
        // A tutorial enemy still went through the drop above, but it is neither counted nor
        // reported to a controller.
        case KillKind::Tutorial: break;
    }
}

bool Mng_Wave::AnyEnemyLeft() const {
    // An enemy already being destroyed can still be among the children. It is skipped, or a place
    // whose last enemy is on its way out would read as occupied.
    for (auto* child : gameObject().Children())
        if (!child->IsBeingDestroyed() && child->GetComponent<EachEnemyControl>()) return true;
    return false;
}

void Mng_Wave::RequestTutorialEnemy() {
    // The place comes first because deaths are routed by it: with an older place still set, this
    // enemy's death would go to the wrong controller.
    SetCurDungeon(DungeonName::Field);
    if (auto* f = Field()) f->RequestTutorialEnemy();
}

void Mng_Wave::RequestVeryFirstFieldWave() {
    SetCurDungeon(DungeonName::Field);
    if (auto* f = Field()) f->RequestEnemy(1);
}

// Leaves the boss trial untouched. A caller that needs another state sets it before the call, as
// MoveToFieldWave does with NotMetYet.
void Mng_Wave::RequestFieldWave_NotForBossBattle(int wave) {
    SetCurDungeon(DungeonName::Field);
    if (auto* f = Field()) f->RequestEnemy(wave);
}

void Mng_Wave::RequestFieldWave_ForBossBattle(int wave, const BossSetting& setting) {
    SetCurDungeon(DungeonName::Field);
    if (auto* f = Field()) f->RequestEnemy(wave, setting);
}

// A dungeon is entered at wave 1 whatever was reached before; later waves come from
// AfterGettingBossReward.
void Mng_Wave::EnterDungeonWave(DungeonName d) {
    SetCurDungeon(d);
    if (auto* dungeon = Dungeon()) dungeon->RequestEnemy(1);
}

// Hands the result to the one controller that runs the current place. A missing field or dungeon
// controller swallows it silently, while a place of no known sort leaves a warning.
void Mng_Wave::OnEnemyDieOrLeave(BossTrial trialResult) {
    if (_curDungeon == DungeonName::Field) {
        if (auto* f = Field()) f->OnEnemyDieOrLeave(trialResult);
    } else if (IsRealDungeon(_curDungeon)) {
        if (auto* dungeon = Dungeon()) dungeon->OnEnemyDieOrLeave(trialResult);
    } else if (_curDungeon == DungeonName::Arena) {
        GameRequests::Of(game()).arenaEnemyDieOrLeave.Raise(trialResult);
    } else {
        Trace::Warning("no dungeon found!!");
    }
}

void Mng_Wave::AfterGettingBossReward() {
    if (_curDungeon == DungeonName::Field) {
        auto* tut = Mng_Tutorial::Instance();
        // The step into hard mode is taken once, when the first goal is complete and the second is
        // not. It jumps to wave 500 + 1 = 501 whatever the current wave is. The goal is marked
        // before the request, so the next reward takes the other branch and simply adds one, from
        // 501 to 502.
        if (tut && tut->IsTutCompleted(Tut_Goal::RdyForHardMode) && !tut->IsTutCompleted(Tut_Goal::MoveToHardMode)) {
            tut->MarkTutCompletion(Tut_Goal::MoveToHardMode);
            RequestFieldWave_NotForBossBattle(WaveDB::MAX_WAVECOUNT_NORMAL_FIELD + 1);
        } else {
            RequestFieldWave_NotForBossBattle(CurFieldWaveCount() + 1);
        }
    } else if (IsRealDungeon(_curDungeon)) {
        auto* dungeon = Dungeon();
        if (!dungeon) return;
        // The comparison happens before the count moves on: with a last wave of 10, a reward at
        // wave 9 requests wave 10, and a reward at wave 10 ends the dungeon. A count already
        // beyond the last one ends it too.
        if (dungeon->CurWaveCount() >= DBLocator::S_waveDB().GetLastWaveCountForDungeon(_curDungeon)) dungeon->OnClearAllWaves();
        else dungeon->RequestEnemy(dungeon->CurWaveCount() + 1);
    } else if (_curDungeon == DungeonName::Arena) {
        GameRequests::Of(game()).arenaGettingReward.Raise();
    } else {
        Trace::Warning("no dungeon found!!");
    }
}

// Gathers the enemies first and removes them in a second loop, so a removal that changes the list
// of children cannot upset the walk over it. The flag is passed on to RemoveEnemy for each one.
void Mng_Wave::RemoveAllEnemy(bool isKilledByPlayer) {
    // The list's storage is kept for the next call (one made from inside a removal makes its own).
    std::vector<EachEnemyControl*> enemies = std::move(_removalList);
    enemies.clear();
    for (auto* child : gameObject().Children())
        if (!child->IsBeingDestroyed())
            if (auto* e = child->GetComponent<EachEnemyControl>()) enemies.push_back(e);
    for (auto* e : enemies) e->RemoveEnemy(isKilledByPlayer);
    enemies.clear();
    // The larger buffer is kept. If a nested call has stored room for 2 enemies and this one holds
    // room for 8, the 8 replace the 2; the other way round, the stored one stays.
    if (enemies.capacity() > _removalList.capacity()) _removalList = std::move(enemies);
}

void Mng_Wave::StopFieldWave() {
    // The false tells RemoveEnemy that these enemies did not fall to the player.
    RemoveAllEnemy(false);
    if (auto* f = Field()) f->StopRoutines();
}

void Mng_Wave::StopDungeonWave() {
    RemoveAllEnemy(false);
    if (auto* dungeon = Dungeon()) dungeon->StopRoutines();
}

// The loader keeps its last destination: a second leave while it is on the
// way home (an episode's callback after the give-up button) moves once.
void Mng_Wave::LeaveDungeon_N_HeadToField() {
    // With no loader to answer, the target reads as Unknown and the leave goes ahead.
    if (GameRequests::Of(game()).dungeonLoaderTarget.Ask().value_or(DungeonName::Unknown) == DungeonName::Field) return;
    // _curDungeon still names the place being left, so it decides which fight to stop. That has to
    // happen before the move, since the next wave request overwrites it.
    if (_curDungeon == DungeonName::Arena) StopPvpWave();
    else StopDungeonWave();
    if (auto* pg = PlaygroundScene::Instance()) pg->MoveDungeon(DungeonName::Field);
}

// No separate path is needed: the shared one sees Arena in _curDungeon and stops the duel through
// StopPvpWave.
void Mng_Wave::LeavePvp_N_HeadToField() { LeaveDungeon_N_HeadToField(); }

// The loser's drop (a consolation coin for a fight tried in earnest), then the
// arena books the loss.
void Mng_Wave::OnPlayerDied(bool triedEnough) {
    if (auto* drop = Mng_Drop::Instance()) drop->OnPlayerDie(triedEnough);
    // The failure goes to whichever place is current, so a death in the field or in a story
    // dungeon is reported here as well.
    OnEnemyDieOrLeave(BossTrial::JustFailed);
}

void Mng_Wave::EnterPvpWave() {
    // Set before arenaEnter is raised, so a battlePlace question asked while the arena starts up
    // is already answered with Arena.
    SetCurDungeon(DungeonName::Arena);
    if (!GameRequests::Of(game()).arenaEnter.Raise()) Trace::Warning("no arena wave in this scene");
}

void Mng_Wave::OnRequestPvpEnemy(const std::string& enemyBriefInfo) {
    GameRequests::Of(game()).arenaRequestEnemy.Raise(enemyBriefInfo);
}

void Mng_Wave::StopPvpWave() {
    RemoveAllEnemy(false);
    GameRequests::Of(game()).arenaStop.Raise();
}

void Mng_Wave::MoveToPvpWave() {
    // Items that play for the player have no place in a duel.
    if (auto* items = Mng_Item::Instance()) items->EndEffectsForArena();
    if (auto* berserker = BerserkerHandler::Instance()) berserker->ResetBerserkerCount();
    EnterPvpWave();
}

void Mng_Wave::MoveToFieldWave() {
    if (auto* bg = Controller_BG::Instance()) bg->ChangeWallpaper(WallpaperType::Forest);
    if (auto* berserker = BerserkerHandler::Instance()) berserker->ResetBerserkerCount();
    // Trial and kill counter are reset before the wave is requested, so its monsters do not start
    // under the state of an earlier fight.
    SetCurBossTrial(BossTrial::NotMetYet);
    if (auto* kc = Controller_KillCount::Instance()) kc->ResetCounter();
    // The field goes on at the wave it had: a player who left at wave 37 returns to wave 37.
    RequestFieldWave_NotForBossBattle(CurFieldWaveCount());
}

void Mng_Wave::MoveToDungeonWave(DungeonName d) {
    if (auto* berserker = BerserkerHandler::Instance()) berserker->ResetBerserkerCount();
    EnterDungeonWave(d);
}

// Swaps the current wave's monsters for its boss. The monsters go and the field routines stop
// first, then the trial changes, and the boss is requested last so that it appears under
// Inc_Normal. The wave number stays the same.
void Mng_Wave::RequestSpawnForBtnBossCall() {
    StopFieldWave();
    SetCurBossTrial(BossTrial::Inc_Normal);
    const int wave = CurFieldWaveCount();
    // The setting takes its full time from the place current at this moment, which is 20 seconds
    // in the field.
    BossSetting setting(DBLocator::S_waveDB().GetUnitInfo(DungeonName::Field, wave));
    RequestFieldWave_ForBossBattle(wave, setting);
}

void Mng_Wave::JumpToRequestedFieldBoss(int wave) {
    // The count must be set first, because the boss call below reads its wave from the field
    // controller and not from an argument.
    if (auto* f = Field()) f->SetCurWaveCount(wave);
    RequestSpawnForBtnBossCall();
}

// Restarts the field from a saved record, and does nothing without a field controller. Wave and
// kill count are repaired first, then the saved trial decides whether monsters, a boss or a
// pending reward come next.
void Mng_Wave::StartWaveFromLoadedData(const Container_SaveData& r) {
    FieldWave* field = Field();
    if (!field) return;
    FieldWave& f = *field;
    auto* kc = Controller_KillCount::Instance();
    // A saved wave of 0 or below resumes at wave 1.
    f.SetCurWaveCount(r.curWaveCount >= 1 ? r.curWaveCount : 1);
    Trace::Msg("saved dungeon name : {}", ToString(static_cast<DungeonName>(r.savedDungeonName)));
    Trace::Msg("saved bossTrial : {}", r.bossTrial);
    Trace::Msg("saved boss : {}", r.skinName_Boss);
    const int wave = f.CurWaveCount();
    // A save made outside the field does not lead back to that place. The player resumes on the
    // field at the saved wave, with the kill counter reset and no boss trial under way.
    if (static_cast<DungeonName>(r.savedDungeonName) != DungeonName::Field) {
        if (kc) kc->ResetCounter();
        SetCurBossTrial(BossTrial::NotMetYet);
        RequestFieldWave_NotForBossBattle(wave);
        return;
    }
    if (kc) kc->SetEnemyKilled(r.killCount >= 0 ? r.killCount : 0);
    auto trial = static_cast<BossTrial>(r.bossTrial);
    const UnitInfo* dragon = nullptr;
    if (trial == BossTrial::Inc_Special || trial == BossTrial::InCombat_Normal || trial == BossTrial::InCombat_Special) {
        dragon = DBLocator::S_unitDB().GetDragonDBSlot(static_cast<CharSkinName>(r.skinName_Boss));
        // A saved skin with no dragon entry falls back to the wave's normal boss. This also
        // guarantees that the two special cases below have a unit to build their setting from.
        if (!dragon) trial = BossTrial::Inc_Normal;
    }
    const UnitInfo* monster = DBLocator::S_waveDB().GetUnitInfo(DungeonName::Field, wave);
    switch (trial) {
        // These three states have no boss on the field, so the saved state is kept and the wave's
        // monsters return.
        case BossTrial::NotMetYet:
        case BossTrial::Failed_So_GrindingMore:
        case BossTrial::JustFailed:
            SetCurBossTrial(trial);
            RequestFieldWave_NotForBossBattle(wave);
            break;
        case BossTrial::Inc_Normal:
            SetCurBossTrial(BossTrial::Inc_Normal);
            RequestFieldWave_ForBossBattle(wave, BossSetting(monster));
            break;
        case BossTrial::Inc_Special:
            SetCurBossTrial(BossTrial::Inc_Special);
            RequestFieldWave_ForBossBattle(wave, BossSetting(dragon));
            break;
        case BossTrial::InCombat_Normal:
            // Its saved skin is a monster, never a dragon, so it was turned into Inc_Normal above.
            SetCurBossTrial(BossTrial::Inc_Normal);
            RequestFieldWave_ForBossBattle(wave, BossSetting(monster));
            break;
        case BossTrial::InCombat_Special: {
            // The fight is requested anew under Inc_Special, and what was left of it travels in
            // the setting as time and hit points.
            SetCurBossTrial(BossTrial::Inc_Special);
            // Hit points above full are read as full.
            std::int64_t health = r.healthLeft_Boss;
            std::int64_t full = DBLocator::S_waveDB().GetFieldFullHP(wave, UnitType::Mob_Boss_Collectable,
                                                                   Mng_Tutorial::Instance() &&
                                                                       Mng_Tutorial::Instance()->IsTutCompleted(Tut_Goal::MoveToHardMode));
            // Zero stands for full health, as in the one-argument BossSetting. With a full value
            // of 2157, a saved 2157 is kept, while 2158 and -1 both become 0.
            if (health > full || health < 0) health = 0;
            // A saved time of zero or less would end the fight on its first frame, so the full
            // time is used instead; a saved 12.5 stays 12.5.
            float time = r.timeLeft_Boss > 0 ? r.timeLeft_Boss : BossSetting(dragon).timeLeft;
            RequestFieldWave_ForBossBattle(wave, BossSetting(dragon, time, health));
            break;
        }
        // The saved wave's boss is already beaten, so it is not requested again. With no reward
        // left to show, or nobody taking the bossReward request, the step after the reward is run
        // directly.
        case BossTrial::JustKilled:
            SetCurBossTrial(BossTrial::JustKilled);
            // A boss reward shown but not collected is shown again; its confirmation goes on.
            if (!r.dropResultUnrewarded || !GameRequests::Instance().bossReward.Raise(*r.dropResultUnrewarded))
                AfterGettingBossReward();
            break;
        default:
            // Not one of the eight states: resume the saved wave's normal monsters.
            Trace::Warning("saved bossTrial {} is not a state; resuming normal monsters", r.bossTrial);
            SetCurBossTrial(BossTrial::NotMetYet);
            RequestFieldWave_NotForBossBattle(wave);
            break;
    }
}

// Adds the boss's skin and health while a field boss trial is on. Outside the field, or in another
// state, the record's boss fields are left as they came in.
void Mng_Wave::SaveBossBattleDetail(Container_SaveData& r) const {
    if (_curDungeon != DungeonName::Field) return;
    // The states are tested as flags, so a single check covers the four in which a boss is
    // approaching or fighting.
    if (!HasAny(_curBossTrial, BossTrial::Inc_Normal | BossTrial::Inc_Special | BossTrial::InCombat_Normal |
                                   BossTrial::InCombat_Special))
        return;
    const FieldWave* f = Field();
    if (f && f->CurBossSetting().theUnitInfo)
        r.skinName_Boss = static_cast<std::int32_t>(f->CurBossSetting().theUnitInfo->TheSkinName());
    auto* e = CurEachEnemyControl();
    // With no enemy or no health component the value is 0, which the loader reads as full health.
    r.healthLeft_Boss = e && e->enemyHealth ? e->enemyHealth->CurHP() : 0;
}

void Mng_Wave::OnNotify(Container_SaveData& r, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    // Place and trial are stored as the numbers of their enums, so renumbering either enum would
    // change the meaning of existing saves.
    r.savedDungeonName = static_cast<std::int32_t>(_curDungeon);
    // The field's wave is saved even during a dungeon or arena fight, because loading resumes on
    // the field.
    r.curWaveCount = CurFieldWaveCount();
    r.bossTrial = static_cast<std::int32_t>(_curBossTrial);
    SaveBossBattleDetail(r);
}

}  // namespace ew
