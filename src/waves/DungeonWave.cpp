/*
 * Runs the boss battles of a dungeon, one wave at a time. A request clears the stage, picks the
 * boss record and starts a routine that waits, spawns the boss, asks for any episode and then
 * opens the battle. The battle's result comes back from outside: a kill is only counted, while a
 * loss leads through an episode to a popup that either pays for the same wave again or returns to
 * the field. The wave director holds the shared state, namely the dungeon, the enemy and the boss
 * trial, so it has to exist before a wave is requested.
 */
#include "waves/DungeonWave.h"

#include <fmt/format.h>

#include "combat/CombatStats.h"
#include "combat/EachEnemyControl.h"
#include "combat/EnemyHealth.h"
#include "combat/Root_CharSkin.h"
#include "core/GameRequests.h"
#include "core/ObserverLocator.h"
#include "core/PlaygroundScene.h"
#include "data/DBLocator.h"
#include "data/UnitInfo.h"
#include "data/WaveDB.h"
#include "economy/UserProperty.h"
#include "platform/Trace.h"
#include "scenery/Controller_BG.h"
#include "story/EpiBreath.h"
#include "story/Mng_Episode.h"
#include "story/StoryKeeper.h"
#include "waves/Controller_Healthbar.h"
#include "waves/Mng_Wave.h"

namespace ew {

DungeonWave* DungeonWave::Instance() { return InstanceOf<DungeonWave>(); }

namespace {
Mng_Wave& Director() { return *Mng_Wave::Instance(); }
}  // namespace

void DungeonWave::SetCurWaveCount(int v) {
    // Setting the same number tells nobody, so a paid retry of the current wave sends no
    // WaveCountChange.
    if (v == _curWaveCount) return;
    _curWaveCount = v;
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::WaveCountChange);
}

// Handed to popups and episodes as a plain callback, which can run much later; that is why it is
// static and checks for the director itself instead of using Director().
void DungeonWave::LeaveForField() {
    if (auto* w = Mng_Wave::Instance()) w->LeaveDungeon_N_HeadToField();
}

std::string DungeonWave::RetryQuestionForJewels(int fee) {
    return fmt::format("보석을 {0}개를 사용하여 재도전 하시겠습니까?", fee);
}

// The result -1 stands for no introduction; ShowEpiB4BossBattle asks for an episode only when the
// number is 0 or more.
int DungeonWave::LastBossEpiSubNum(CharSkinName boss) {
    switch (boss) {
        case CharSkinName::Dra_Asi_Sin: return 13;
        case CharSkinName::Dra_Land_Castle: return 7;
        case CharSkinName::Dra_Land_Vol: return 5;
        case CharSkinName::Dra_Sea: return 3;
        default: return -1;
    }
}

void DungeonWave::RequestEnemy(int wave) {
    Mng_Wave& dir = Director();
    dir.RemoveAllEnemy(false);
    // The count has to be set before the routine runs, because ShowEpiB4BossBattle compares it
    // with the dungeon's last wave.
    SetCurWaveCount(wave);
    dir.SetCurBossTrial(BossTrial::Inc_Special);
    const DungeonName dungeon = dir.CurDungeon();
    const WaveDB& db = DBLocator::S_waveDB();
    Mng_Episode::ChangeWallpaperForBattle(db.GetDungeonWallpaperName(dungeon, wave));
    GameRequests::Of(game()).dungeonBoard.Raise(dungeon, wave);
    _curBossSetting = BossSetting(db.GetUnitInfo(dungeon, wave));
    // The earlier routine is stopped before the record is checked, so even a wave without a boss
    // leaves no former boss on its way in.
    if (_coroutPrepareBossBattle) StopRoutine(_coroutPrepareBossBattle);
    if (!_curBossSetting.theUnitInfo) {
        Trace::Warning("no boss for {} wave {}", ToString(dungeon), wave);
        return;
    }
    _coroutPrepareBossBattle = StartRoutine(PrepareBossBattle());
}

