#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/EachEnemyControl.h"
#include "combat/EnemyHealth.h"
#include "combat/FloatingText.h"
#include "combat/HeroHandler.h"
#include "combat/Mng_MsgBox.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Player.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "data/UnitInfo.h"
#include "economy/UserProperty.h"
#include "game/HeadlessSession.h"
#include "persistence/Loader.h"
#include "platform/HealthBarView.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "story/TextEmitter.h"
#include "waves/Controller_Healthbar.h"
#include "waves/Controller_KillCount.h"
#include "waves/FieldWave.h"
#include "waves/Helper_FieldCollectable.h"
#include "waves/Mng_Wave.h"
#include "waves/Timer.h"

namespace ew {
namespace {

struct TrialLog : IObserver<> {
    std::vector<BossTrial> seen;
    void OnNotify(ObservableState) override { seen.push_back(Mng_Wave::Instance()->CurBossTrial()); }
};

class FieldFlow : public ::testing::Test {
protected:
    FieldFlow() {
        SetLogSink([](LogLevel, std::string_view, std::string_view) {});
        HeadlessSession::Options o;
        o.player.tapsPerSecond = 5;
        o.player.bossRecallDelay = 1e9;  // the test calls the boss itself
        o.player.readerSeconds = 0.2;   // a quick reader: the flows are the point here
        session = std::make_unique<HeadlessSession>(std::move(o));
        session->Play(1);
        EXPECT_TRUE(session->PlayThroughEpisodes());
        // Past the tutorial's slimes, still at level 1.
        Mng_Tutorial::Instance()->OnBeingLevelTwo();
        EXPECT_TRUE(session->PlayThroughEpisodes());  // level two's own episode
        ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(&trials, {ObservableState::BossTrialChange});
    }
    ~FieldFlow() override { ResetLogSink(); }

    Mng_Wave& wave() { return *Mng_Wave::Instance(); }
    // Plays until `done` or the time runs out; true when done.
    template <typename F>
    bool PlayUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 40) && !done(); ++i) session->StepFrame();
        return done();
    }
    CharSkinName BossSkin() {
        auto* e = wave().CurEachEnemyControl();
        return e && e->R_UnitInfo ? e->R_UnitInfo->TheSkinName() : CharSkinName::Unknown;
    }
    void SetGrowBody(int level) { Player::Instance()->m_skillController().UpdateSkillLvl_N_Sync(SkillName::GrowBody, level); }

    std::unique_ptr<HeadlessSession> session;
    TrialLog trials;
};

TEST_F(FieldFlow, FirstWavesLoseAndRecallABossThenMeetTheChildDragon) {
    // A level-1 dragon clears wave 1's quota (431 hit points a slime) but loses the boss to the clock.
    ASSERT_TRUE(PlayUntil([&] { return wave().CurBossTrial() == BossTrial::InCombat_Normal; }, 2000));
    EXPECT_EQ(BossSkin(), CharSkinName::Slime);  // wave 1's boss is its monster
    EXPECT_EQ(FieldWave::Instance()->CurWaveCount(), 1);
    EXPECT_TRUE(Controller_Healthbar::Instance()->MyTimer().IsCounting());
    ASSERT_TRUE(PlayUntil([&] { return wave().CurBossTrial() == BossTrial::Failed_So_GrindingMore; }, 25));
    EXPECT_NE(std::find(trials.seen.begin(), trials.seen.end(), BossTrial::JustFailed), trials.seen.end());
    // The ticker points at the boss-call button for five seconds.
    auto* ticker = TextEmitter::Instance();
    ASSERT_NE(ticker, nullptr);
    EXPECT_TRUE(ticker->IsBoardShown());
    EXPECT_EQ(ticker->CurText(), "오른쪽 보스전투 버튼을 눌러서 언제라도 재도전 하세요!");
    // Grinding: monsters of the same wave keep coming, no boss.
    PlayUntil([] { return false; }, 10);
    EXPECT_FALSE(ticker->IsBoardShown());
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::Failed_So_GrindingMore);
    EXPECT_EQ(FieldWave::Instance()->CurWaveCount(), 1);

    // Stronger now, the player calls the boss again and wins; the reward takes the field on.
    SetGrowBody(40);
    wave().RequestSpawnForBtnBossCall();
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::Inc_Normal);
    ASSERT_TRUE(PlayUntil([&] { return wave().CurBossTrial() == BossTrial::JustKilled; }, 30));
    ASSERT_TRUE(PlayUntil([&] { return FieldWave::Instance()->CurWaveCount() == 2; }, 10));
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::NotMetYet);
    EXPECT_EQ(Controller_KillCount::Instance()->EnemyKilled(), 0);
    // Two kills into wave 2 the skeletons are announced, until their boss comes.
    // (The tutorial's word on the first boss's jewels comes first, for 3 s.)
    ASSERT_TRUE(PlayUntil([&] { return ticker->IsBoardShown() && ticker->CurText() == "다가오는 스켈레톤 군단을 처치하세요!"; }, 60));
    EXPECT_FALSE(ticker->IsUnderLoop());

    // Wave 2's boss is the first collectable dragon; beating it hands over its soul piece.
    ASSERT_TRUE(PlayUntil([&] { return wave().CurBossTrial() == BossTrial::InCombat_Special; }, 300));
    EXPECT_EQ(BossSkin(), CharSkinName::Dra_Basic_Child);
    EXPECT_FALSE(ticker->IsBoardShown());
    ASSERT_TRUE(PlayUntil([&] { return FieldWave::Instance()->CurWaveCount() == 3; }, 60));
    EXPECT_TRUE(ticker->IsUnderLoop());
    EXPECT_EQ(UserProperty::Instance()->GetDraSoulPieceCount(CharSkinName::Dra_Basic_Child), 1);
    EXPECT_TRUE(Mng_Tutorial::Instance()->IsTutCompleted(Tut_Goal::MeetChild));
}

