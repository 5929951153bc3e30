#include <gtest/gtest.h>

#include "game/HeadlessSession.h"
#include "platform/Trace.h"

namespace ew {
namespace {

// A grown dragon's player with rubies to spend, tapping: it buys random soul
// pieces in the jewel store and taps the gold pig when it runs.
TEST(JewelSpendingPlayer, BuysRandomSoulPiecesAndTapsTheGoldPig) {
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    HeadlessSession::Options o;
    o.player.tapsPerSecond = 5;
    o.player.spendJewels = true;
    o.player.readerSeconds = 0.2;
    o.overrides.levels = {{SkillName::GrowBody, 150}};
    o.overrides.grantJewels = 250;
    HeadlessSession session(std::move(o));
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
    HeadlessSession::Options o;
    o.player.tapsPerSecond = 5;
    o.player.spendJewels = true;
    o.player.readerSeconds = 0.2;
    o.overrides.levels = {{SkillName::GrowBody, 150}};
    o.overrides.grantJewels = 300;
    HeadlessSession session(std::move(o));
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
    HeadlessSession::Options o;
    o.player.spendJewels = true;
    o.player.readerSeconds = 0.2;
    o.overrides.levels = {{SkillName::GrowBody, 149}};
    o.overrides.grantJewels = 250;
    HeadlessSession session(std::move(o));
    session.Play(60);
    EXPECT_EQ(session.Summarize().randomSoulPiecesBought, 0);
    EXPECT_EQ(session.Summarize().jewels, 250);
    ResetLogSink();
}

}  // namespace
}  // namespace ew
