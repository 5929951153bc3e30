#include <gtest/gtest.h>

#include "game/HeadlessSession.h"
#include "platform/Trace.h"

namespace ew {
namespace {

// A new game at a GrowBody level with granted rubies, whose player spends them.
HeadlessSession::Options Spender(int growBody, std::int64_t jewels, double tapsPerSecond) {
    HeadlessSession::Options o;
    o.player.tapsPerSecond = tapsPerSecond;
    o.player.spendJewels = true;
    o.player.readerSeconds = 0.2;
    o.overrides.levels = {{SkillName::GrowBody, growBody}};
    o.overrides.grantJewels = jewels;
    return o;
}

// A grown dragon's player with rubies to spend, tapping: it buys random soul
// pieces in the jewel store and taps the gold pig when it runs.
TEST(JewelSpendingPlayer, BuysRandomSoulPiecesAndTapsTheGoldPig) {
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    HeadlessSession session(Spender(150, 250, 5));
    session.Play(60);
    auto s = session.Summarize();
    EXPECT_EQ(s.randomSoulPiecesBought, 2);
    EXPECT_LT(s.jewels, 100);
    for (int i = 0; i < 90 && session.Summarize().goldPigTaps == 0; ++i) session.Play(10);
    EXPECT_GE(session.Summarize().goldPigTaps, 1);
    ResetLogSink();
}

// With a pet's price in hand, the first rubies buy a pet, which then comes along.
TEST(JewelSpendingPlayer, BuysAPetAndTakesItAlong) {
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    HeadlessSession session(Spender(150, 300, 5));
    session.Play(60);
    const auto s = session.Summarize();
    EXPECT_EQ(s.petsOwned, 1);
    EXPECT_EQ(s.currentPet, "Pet_Wyvern_Fire");
    EXPECT_EQ(s.randomSoulPiecesBought, 0);
    ResetLogSink();
}

// Below the store's level the rubies stay where they are.
TEST(JewelSpendingPlayer, KeepsItsRubiesBelowTheStoresLevel) {
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    HeadlessSession session(Spender(149, 250, 0));
    session.Play(60);
    EXPECT_EQ(session.Summarize().randomSoulPiecesBought, 0);
    EXPECT_EQ(session.Summarize().jewels, 250);
    ResetLogSink();
}

}  // namespace
}  // namespace ew