TEST(TutorialOpening, WeakSlimesUntilTheDragonGrowsThenTheFirstWave) {
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    HeadlessSession::Options o;
    o.player.tapsPerSecond = 5;
    HeadlessSession session(std::move(o));
    session.Play(1);
    ASSERT_TRUE(session.PlayThroughEpisodes());
    session.Play(30);
    auto* tut = Mng_Tutorial::Instance();
    ASSERT_NE(tut, nullptr);
    EXPECT_TRUE(tut->IsTutCompleted(Tut_Goal::KillFirstEnemy));
    EXPECT_FALSE(tut->IsTutCompleted(Tut_Goal::BeLevelTwo));
    EXPECT_GE(UserProperty::Instance()->NumCoin(), 2);  // one coin a tutorial slime
    auto* e = Mng_Wave::Instance()->CurEachEnemyControl();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->theUnitType, UnitType::Mob_Tutorial);

    auto& skills = Player::Instance()->m_skillController();
    skills.UpdateSkillLvl_N_Sync(SkillName::GrowBody, 2);
    ObserverLocator::Instance().GrowBodyLvlMonitor().NotifyObserver(2, ObservableState::GrowBodyLevelUp);
    tut->OnBeingLevelTwo();  // as the upgrade button tells it
    EXPECT_TRUE(tut->IsTutCompleted(Tut_Goal::BeLevelTwo));
    session.Play(3);
    e = Mng_Wave::Instance()->CurEachEnemyControl();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->theUnitType, UnitType::Mob_Normal);
    EXPECT_EQ(FieldWave::Instance()->CurWaveCount(), 1);
    // Slimes killed from now on count towards the wave, and no tutorial slime comes back.
    session.Play(60);
    EXPECT_GE(FieldWave::Instance()->CurWaveCount(), 1);
    e = Mng_Wave::Instance()->CurEachEnemyControl();
    if (e) {
        EXPECT_NE(e->theUnitType, UnitType::Mob_Tutorial);
    }
    ResetLogSink();
}

TEST_F(FieldFlow, BossClockFailsOnTheFrameAfterACutAndHeroTimeIsTheLastFiveSeconds) {
    SetGrowBody(1);
    wave().RequestSpawnForBtnBossCall();
    // The first boss brings the princess's talk, which the reader reads before the fight.
    ASSERT_TRUE(PlayUntil([&] { return wave().CurBossTrial() == BossTrial::InCombat_Normal; }, 20));
    Timer& timer = Controller_Healthbar::Instance()->MyTimer();
    EXPECT_FLOAT_EQ(timer.BarFill(), 1.0f);
    PlayUntil([&] { return timer.CurTimeLeft <= 5.1f; }, 20);
    EXPECT_FALSE(HeroHandler::Instance()->IsHeroTime());
    PlayUntil([&] { return timer.CurTimeLeft <= 4.9f; }, 1);
    EXPECT_TRUE(HeroHandler::Instance()->IsHeroTime());
    timer.CutTimeLeft();  // the player gives up: 0.1 s left, gone within five frames of 1/40 s
    for (int i = 0; i < 5; ++i) session->StepFrame();
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::Failed_So_GrindingMore);
    EXPECT_FALSE(HeroHandler::Instance()->IsHeroTime());
}

