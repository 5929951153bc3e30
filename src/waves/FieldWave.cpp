/*
 * Drives the open field: each reported death leads either to another monster of the same wave or,
 * once the quota is met, to the wave's boss. Monsters and bosses come in through separate routines
 * that wait for the field to empty, and a newer request replaces a waiting one of its kind. The
 * boss trial kept by the wave director decides which step is next, so it must be set before an
 * enemy is requested. The kill count lives in its own controller, and the choice of collectable
 * dragons in the helper, whose progress is loaded and saved here.
 */
#include "waves/FieldWave.h"

#include <fmt/format.h>

#include "combat/CombatStats.h"
#include "combat/EachEnemyControl.h"
#include "combat/EnemyHealth.h"
#include "combat/Root_CharSkin.h"
#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "core/Sound.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/WaveDB.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"
#include "scenery/Controller_BG.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "story/TextEmitter.h"
#include "waves/Controller_Healthbar.h"
#include "waves/Controller_KillCount.h"
#include "waves/Mng_Wave.h"

namespace ew {

FieldWave* FieldWave::Instance() { return InstanceOf<FieldWave>(); }

namespace {
Mng_Wave& Director() { return *Mng_Wave::Instance(); }
// With no counter the result is 0, so a wave with a quota above 0 never reaches its boss.
int Kills() {
    auto* kc = Controller_KillCount::Instance();
    return kc ? kc->EnemyKilled() : 0;
}
// With no tutorial manager every goal counts as completed, and the game goes on without
// instructions.
bool TutDone(Tut_Goal g) {
    auto* t = Mng_Tutorial::Instance();
    return !t || t->IsTutCompleted(g);
}
}  // namespace

void FieldWave::Awake() {
    // The hint takes less than 100 bytes in UTF-8, so writing it again in place needs no new
    // memory.
    _hintText.reserve(128);
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
    auto* mng = Mng_Game::Instance();
    if (mng && mng->ContainerLoaded()) {
        const auto& saved = mng->ContainerLoaded()->savedHelperCollectable;
        // The pair is the helper's last index and last wave, in the order OnNotify writes them.
        // Any other size is ignored and the helper keeps its starting values.
        if (saved && saved->size() == 2) {
            Trace::Msg("I will load savedHelperFieldCollectable.");
            _myHelper_FC.InitFromSavedData({(*saved)[0], (*saved)[1]});
        }
    }
}

void FieldWave::SetCurWaveCount(int v) {
    // The count starts at 1, so a first request for wave 1 sends no notification.
    if (v == _curWaveCount) return;
    _curWaveCount = v;
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::WaveCountChange);
    Trace::Msg("cur wave count changed : {}", v);
}

void FieldWave::RequestEnemy(int wave) {
    Mng_Wave& dir = Director();
    // A tutorial enemy still waiting to appear must not join the wave.
    if (_corout_tutorial) StopRoutine(_corout_tutorial);
    dir.RemoveAllEnemy(false);
    SetCurWaveCount(wave);
    // The trial left by the last battle decides how the wave goes on. After a kill the count
    // restarts at 0 and a boss can be called again. After a loss the kills are kept, but the trial
    // becomes Failed_So_GrindingMore, which stops OnEnemyNormalDie from calling the boss by
    // itself.
    switch (dir.CurBossTrial()) {
        case BossTrial::NotMetYet: {
            int hinted = 0;
            // The hint appears with exactly one kill counted, from wave 3 on, and only for an even
            // target. If the last dragon came at wave 5 and the next has offset 3, the target is 8
            // and the hint shows; from wave 4 it would be 7 and nothing is said.
            if (Kills() == 1 && wave >= 3 && _myHelper_FC.TryGetWaveNumForNextFCForTextEmitter(wave, hinted) &&
                hinted % 2 == 0)
                if (auto* te = TextEmitter::Instance()) {
                    _hintText.clear();
                    fmt::format_to(std::back_inserter(_hintText),
                                   "다음 드래곤 등장은 {0}스테이지 입니다. 몬스터 군단을 물리치세요!", hinted);
                    te->ReserveDisplayMsg(_hintText);
                }
            break;
        }
        case BossTrial::JustKilled:
            dir.SetCurBossTrial(BossTrial::NotMetYet);
            if (auto* kc = Controller_KillCount::Instance()) kc->ResetCounter();
            // Only noted here; the wallpaper changes when the wave's first monster really appears,
            // in CreateNormalEnemy.
            isNewRandomBGRequired = CheckBGChangeCondition(wave);
            break;
        case BossTrial::JustFailed:
            dir.SetCurBossTrial(BossTrial::Failed_So_GrindingMore);
            break;
        case BossTrial::Failed_So_GrindingMore: break;
        default: Trace::Warning("You have wrong bossTrial!"); break;
    }
    if (!TutDone(Tut_Goal::ClearFirstWave))
        if (auto* tut = Mng_Tutorial::Instance()) tut->AddInstructionForFirstWave();
    // A second request during the delay replaces the first, otherwise two monsters would arrive
    // for one place.
    if (_corout_delayB4NewEnemy) StopRoutine(_corout_delayB4NewEnemy);
    _corout_delayB4NewEnemy = StartRoutine(DelayB4NewEnemy(wave));
}