// Clear the stage, bring the dragon in, give the player a breath, let the
// story speak if it has something to say, then fight.
Routine DungeonWave::PrepareBossBattle() {
    // The boss must not share the stage with enemies still leaving; the check runs on every second
    // frame.
    co_await WaitUntil([] { return !Director().AnyEnemyLeft(); }, EveryNthFrame{2});
    co_await WaitFrames(2);
    // Two waits of 0.7 seconds make 1.4 before the boss is spawned, and the same pair follows its
    // arrival, so about 2.8 seconds pass on an already empty stage.
    co_await WaitSeconds(_delayFor700ms);
    co_await WaitSeconds(_delayFor700ms);
    const UnitInfo* unit = _curBossSetting.theUnitInfo;
    auto& boss = EachEnemyControl::Spawn(game(), UnitType::Mob_Boss_Collectable, CharSkinName::Slime, &Director().EnemyRoot());
    boss.InitEnemy(*unit, false);
    Director().SetCurEnemy(&boss);
    co_await WaitSeconds(_delayFor700ms);
    co_await WaitSeconds(_delayFor700ms);
    // The preparation counts as over from here, so IsPreparingBoss turns false before the episode
    // and the battle. A new wave requested by those steps then finds no handle and does not try to
    // stop the routine it is called from.
    _coroutPrepareBossBattle.Reset();
    // Nothing is awaited between these two calls: the battle is set up right after the episode is
    // requested, not after it has been read.
    ShowEpiB4BossBattle(unit->TheSkinName());
    StartBossBattle();
}

void DungeonWave::ShowEpiB4BossBattle(CharSkinName boss) {
    auto& story = game().Singleton<StoryKeeper>();
    auto* epi = Mng_Episode::Instance();
    const DungeonName dungeon = Director().CurDungeon();
    // This case comes first and returns, so a last boss met for the first time never gets the
    // skeleton or DarkLady episode as well. The meeting is marked even when the boss has no
    // episode number.
    if (_curWaveCount == DBLocator::S_waveDB().GetLastWaveCountForDungeon(dungeon) && !story.HasMetLastBossBefore(dungeon)) {
        Trace::Msg("this is the last boss you have never met him b4");
        story.MarkHasMetLastBossBefore(dungeon);
        const int sub = LastBossEpiSubNum(boss);
        if (sub >= 0 && epi) epi->RequestEpisode({{EpisodeType::Dungeon, sub, nullptr}});
        return;
    }
    if (boss == CharSkinName::Dra_Skeleton && !story.IsFullWaveCleared(DungeonName::Dungeon_Shrine)) {
        // The skeleton dragon is too strong before the shrine: it blows the hero back to the field.
        if (epi) {
            // The breath hangs on episode 10 and the way back to the field on episode 11; episode
            // 12 goes in as a request of its own. With no episode manager the player leaves at
            // once.
            epi->RequestEpisode({{EpisodeType::Dungeon, 10, [] {
                                      if (auto* b = EpiBreath::Instance()) b->PlaySkeletonBreath();
                                  }},
                                 {EpisodeType::Dungeon, 11, &DungeonWave::LeaveForField}});
            epi->RequestEpisode({{EpisodeType::Dungeon, 12, nullptr}});
        } else {
            LeaveForField();
        }
        story.MarkHasMetSkeletonDragonBefore();
    } else if (boss == CharSkinName::DarkLady && story.HasHitDarkLadyBefore()) {
        if (epi) epi->RequestEpisode({{EpisodeType::Dungeon, 21, nullptr}});
    }
}

void DungeonWave::StartBossBattle() {
    // The boss is looked up again because the step before may already have sent the player away.
    // Without a skin there is no place for the bar, and the trial is not moved on to
    // InCombat_Special.
    EachEnemyControl* b = Director().CurEachEnemyControl();
    if (!b || !b->curInstantiatedSkin || !b->curInstantiatedSkin->tf_HealthBar) {
        Trace::Warning("CHECK YOUR CODE!!!!! You can't start boss battle because instantiated skin destoryed!!!!");
        return;
    }
    // The bar brings the clock with it; with no bar controller the battle still starts, only
    // without either.
    if (auto* ctrl = Controller_Healthbar::Instance())
        b->enemyHealth->AttachBar(
            ctrl->LoadWithTimer(_curBossSetting, b->gameObject(), b->curInstantiatedSkin->tf_HealthBar->WorldPosition()));
    b->enemyHealth->SetInitialHealthValue(_curBossSetting.healthLeft);
    Director().SetCurBossTrial(BossTrial::InCombat_Special);
}