// A boss fight with hits, criticals and damage over time coming faster than
// the numbers fade: the boss's bar and clock stay clear of its numbers, and
// only a few of them show at a time.
TEST_F(FieldFlow, ABusyBossFightKeepsItsNumbersOffTheHealthBar) {
    SetGrowBody(1);
    StatMonitor& worn = Player::Instance()->m_socketStatMonitor;
    worn.isDOTAppliable = true;
    worn.criRate = 40;
    worn.criDmgMin = worn.criDmgMax = 200;
    wave().RequestSpawnForBtnBossCall();
    ASSERT_TRUE(PlayUntil([&] { return wave().CurBossTrial() == BossTrial::InCombat_Normal; }, 20));
    EnemyHealth* boss = wave().CurEachEnemyControl()->enemyHealth;
    const Mng_MsgBox& msg = *Mng_MsgBox::Instance();
    int most = 0, frames = 0;
    bool critical = false, dot = false;
    for (; frames < 15 * 40 && wave().CurBossTrial() == BossTrial::InCombat_Normal; ++frames) {
        session->StepFrame();
        const HealthBarView* bar = boss->Bar();
        if (!bar) break;
        const float barBottom = bar->gameObject().WorldPosition().y - bar->ReachBelow();
        int shown = 0;
        for (const FloatingText* t : msg.Pool()) {
            if (!t->gameObject().ActiveSelf() || t->StackTarget() != boss) continue;
            ++shown;
            critical |= t->style == WorldText::Style::Critical;
            dot |= t->style == WorldText::Style::DoT;
            EXPECT_LT(t->gameObject().WorldPosition().y + WorldText::Height(t->style) / 2, barBottom)
                << "frame " << frames << ": " << t->text;
        }
        most = std::max(most, shown);
    }
    EXPECT_GT(frames, 5 * 40);
    EXPECT_EQ(most, Mng_MsgBox::kMaxPerTarget);  // busy enough to fill the stack
    EXPECT_TRUE(critical);
    EXPECT_TRUE(dot);
}

TEST_F(FieldFlow, ABossGoneDuringItsArrivalStillMeetsTheTutorialButNeverFights) {
    wave().RequestSpawnForBtnBossCall();
    ASSERT_TRUE(PlayUntil(
        [&] {
            auto* e = wave().CurEachEnemyControl();
            return e && e->theUnitType == UnitType::Mob_Boss_Normal;
        },
        5));
    ASSERT_FALSE(Mng_Tutorial::Instance()->IsTutCompleted(Tut_Goal::MeetFirstBoss));
    wave().RemoveAllEnemy(false);  // inside the pause before the fight
    // The boss's arrival still brings the princess's talk; the goal is met once it is read.
    PlayUntil([] { return false; }, 2);
    EXPECT_EQ(Mng_Episode::Instance()->CurEpiType(), EpisodeType::Tutorial);
    EXPECT_TRUE(PlayUntil([] { return Mng_Tutorial::Instance()->IsTutCompleted(Tut_Goal::MeetFirstBoss); }, 10));
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::Inc_Normal);
    EXPECT_FALSE(Controller_Healthbar::Instance()->MyTimer().IsCounting());
}

TEST_F(FieldFlow, TrialSettersAndFiringRule) {
    Mng_Wave& w = wave();
    trials.seen.clear();
    w.SetCurBossTrial(w.CurBossTrial());
    EXPECT_EQ(trials.seen.size(), 1u);  // the same value still notifies
    w.SetCurBossTrial(BossTrial::Failed_So_GrindingMore);
    EXPECT_TRUE(w.IsCurBossTrialFirable());
    w.SetCurBossTrial(BossTrial::Inc_Special);
    EXPECT_FALSE(w.IsCurBossTrialFirable());
    w.SetCurDungeon(DungeonName::Arena);
    w.SetCurBossTrial(BossTrial::Failed_So_GrindingMore);
    EXPECT_FALSE(w.IsCurBossTrialFirable());
    w.SetCurBossTrial(BossTrial::InCombat_Special);
    EXPECT_TRUE(w.IsCurBossTrialFirable());
}

// A record as the director would have saved it, resumed in a fresh game.
struct ResumeCase {
    const char* what;
    std::int32_t dungeon, wave, trial, bossSkin;
    float timeLeft;
    std::int64_t healthLeft;
    BossTrial expectedTrialAfterStart;  // once the boss (if any) fights
    int expectedWave;
    CharSkinName expectedBoss;
    float expectedTime;
};