Routine FieldWave::DelayB4NewEnemy(int wave) {
    co_await WaitSeconds(_dalayFor300ms);
    // Removed enemies may still be on the field after the 0.3 seconds, so the routine waits for
    // the last one and then five frames more.
    co_await WaitUntil([] { return !Director().AnyEnemyLeft(); });
    co_await WaitFrames(5);
    if (wave == 2 && Kills() == 2)
        if (auto* te = TextEmitter::Instance()) te->DisplayOnFixedLoc("다가오는 스켈레톤 군단을 처치하세요!");
    const UnitInfo* unit = DBLocator::S_waveDB().GetUnitInfo(DungeonName::Field, wave);
    // Cleared before the monster is created, so a request that follows from its arrival does not
    // try to stop this routine while it is running.
    _corout_delayB4NewEnemy.Reset();
    if (unit) CreateNormalEnemy(unit->TheSkinName());
    else Trace::Warning("no monster for field wave {}", wave);
}

void FieldWave::CreateNormalEnemy(CharSkinName skin) {
    // Every normal monster passes through here, so the flag is used up at once and the wallpaper
    // changes a single time per request.
    if (isNewRandomBGRequired) {
        isNewRandomBGRequired = false;
        if (auto* bg = Controller_BG::Instance()) bg->ChangeWallpaperByFieldEnemy(skin);
    }
    // Only the skin comes from the wave table; a normal monster's record is taken from the unit
    // table, while the wave's own boss is built from the wave table's record.
    const UnitInfo* info = DBLocator::S_unitDB().GetEnemyDBSlot(skin);
    if (!info) {
        Trace::Warning("no monster record for {}", ToString(skin));
        return;
    }
    auto& enemy = EachEnemyControl::Spawn(game(), UnitType::Mob_Normal, CharSkinName::Slime, &Director().EnemyRoot());
    Director().SetCurEnemy(&enemy);
    enemy.InitEnemy(*info, false);
    sound::PlayMainMusic(game());
}

// Every fifth wave gets a new background, and so does a wave whose field monster is one of the
// four elementals: wave 10 does in any case, wave 11 only with such a monster.
bool FieldWave::CheckBGChangeCondition(int wave) {
    if (wave % 5 == 0) return true;
    CharSkinName m = DBLocator::S_waveDB().GetFieldMonster(wave);
    return m == CharSkinName::Elemental_Fire || m == CharSkinName::Elemental_Ice || m == CharSkinName::Elemental_Light ||
           m == CharSkinName::Elemental_Water;
}

void FieldWave::OnEnemyDieOrLeave(BossTrial result) {
    // Any result other than JustKilled and JustFailed is handled as the death of a normal monster.
    if (result == BossTrial::JustKilled || result == BossTrial::JustFailed) OnEnemyBossDieOrLeave(result);
    else OnEnemyNormalDie();
}

void FieldWave::OnEnemyNormalDie() {
    Mng_Wave& dir = Director();
    const int wave = _curWaveCount;
    // The kill must already be counted when this runs, since nothing here adds to it. With a quota
    // of 10, nine kills bring another monster and the tenth brings the boss, provided the trial is
    // NotMetYet. After a lost boss it is not, so monsters keep coming however high the count.
    if (Kills() < DBLocator::S_waveDB().NumOfEnemyPerFieldWave(wave) || dir.CurBossTrial() != BossTrial::NotMetYet) {
        RequestEnemy(wave);
        return;
    }
    const UnitInfo* unit = nullptr;
    // Asking the helper also moves its progress on, so it is asked once for each boss and not
    // merely to look. No answer means the wave's own boss.
    if (auto fc = _myHelper_FC.GetNextFieldCollectable(wave)) {
        Trace::Msg("I will call collectable boss.");
        dir.SetCurBossTrial(BossTrial::Inc_Special);
        unit = DBLocator::S_unitDB().GetDragonDBSlot(*fc);
    } else {
        Trace::Msg("I will call normal boss.");
        dir.SetCurBossTrial(BossTrial::Inc_Normal);
        unit = DBLocator::S_waveDB().GetUnitInfo(DungeonName::Field, wave);
    }
    RequestEnemy(wave, BossSetting(unit));
}