void DungeonWave::OnEnemyDieOrLeave(BossTrial result) {
    Director().SetCurBossTrial(result);
    auto& stats = game().Singleton<CombatStats>();
    // A kill asks for no further wave here; the trial simply stays at JustKilled for whoever
    // requests the next one.
    if (result == BossTrial::JustKilled) {
        ++stats.bossesKilled;
        return;
    }
    if (result != BossTrial::JustFailed) return;
    ++stats.bossesFailed;
    GameRequests::Of(game()).warning.Raise("패 배");
    if (auto* epi = Mng_Episode::Instance())
        epi->RequestEpisode({{EpisodeType::Story, 1, [this] { ShowPopupAfterFailure(); }}});
    else
        ShowPopupAfterFailure();
}

// Twice the entry fee, but at least 10: an entry fee of 3 gives 6 and is raised to 10, one of 8
// gives 16.
int DungeonWave::CalcRetrialFee() const {
    return std::max(2 * WaveDB::GetDungeonEntryFee(Director().CurDungeon()), kMinRetrialFee);
}

void DungeonWave::ShowPopupAfterFailure() {
    auto* wallet = UserProperty::Instance();
    const int fee = CalcRetrialFee();
    auto& board = GameRequests::Of(game()).twoButtonBoard;
    if (!wallet || wallet->NumJewel() < fee) {
        // Without the jewels the retry button stays dark; the other one leads home.
        if (!board.Raise(kRetryQuestion, nullptr, &DungeonWave::LeaveForField)) LeaveForField();
        return;
    }
    // Remembers what the popup is about. If it was raised for wave 4 and the count is 5 when the
    // button is pressed, the records differ and no retry is sold.
    _retrialCondtion = WaveRecord{Director().CurDungeon(), _curWaveCount};
    // A false result is taken to mean that no popup came up, so the player goes home instead of
    // being left with nothing to choose.
    if (!board.Raise(RetryQuestionForJewels(fee), [this] { RetryWithJewel(); },
                     &DungeonWave::LeaveForField))
        LeaveForField();
}

bool DungeonWave::CheckRetrialCondtion() const {
    return _retrialCondtion == WaveRecord{Director().CurDungeon(), _curWaveCount};
}

void DungeonWave::RetryWithJewel() {
    // A popup left over from another wave or place never restarts a wave the player has left.
    auto* wallet = UserProperty::Instance();
    // Compare first, then clear: the other way round the record would already be blank and no
    // longer match the wave.
    const bool current = CheckRetrialCondtion();
    _retrialCondtion = {};  // one popup, one retry
    // Paying stands last in the chain, so jewels are taken only once every other condition holds.
    // The fee is worked out again, from the dungeon just found to be the same.
    if (current && Mng_Wave::IsInRealDungeon(Director().CurDungeon()) && wallet &&
        wallet->TrySpendJewel(CalcRetrialFee())) {
        ++game().Singleton<CombatStats>().dungeonRetries;
        RequestEnemy(_curWaveCount);
        return;
    }
    LeaveForField();
}

void DungeonWave::OnClearAllWaves() {
    auto& story = game().Singleton<StoryKeeper>();
    const DungeonName dungeon = Director().CurDungeon();
    // The mark is set on the first clear only, so the ending of Dungeon_Dark is requested once;
    // later clears go straight to the field.
    if (!story.IsFullWaveCleared(dungeon)) {
        story.MarkIsFullWaveCleared(dungeon);
        if (dungeon == DungeonName::Dungeon_Dark) {
            if (auto* epi = Mng_Episode::Instance()) {
                std::vector<EpisodeNote> ending;
                // Six notes, 0 to 5, go in as one request and only the last carries the way home.
                // The return below keeps the player from leaving before the ending has been read.
                for (int sub = 0; sub <= 5; ++sub)
                    ending.push_back({EpisodeType::Ending, sub, sub == 5 ? std::function<void()>(&DungeonWave::LeaveForField) : nullptr});
                epi->RequestEpisode(std::move(ending));
                return;
            }
        }
    }
    LeaveForField();
}

void DungeonWave::StopRoutines() {
    Trace::Msg("I request stop dungeon coroutine");
    if (_coroutPrepareBossBattle) StopRoutine(_coroutPrepareBossBattle);
}

}  // namespace ew
