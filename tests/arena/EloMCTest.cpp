/*
 * Checks the matchmaker that picks the rank of the next arena opponent: where a new player starts,
 * how results move the rank, and how the state passes through a save. Tests that need a history
 * fill a save record and load it, which sets rank, streaks and battle count in one go. Picks are
 * partly random, so ranges are checked over many draws, with the record loaded again before each
 * one because a pick becomes the new last rank.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "arena/EloMC.h"
#include "core/ObserverLocator.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {
namespace {

// The expected ranks below are worked out for this size, and the matchmaker made on first use must
// report it as well.
constexpr int kBoard = 80000;

class EloMCTest : public ::testing::Test {
protected:
    EloMCTest() {
        // The sink is shared by the whole process, so the destructor has to put the usual one back
        // for the tests that follow.
        SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    }
    ~EloMCTest() override { ResetLogSink(); }

    // A matchmaker in the state a save of these values gives.
    static Container_SaveData Record(int rank, int wins, int losses, int battles) {
        // A record with no battles has its rank ignored on load, so a test that wants its rank
        // used must pass at least one battle.
        Container_SaveData r;
        r.pvp_lastOpponentRank = rank;
        r.pvp_winningStreak = wins;
        r.pvp_losingStreak = losses;
        r.pvp_numBattle = battles;
        return r;
    }

    Game game;
};

TEST_F(EloMCTest, ANewPlayerStartsAtARankChosenByTheGrowBodyLevel) {
    struct Case {
        int level, board, expected;
    };
    // The levels come in pairs around the band edges: 300 and 301, 700 and 701, 1100 and 1101,
    // 1400 and 1401. The last two rows use small boards. Level 1401 starts at 4 % of the board,
    // 3200 of 80000; of 5894 that is 235.76, and the fraction is dropped to give 235.
    const Case cases[] = {
        {250, kBoard, 78000},  {300, kBoard, 78000},  {301, kBoard, 72000},   {700, kBoard, 48000}, {701, kBoard, 24000},
        {1000, kBoard, 16000}, {1100, kBoard, 16000}, {1101, kBoard, 8000},   {1400, kBoard, 6400},
        {1401, kBoard, 3200},  {1, 1500, 1500},       {1401, 5894, 235},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EloMC::StartingRank(c.level, c.board), c.expected) << "level " << c.level << " board " << c.board;
        EXPECT_EQ(EloMC(game, c.level, c.board).LastOpponentRank(), c.expected) << "level " << c.level;
    }
    // A board of size 0 is replaced by the default size, so level 250 starts at 78000 as in the
    // table.
    EloMC noBoard(game, 250, 0);
    EXPECT_EQ(noBoard.SizeMatchboard(), EloMC::kDefaultMatchboardSize);
    EXPECT_EQ(noBoard.LastOpponentRank(), 78000);
}

TEST_F(EloMCTest, TheNextRankMovesByBandStreakAndPlacement) {
    struct Case {
        const char* what;
        int rank, wins, losses, battles;
        int lo, hi;  // the next rank lies in [lo, hi]
    };
    // A streak of three or five moves the rank by a fixed step, so lo equals hi; one or two
    // results draw the step from a range. From 400, three wins give 400 - 50 = 350 and five give
    // 400 - 130 = 270. Placement lasts through the 15th battle and moves further: from 45000,
    // three wins give 32000 in battle 15 but 37000 in battle 16. Near the bottom the result stops
    // at the board's size.
    const Case cases[] = {
        {"top 100, a win", 90, 1, 0, 20, 1, 100},
        {"top 100, a loss", 90, 0, 1, 20, 95, 124},
        {"top 200, long win streak", 150, 5, 0, 20, 130, 130},
        {"top 200, a win", 150, 1, 0, 20, 130, 154},
        {"top 200, a loss", 150, 0, 1, 20, 145, 169},
        {"top 500, a win", 400, 1, 0, 20, 370, 404},
        {"top 500, three wins", 400, 3, 0, 20, 350, 350},
        {"top 500, five wins", 400, 5, 0, 20, 270, 270},
        {"top 500, three losses", 400, 0, 3, 20, 460, 460},
        {"top 500, five losses", 400, 0, 5, 20, 550, 550},
        {"top 500, a loss", 400, 0, 1, 20, 395, 429},
        {"top 2000, a win", 1000, 1, 0, 20, 940, 969},
        {"top 2000, three wins", 1000, 3, 0, 20, 880, 880},
        {"top 2000, five losses", 1000, 0, 5, 20, 1250, 1250},
        {"top 10000, three losses", 5000, 0, 3, 20, 5660, 5660},
        {"top 10000, a loss", 5000, 0, 1, 20, 5100, 5299},
        {"top 40000, five wins", 20000, 5, 0, 20, 15000, 15000},
        {"top 40000, a win", 20000, 1, 0, 20, 19400, 19699},
        {"bottom, two losses in placement", 45000, 0, 2, 10, 51000, 54999},
        {"bottom, two losses after placement", 45000, 0, 2, 20, 47000, 48999},
        {"bottom, three wins in the 15th battle", 45000, 3, 0, 15, 32000, 32000},
        {"bottom, three wins in the 16th battle", 45000, 3, 0, 16, 37000, 37000},
        {"bottom, five wins in placement", 45000, 5, 0, 10, 25000, 25000},
        {"bottom, a win in placement", 45000, 1, 0, 10, 35000, 38999},
        {"bottom, five losses stay on the board", 79000, 0, 5, 20, kBoard, kBoard},
        {"bottom, a loss in placement stays on the board", 79000, 0, 1, 10, kBoard, kBoard},
    };
    for (const Case& c : cases) {
        const Container_SaveData record = Record(c.rank, c.wins, c.losses, c.battles);
        EloMC elo(game, 1, kBoard);
        int lo = INT_MAX, hi = INT_MIN;
        for (int draw = 0; draw < 200; ++draw) {
            // Without loading again, each draw would start from the rank the one before it left,
            // and the 200 draws would wander away from the case's rank.
            elo.OnLoad(&record);
            const int next = elo.GetNextOpponentRank();
            EXPECT_EQ(elo.LastOpponentRank(), next) << c.what;
            lo = std::min(lo, next);
            hi = std::max(hi, next);
        }
        EXPECT_GE(lo, c.lo) << c.what;
        EXPECT_LE(hi, c.hi) << c.what;
        // With at most 41 possible ranks, 200 draws can be expected to hit both ends. A range such
        // as 35000 to 38999 is too wide for that, so there only the bounds are checked.
        if (c.hi - c.lo <= 40) {  // a narrow range is covered end to end
            EXPECT_EQ(lo, c.lo) << c.what;
            EXPECT_EQ(hi, c.hi) << c.what;
        }
    }
}

TEST_F(EloMCTest, ASimilarRankIsAFewPlacesAwayAndStaysOnTheBoard) {
    EloMC elo(game, 1, kBoard);
    const Container_SaveData middle = Record(5000, 0, 0, 3);
    for (int i = 0; i < 200; ++i) {
        elo.OnLoad(&middle);
        // The pick lies from 10 places above to 9 places below and is never the player's own rank.
        const int r = elo.GetSimilarOpponentRank();
        EXPECT_NE(r, 5000);
        EXPECT_GE(r, 4990);
        EXPECT_LE(r, 5009);
    }
    // At either end of the board part of that range falls outside it: ten places above rank 1
    // would be -9. The pick has to stay between 1 and the board's size.
    const Container_SaveData top = Record(1, 0, 0, 3), bottom = Record(kBoard, 0, 0, 3);
    for (int i = 0; i < 100; ++i) {
        elo.OnLoad(&top);
        EXPECT_GE(elo.GetSimilarOpponentRank(), 1);
        elo.OnLoad(&bottom);
        EXPECT_LE(elo.GetSimilarOpponentRank(), kBoard);
    }
}

TEST_F(EloMCTest, AStrongerFirstOpponentMovesTheRankDownByTheLevelGap) {
    constexpr int kBig = 1000000;  // starts at 40000 for level 1401: no correction reaches the bottom
    struct Case {
        int opponentAbove, expectedStep;
    };
    // The step grows with the level gap, with edges after 50, 100, 150 and 200 levels. A gap of 50
    // gives 40000 + 110000 = 150000, one of 51 gives 200000. The largest step used, 500000, ends
    // at 540000, still well short of the bottom.
    const Case cases[] = {
        {1, 110000},   {50, 110000},  {51, 160000},  {80, 160000},  {100, 160000}, {101, 220000},
        {120, 220000}, {150, 220000}, {151, 330000}, {200, 330000}, {201, 440000}, {401, 500000},
        {0, 1},        {-30, 1},  // not stronger after all: one place down
    };
    for (const Case& c : cases) {
        // A new matchmaker for each case, since a correction moves the rank and the next step
        // would be counted from there.
        EloMC elo(game, 1401, kBig);
        ASSERT_EQ(elo.LastOpponentRank(), 40000);
        EXPECT_EQ(elo.GetFixedOpponentRankForVeryFirstBattle(1401, 1401 + c.opponentAbove), 40000 + c.expectedStep)
            << c.opponentAbove << " levels above";
    }

    // GrowBody 100 against 180 on the usual board: the new player already
    // starts near the bottom, where every correction stops.
    EloMC elo(game, 100, kBoard);
    EXPECT_TRUE(elo.IsVeryFirstBattle());
    for (int fix = 1; fix <= 5; ++fix) {
        EXPECT_FALSE(elo.IsFixedEnough()) << "before correction " << fix;
        // A gap of 80 levels asks for a step of 160000, twice the whole board, so the rank stops
        // at the bottom each time. The correction counts even when the rank cannot move any
        // further.
        EXPECT_EQ(elo.GetFixedOpponentRankForVeryFirstBattle(100, 180), kBoard);
    }
    EXPECT_TRUE(elo.IsFixedEnough()) << "the sixth opponent is taken whatever its level";
    // One finished battle, even a lost one, sets the number of corrections back to 0 and ends the
    // first-battle state.
    elo.OnBattleResult(false);
    EXPECT_EQ(elo.NumFix(), 0);
    EXPECT_FALSE(elo.IsVeryFirstBattle());
}

TEST_F(EloMCTest, BattleResultsCountAndCapTheStreaks) {
    EloMC elo(game, 1, kBoard);
    const Container_SaveData longRun = Record(3000, EloMC::kMaxStreak, 0, 50);
    elo.OnLoad(&longRun);
    elo.OnBattleResult(true);
    // At the cap another win leaves the streak where it is, while the battle count still goes from
    // 50 to 51.
    EXPECT_EQ(elo.WinningStreak(), EloMC::kMaxStreak);
    EXPECT_EQ(elo.NumBattle(), 51);
    elo.OnBattleResult(false);
    elo.OnBattleResult(false);
    EXPECT_EQ(elo.WinningStreak(), 0);
    EXPECT_EQ(elo.LosingStreak(), 2);
    // Two losses in a row are not yet a streak; the third makes it a short one. A single win then
    // clears the losses and counts as an undefined winning streak.
    EXPECT_EQ(elo.GetStreakCondition(), EloMC::StreakCondition::UndefinedLS);
    elo.OnBattleResult(false);
    EXPECT_EQ(elo.GetStreakCondition(), EloMC::StreakCondition::ShortLS);
    elo.OnBattleResult(true);
    EXPECT_EQ(elo.LosingStreak(), 0);
    EXPECT_EQ(elo.GetStreakCondition(), EloMC::StreakCondition::UndefinedWS);
    EXPECT_EQ(elo.NumBattle(), 55);
}

TEST_F(EloMCTest, TheStateGoesThroughTheSaveRecord) {
    EloMC first(game, 1000, kBoard);
    first.OnConstruct();  // nothing loaded: stays a new player
    EXPECT_EQ(first.LastOpponentRank(), 16000);
    first.OnBattleResult(true);
    first.OnBattleResult(true);
    // The pick is random and becomes the last rank, so the saved rank is compared with this value
    // and not with a constant.
    const int rank = first.GetNextOpponentRank();
    Container_SaveData saved;
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(saved, ObservableState::SaveRequest);
    EXPECT_EQ(saved.pvp_winningStreak, 2);
    EXPECT_EQ(saved.pvp_losingStreak, 0);
    EXPECT_EQ(saved.pvp_numBattle, 2);
    EXPECT_EQ(saved.pvp_lastOpponentRank, rank);

    // Another level on purpose: level 250 alone would give 78000, so the rank found after loading
    // can only come from the record.
    EloMC next(game, 250, kBoard);
    next.OnLoad(&saved);
    EXPECT_EQ(next.WinningStreak(), 2);
    EXPECT_EQ(next.NumBattle(), 2);
    EXPECT_EQ(next.LastOpponentRank(), rank);

    // Two records with the same rank and different histories. With no battle fought, 12345 is
    // passed over for the level's rank. With 5000 battles it is kept, and so are the four losses,
    // but the battle count is cut to the cap for loading.
    const Container_SaveData noBattle = Record(12345, 0, 0, 0), veteran = Record(12345, 0, 4, 5000);
    EloMC fresh(game, 250, kBoard);
    fresh.OnLoad(&noBattle);
    EXPECT_EQ(fresh.LastOpponentRank(), 78000) << "no battle fought: the rank comes from the level";
    fresh.OnLoad(&veteran);
    EXPECT_EQ(fresh.NumBattle(), EloMC::kMaxLoadedBattles);
    EXPECT_EQ(fresh.LastOpponentRank(), 12345);
    EXPECT_EQ(fresh.LosingStreak(), 4);
}

TEST_F(EloMCTest, TheHandlersMatchmakerStartsFromTheLevelAndTheSettingInForce) {
    auto elo = EloMC::CreateOnFirstUse(game);  // no skill owner: level 1
    EXPECT_EQ(elo->SizeMatchboard(), kBoard);
    EXPECT_EQ(elo->LastOpponentRank(), 78000);
    Container_SaveData saved;
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(saved, ObservableState::SaveRequest);
    EXPECT_EQ(saved.pvp_lastOpponentRank, 78000) << "it writes its fields on save";
}

TEST_F(EloMCTest, ItsDrawsLeaveTheGamesRandomNumbersAlone) {
    // A copy of the generator, taken before the matchmaker exists. If any pick had drawn from the
    // game's own generator, the two would be out of step and their next numbers would differ.
    Random before = game.random();
    EloMC elo(game, 1, kBoard);
    const Container_SaveData record = Record(45000, 0, 1, 3);
    elo.OnLoad(&record);
    elo.GetNextOpponentRank();
    elo.GetSimilarOpponentRank();
    EXPECT_EQ(game.random().NextU64(), before.NextU64());
}

}  // namespace
}  // namespace ew