void FieldWave::RequestEnemy(int wave, const BossSetting& setting) {
    _curBossSetting = setting;
    Director().RemoveAllEnemy(false);
    SetCurWaveCount(wave);
    BossTrial t = Director().CurBossTrial();
    // The boss needs both a trial set to one of the two incoming states and a unit record.
    // Otherwise a normal monster is sent, so the field does not stay empty.
    if ((t == BossTrial::Inc_Normal || t == BossTrial::Inc_Special) && setting.theUnitInfo) {
        RequestBossBattle();
    } else {
        Trace::Warning("You have wrong bossTrial!");
        if (_corout_delayB4NewEnemy) StopRoutine(_corout_delayB4NewEnemy);
        _corout_delayB4NewEnemy = StartRoutine(DelayB4NewEnemy(wave));
    }
}

void FieldWave::RequestBossBattle() {
    if (auto* tut = Mng_Tutorial::Instance(); tut && !tut->IsTutCompleted(Tut_Goal::ClearFirstWave))
        tut->MarkTutCompletion(Tut_Goal::ClearFirstWave);
    // The first waves' instructions are done with once their boss comes.
    if (_curWaveCount == 1 || _curWaveCount == 2)
        if (auto* te = TextEmitter::Instance()) te->Dismiss();
    Director().RemoveAllEnemy(false);
    // The record is used without a check because RequestEnemy comes here only with one present.
    if (auto* bg = Controller_BG::Instance()) bg->AddBossWarningBG(_curBossSetting.theUnitInfo->TheSkinGrade());
    if (_corout_prepareBossBattle) StopRoutine(_corout_prepareBossBattle);
    _corout_prepareBossBattle = StartRoutine(PrepareBossBattle());
}

// Clear the field, bring the boss in, give the player a moment, then fight.
Routine FieldWave::PrepareBossBattle() {
    co_await WaitUntil([] { return !Director().AnyEnemyLeft(); }, EveryNthFrame{2});
    co_await WaitFrames(4);
    const UnitInfo* unit = _curBossSetting.theUnitInfo;
    // The grade sets the unit type, and OnEnemyBossDieOrLeave later reads that type to choose
    // whether a loss gets its episode.
    const bool dragon = unit->TheSkinGrade() != CollectableSkinGrade::NotCollectableSkin;
    auto& boss = EachEnemyControl::Spawn(game(), dragon ? UnitType::Mob_Boss_Collectable : UnitType::Mob_Boss_Normal,
                                         CharSkinName::Slime, &Director().EnemyRoot());
    boss.InitEnemy(*unit, false);
    Director().SetCurEnemy(&boss);
    // The boss can disappear during the wait below, so it is held through a Ref instead of the
    // plain reference.
    Ref<EachEnemyControl> bossRef(&boss);
    co_await WaitSeconds(_delayFor1500ms);
    _corout_prepareBossBattle.Reset();
    if (auto* bg = Controller_BG::Instance()) bg->RemoveBossWarningBG();
    // The cases exclude one another: a first boss that happens to be Dra_Basic_Child gets the
    // tutorial episode alone. With no episode manager the goal is handled at once, so the tutorial
    // does not hang.
    if (auto* tut = Mng_Tutorial::Instance(); tut && !tut->IsTutCompleted(Tut_Goal::MeetFirstBoss)) {
        // The first boss is met once the reader has heard the princess about it.
        auto met = [] {
            if (auto* t = Mng_Tutorial::Instance()) t->OnTryingFirstBoss();
        };
        if (auto* epi = Mng_Episode::Instance()) epi->RequestEpisode({{EpisodeType::Tutorial, 0, met}});
        else met();
    } else if (unit->TheSkinName() == CharSkinName::Dra_Basic_Child) {
        // The pointer from the first condition is still in scope here and may be null, since that
        // condition also fails without a tutorial manager.
        if (tut) tut->MarkTutCompletion(Tut_Goal::MeetChild);
        if (auto* epi = Mng_Episode::Instance()) epi->RequestEpisode({{EpisodeType::MeetCollectable, 2, nullptr}});
    } else if (unit->TheSkinName() == CharSkinName::Dra_Job_Scientist) {
        if (auto* epi = Mng_Episode::Instance()) epi->RequestEpisode({{EpisodeType::MeetCollectable, 84, nullptr}});
    }
    // The warning, the tutorial goal and the episodes above come with the boss's
    // arrival even when it has gone meanwhile; the battle needs the boss itself.
    co_await BindTo(bossRef);
    // Used without a null check from here on, which rests on the wait above letting the routine
    // continue only while the boss exists.
    EachEnemyControl* b = bossRef.Get();
    // Start of the battle: the bar with its clock, the saved health, then the fight.
    if (auto* ctrl = Controller_Healthbar::Instance(); ctrl && b->curInstantiatedSkin && b->curInstantiatedSkin->tf_HealthBar)
        b->enemyHealth->AttachBar(
            ctrl->LoadWithTimer(_curBossSetting, b->gameObject(), b->curInstantiatedSkin->tf_HealthBar->WorldPosition()));
    b->enemyHealth->SetInitialHealthValue(_curBossSetting.healthLeft);
    Mng_Wave& dir = Director();
    // Set last, so the trial reports combat only after the bar and the health are in place.
    // Inc_Special becomes InCombat_Special, anything else InCombat_Normal.
    dir.SetCurBossTrial(dir.CurBossTrial() == BossTrial::Inc_Special ? BossTrial::InCombat_Special
                                                                     : BossTrial::InCombat_Normal);
}

