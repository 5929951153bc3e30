#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/CombatStats.h"
#include "economy/UserProperty.h"
#include "game/HeadlessSession.h"
#include "platform/Trace.h"
#include "ui/DungeonLoader.h"
#include "ui/TextOnlyPopupSelector.h"
#include "waves/Controller_Healthbar.h"
#include "waves/DungeonWave.h"
#include "waves/Mng_Wave.h"
#include "waves/Timer.h"

namespace ew {
namespace {

// The simulated player with dungeons on, from a new game at a GrowBody level
// that decides what it can beat.
HeadlessSession::Options DungeonPlayer(int growBody, bool autoUpgrade) {
    HeadlessSession::Options o;
    o.player.tapsPerSecond = 5;
    o.player.autoUpgrade = autoUpgrade;
    o.player.enterDungeons = true;
    o.player.readerSeconds = 0.2;
    o.overrides.levels = {{SkillName::GrowBody, growBody}};
    return o;
}

// Plays in steps of ten seconds until `done` or the limit; true when done.
template <typename F>
bool PlayUntil(HeadlessSession& session, F done, double limitSeconds) {
    for (double t = 0; t < limitSeconds && !done(session.Summarize()); t += 10) session.Play(10);
    return done(session.Summarize());
}

bool Cleared(const HeadlessSession::Summary& s, const std::string& dungeon) {
    return std::find(s.dungeonsCleared.begin(), s.dungeonsCleared.end(), dungeon) != s.dungeonsCleared.end();
}

// Whatever happens in a dungeon, the player ends up home with nothing left on the screen to answer.
void ExpectHomeAndFree(HeadlessSession& session) {
    ASSERT_TRUE(PlayUntil(session, [](const auto& s) { return s.place == "Field"; }, 600));
    session.Play(30);
    const auto s = session.Summarize();
    EXPECT_EQ(s.place, "Field");
    EXPECT_EQ(s.dungeon, s.place);
    EXPECT_EQ(TextOnlyPopupSelector::Instance()->TopmostUpBoard(), nullptr);
    EXPECT_FALSE(DungeonLoader::Instance()->IsShown());
}

class DungeonPlayerTest : public ::testing::Test {
protected:
    DungeonPlayerTest() { SetLogSink([](LogLevel, std::string_view, std::string_view) {}); }
    ~DungeonPlayerTest() override { ResetLogSink(); }
};

TEST_F(DungeonPlayerTest, AStrongPlayerClearsTheFirstDungeonAndComesHome) {
    HeadlessSession session(DungeonPlayer(160, true));
    ASSERT_TRUE(PlayUntil(session, [](const auto& s) { return Cleared(s, "Dungeon_Ancient"); }, 3 * 3600));
    ExpectHomeAndFree(session);
    const auto s = session.Summarize();
    EXPECT_GE(s.dungeonsEntered, 1);
    EXPECT_EQ(s.dungeonsCleared.front(), "Dungeon_Ancient");
}

// Too weak for the last boss and not growing (no upgrades): it loses, says no
// to the retry its damage does not justify, and does not go straight back in.
TEST_F(DungeonPlayerTest, APlayerThatLosesAnswersTheQuestionAndWaitsToGrowBeforeTheNextTry) {
    HeadlessSession session(DungeonPlayer(80, false));
    ASSERT_TRUE(PlayUntil(session, [](const auto& s) { return s.dungeonsEntered >= 1; }, 1800));
    const auto before = session.Summarize();
    ExpectHomeAndFree(session);
    const auto home = session.Summarize();
    EXPECT_GT(home.bossesFailed, before.bossesFailed);
    EXPECT_EQ(home.dungeonRetries, 0);
    EXPECT_TRUE(home.dungeonsCleared.empty());
    session.Play(300);
    EXPECT_EQ(session.Summarize().dungeonsEntered, home.dungeonsEntered);
}

// Strong enough for every boss of the first dungeon, the player loses one to a
// clock the test cuts short, and pays for the retry its damage justifies.
TEST_F(DungeonPlayerTest, APlayerStrongEnoughForTheLostWaveRetriesForRubies) {
    HeadlessSession::Options o = DungeonPlayer(300, true);
    o.player.useItems = true;
    HeadlessSession session(std::move(o));
    ASSERT_TRUE(PlayUntil(session, [](const auto& s) { return s.dungeonsEntered >= 1; }, 3600));
    auto fighting = [] {
        auto* w = Mng_Wave::Instance();
        return w && IsRealDungeon(w->CurDungeon()) && w->CurBossTrial() == BossTrial::InCombat_Special;
    };
    for (int i = 0; i < 40 * 60 && !fighting(); ++i) session.StepFrame();
    ASSERT_TRUE(fighting());
    const int wave = DungeonWave::Instance()->CurWaveCount();
    UserProperty::Instance()->SetNumJewel(100);
    Controller_Healthbar::Instance()->MyTimer().CutTimeLeft();
    const auto& stats = session.game().Singleton<CombatStats>();
    for (int i = 0; i < 40 * 300 && stats.dungeonRetries == 0; ++i) session.StepFrame();
    ASSERT_EQ(stats.dungeonRetries, 1);
    EXPECT_EQ(session.Summarize().jewels, 100 - DungeonWave::Instance()->CalcRetrialFee());
    // The same wave again.
    EXPECT_EQ(DungeonWave::Instance()->CurWaveCount(), wave);
    EXPECT_EQ(Mng_Wave::Instance()->CurBossTrial(), BossTrial::Inc_Special);
}

}  // namespace
}  // namespace ew