class Resume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(Resume, SavedBattleResumesAsItShould) {
    const ResumeCase& c = GetParam();
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    HeadlessSession session(HeadlessSession::Options{});
    Container_SaveData r;
    r.curSkin = 1;
    r.savedDungeonName = c.dungeon;
    r.curWaveCount = c.wave;
    r.bossTrial = c.trial;
    r.skinName_Boss = c.bossSkin;
    r.timeLeft_Boss = c.timeLeft;
    r.healthLeft_Boss = c.healthLeft;
    r.killCount = 3;
    r.skills = Container_SaveData::Grid2{{20, 2}};
    r.skinsThatIHave = Container_SaveData::Grid2{};
    ASSERT_TRUE(Mng_Game::Instance()->M_loader().AcceptContainer(r));
    for (int i = 0; i < 200 && !Mng_Wave::Instance(); ++i) session.StepFrame();
    session.Play(0.1);
    for (int i = 0; i < 200 && Mng_Wave::Instance()->CurBossTrial() != c.expectedTrialAfterStart; ++i)
        session.StepFrame();
    EXPECT_EQ(Mng_Wave::Instance()->CurBossTrial(), c.expectedTrialAfterStart) << c.what;
    EXPECT_EQ(Mng_Wave::Instance()->CurDungeon(), DungeonName::Field) << c.what;
    EXPECT_EQ(FieldWave::Instance()->CurWaveCount(), c.expectedWave) << c.what;
    if (c.expectedBoss != CharSkinName::Unknown) {
        auto* e = Mng_Wave::Instance()->CurEachEnemyControl();
        ASSERT_NE(e, nullptr) << c.what;
        EXPECT_EQ(e->R_UnitInfo->TheSkinName(), c.expectedBoss) << c.what;
        EXPECT_NEAR(Controller_Healthbar::Instance()->MyTimer().CurTimeLeft, c.expectedTime, 0.05) << c.what;
        if (c.expectedTrialAfterStart == BossTrial::InCombat_Special)
            EXPECT_LE(e->enemyHealth->CurHP(), c.healthLeft) << c.what;
        else
            EXPECT_EQ(e->enemyHealth->CurHP(), e->enemyHealth->FullHP()) << c.what;
    }
    ResetLogSink();
}

const int kField = 1, kArena = 1 << 30;
INSTANTIATE_TEST_SUITE_P(
    Cases, Resume,
    ::testing::Values(
        ResumeCase{"arena save resumes in the field", kArena, 7, 32, 9, 10, 5, BossTrial::NotMetYet, 7, CharSkinName::Unknown, 0},
        ResumeCase{"monster boss restarts fresh", kField, 4, 16, 0, 3, 5, BossTrial::InCombat_Normal, 4,
                   CharSkinName::Skeleton_Warrior, 20},
        ResumeCase{"dragon boss keeps its time and health", kField, 4, 32, 2, 12.5f, 1000, BossTrial::InCombat_Special,
                   4, CharSkinName::Dra_Basic_Child, 12.5f},
        ResumeCase{"unknown boss skin becomes the wave's monster boss", kField, 4, 32, 777, 12.5f, 1000,
                   BossTrial::InCombat_Normal, 4, CharSkinName::Skeleton_Warrior, 20},
        ResumeCase{"wave 0 resumes at wave 1", kField, 0, 1, 0, 0, 0, BossTrial::NotMetYet, 1, CharSkinName::Unknown, 0},
        ResumeCase{"a trial outside the states resumes normal monsters", kField, 6, 3, 0, 0, 0, BossTrial::NotMetYet, 6,
                   CharSkinName::Unknown, 0},
        ResumeCase{"just failed grinds on", kField, 6, 128, 0, 0, 0, BossTrial::Failed_So_GrindingMore, 6,
                   CharSkinName::Unknown, 0}));

TEST(HelperFieldCollectableTest, SequentialDragonsWaitForTheirOffset) {
    Game game;
    auto& up = game.CreateObject("up").AddComponent<UserProperty>();
    Helper_FieldCollectable h;
    EXPECT_FALSE(h.GetNextFieldCollectable(1).has_value());  // wave 1: 1 < 0 + 2
    EXPECT_EQ(h.GetNextFieldCollectable(2), CharSkinName::Dra_Basic_Child);
    EXPECT_EQ(h.GetNextFieldCollectable(3), CharSkinName::Dra_Basic_Child);  // not achieved: again
    up.AddSoulPiece(CharSkinName::Dra_Basic_Child, 1);
    int hint = 0;
    EXPECT_TRUE(h.TryGetWaveNumForNextFCForTextEmitter(4, hint));
    EXPECT_EQ(hint, 5);  // Teen: 3 + 2
    EXPECT_FALSE(h.GetNextFieldCollectable(4).has_value());
    EXPECT_EQ(h.GetNextFieldCollectable(5), CharSkinName::Dra_Basic_Teen);
    EXPECT_EQ(h.CreateSaveData(), (std::array<std::int32_t, 2>{1, 5}));
    Helper_FieldCollectable loaded;
    loaded.InitFromSavedData({99, -4});  // garbage reads as a new player
    EXPECT_EQ(loaded.CreateSaveData(), (std::array<std::int32_t, 2>{-1, 0}));
}

}  // namespace
}  // namespace ew