void FieldWave::OnEnemyBossDieOrLeave(BossTrial result) {
    Mng_Wave& dir = Director();
    auto* cur = dir.CurEachEnemyControl();
    // A missing enemy gives UnknownYet, which is treated as not collectable, so the loss is shown
    // without the story episode.
    const UnitType type = cur ? cur->theUnitType : UnitType::UnknownYet;
    dir.SetCurBossTrial(result);
    auto& stats = game().Singleton<CombatStats>();
    // The kill count is not reset here. JustKilled stays in the trial until the next RequestEnemy
    // finds it, clears the count and sets NotMetYet.
    if (result == BossTrial::JustKilled) {
        ++stats.bossesKilled;
        return;
    }
    ++stats.bossesFailed;
    GameRequests::Instance().warning.Raise("패 배");
    if (_curWaveCount == 1)
        if (auto* te = TextEmitter::Instance()) te->DisplayOnFixedLoc("오른쪽 보스전투 버튼을 눌러서 언제라도 재도전 하세요!", 5);
    if (type == UnitType::Mob_Boss_Collectable)
        if (auto* epi = Mng_Episode::Instance()) epi->RequestEpisode({{EpisodeType::Story, 2, nullptr}});
    // The same wave goes on: the trial is JustFailed at this point, and RequestEnemy turns it into
    // Failed_So_GrindingMore.
    RequestEnemy(_curWaveCount);
}

void FieldWave::RequestTutorialEnemy() {
    if (_corout_tutorial) StopRoutine(_corout_tutorial);
    _corout_tutorial = StartRoutine(TutorialEnemy());
}

Routine FieldWave::TutorialEnemy() {
    // The tutorial enemy also waits for an empty field, and RequestEnemy stops this routine if a
    // wave begins first.
    co_await WaitUntil([] { return !Director().AnyEnemyLeft(); });
    co_await WaitFrames(2);
    auto& e = EachEnemyControl::Spawn(game(), UnitType::Mob_Tutorial, CharSkinName::Slime, &Director().EnemyRoot());
    Director().SetCurEnemy(&e);
    e.InitTutEnemy();
    _corout_tutorial.Reset();
}

void FieldWave::StopRoutines() {
    Trace::Msg("I request stop field coroutine");
    if (_corout_delayB4NewEnemy) StopRoutine(_corout_delayB4NewEnemy);
    if (_corout_prepareBossBattle) StopRoutine(_corout_prepareBossBattle);
}

void FieldWave::OnNotify(Container_SaveData& r, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    auto pair = _myHelper_FC.CreateSaveData();
    // Exactly two values are written, because Awake accepts no other size.
    r.savedHelperCollectable = std::vector<std::int32_t>{pair[0], pair[1]};
}

}  // namespace ew
