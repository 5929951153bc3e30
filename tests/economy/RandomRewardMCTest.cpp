/*
 * Checks two reward machines: one that turns stored random numbers into a dragon's soul piece, and
 * one that fills a box with jewels plus coins or potions. The first is tried as bare arithmetic on
 * tiers and indices, then inside headless sessions started from a saved slot, where pressing the
 * store button spends jewels, puts the piece on a reward board and credits it on OK. Saved numbers
 * must survive reloads unchanged, so that reloading does not change the next piece. The second is
 * run over many seeds, with its limits checked on each box.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/Mng_Ads.h"
#include "combat/Mng_PlayerSkill.h"
#include "core/Mng_Game.h"
#include "core/UILocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "economy/RandomSoulPieceMC.h"
#include "economy/UserProperty.h"
#include "economy/VideoAdsRandomRewardMC.h"
#include "game/HeadlessSession.h"
#include "persistence/Saver.h"
#include "platform/Game.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "savedata/Base64.h"
#include "savedata/Container_SaveData.h"
#include "savedata/SaveDataJsonUtility.h"
#include "persistence/SavedGameFixture.h"
#include "story/Mng_Tutorial.h"
#include "ui/FMenu_StoreJewel.h"
#include "ui/NoCallbackPopup.h"
#include "ui/NotEnoughJewelPopup.h"
#include "ui/RewardPopup.h"
#include "ui/RewardPopupSelector.h"

namespace ew {
namespace {

using S = CharSkinName;

// Tier i ends where the written chances of tiers 0..i add up to.
TEST(RandomSoulPieceMC, EachTierStartsAtTheEndOfTheOneBefore) {
    // Running sums, so tier 1 covers 0.275 up to but not including 0.445. The last end lies a
    // little above 1 so that a draw of exactly 1.0 still finds tier 18.
    const float ends[] = {0.275f, 0.445f, 0.645f, 0.665f, 0.745f, 0.76f, 0.86f, 0.9f, 0.915f, 0.925f,
                          0.939f, 0.954f, 0.964f, 0.973f, 0.978f, 0.986f, 0.99f, 0.997f, 1.00001f};
    ASSERT_EQ(std::size(ends), static_cast<std::size_t>(RandomSoulPieceMC::kNumTiers));
    EXPECT_EQ(RandomSoulPieceMC::TierOf(0.0f), 0);
    for (int i = 0; i < RandomSoulPieceMC::kNumTiers; ++i) {
        SCOPED_TRACE(i);
        // nextafter towards zero gives the largest float below the end, so the two checks stand on
        // neighbouring floats on either side of the border.
        EXPECT_EQ(RandomSoulPieceMC::TierOf(std::nextafter(ends[i], 0.0f)), i) << "just below the end";
        const auto at = RandomSoulPieceMC::TierOf(ends[i]);
        if (i + 1 < RandomSoulPieceMC::kNumTiers)
            EXPECT_EQ(at, i + 1) << "at the end";
        else
            EXPECT_FALSE(at.has_value()) << "past the last tier";
    }
    // The pool's largest top-up number, and the largest first draw.
    EXPECT_EQ(RandomSoulPieceMC::TierOf(RandomSoulPieceMC::kMaxDice), 18);
    EXPECT_EQ(RandomSoulPieceMC::TierOf(1.0f), 18);
    EXPECT_FALSE(RandomSoulPieceMC::TierOf(3.4e38f).has_value());

    struct Pick {
        float e;
        std::size_t count, index;
    };
    // Expected is the whole part of e * count, kept within the list: 0.5 * 7 = 3.5 gives 3, 1.0 *
    // 16 = 16 is held at 15, a negative number and NaN give 0, and 3.4e38, whose product is too
    // large for a float, gives the last index.
    for (const Pick& p : {Pick{0.5f, 7, 3}, Pick{0.99999f, 11, 10}, Pick{1.0f, 16, 15}, Pick{0.0f, 1, 0},
                          Pick{-2.0f, 8, 0}, Pick{3.4e38f, 4, 3}, Pick{NAN, 6, 0}}) {
        SCOPED_TRACE(p.e);
        EXPECT_EQ(RandomSoulPieceMC::SkinIndexOf(p.e, p.count), p.index);
    }
    // The saved pool of 0.3 and 0.5 further down leads to this entry: 0.3 lies in tier 1 and 0.5
    // picks index 3.
    EXPECT_EQ(RandomSoulPieceMC::Tiers()[1].skinNames[3], S::Dra_Land_Forest);
    EXPECT_EQ(RandomSoulPieceMC::Tiers()[18].skinNames.size(), 11u);
}

// The record the loader accepts: a dragon of the given level with jewels, a
// tutorial that has let go of it and the soul-piece machine's pool.
Container_SaveData Record(int growBody, std::int64_t jewels, std::optional<std::deque<float>> pool) {
    Container_SaveData r = test::PlayableRecord(growBody, jewels);
    r.diceResultPool_soulpieceMC = std::move(pool);
    return r;
}

// One start on a saved main slot, with the jewel store up.
struct SavedRun : test::SavedRun {
    // The condition given to the base holds once the store exists; Machine() dereferences the
    // store without a check.
    explicit SavedRun(const std::string& mainSlot)
        : test::SavedRun(mainSlot, [] { return FMenu_StoreJewel::Instance() != nullptr; }) {}
    RandomSoulPieceMC& Machine() { return *FMenu_StoreJewel::Instance()->Machine(); }
    // Returns the first board that is up, or null when none is, which callers use to tell that no
    // reward was given.
    RewardPopup* UpBoard() {
        for (RewardPopup* b : RewardPopupSelector::Instance()->GeneralBoards())
            if (b->IsThisBoardActivated()) return b;
        return nullptr;
    }
};

// Bit patterns are stricter than ==, which takes 0.0 and -0.0 for equal, so any change made by
// writing and reading the numbers shows.
std::vector<std::uint32_t> Bits(const std::deque<float>& pool) {
    std::vector<std::uint32_t> out;
    for (float v : pool) out.push_back(std::bit_cast<std::uint32_t>(v));
    return out;
}

TEST(RandomSoulPieceMC, ASavedPoolFixesTheNextPieceOverReloadsUntilItIsUsed) {
    std::string slot = Base64Encode(SaveDataJsonUtility::ToJson(Record(200, 250, std::deque<float>{0.3f, 0.5f})));
    for (int reload = 0; reload < 2; ++reload) {
        SCOPED_TRACE(reload);
        SavedRun run(slot);
        EXPECT_EQ(run.Machine().DiceResultPool(), (std::deque<float>{0.3f, 0.5f})) << "taken unchanged";
        // Saves the untouched session and feeds the result to the next start, so a loader that
        // altered or used up the pool would show in the second pass or in the draw after it.
        ASSERT_TRUE(Mng_Game::Instance()->M_saver().SaveLocal(Saver::MAIN_SAVE_KEY_HR, true));
        slot = run.MainSlot();
    }
    SavedRun run(slot);
    // An owned dragon would bring a refund and another head text, so the piece must be a new one
    // here.
    ASSERT_FALSE(UserProperty::Instance()->IsOwned(S::Dra_Land_Forest));
    FMenu_StoreJewel::Instance()->OnPressed_BtnRandomSoulPiece();
    EXPECT_EQ(run.Machine().SoulPieceRewarded(), S::Dra_Land_Forest);
    RewardPopup* board = run.UpBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->HeadText()->text, DBLocator::S_unitDB().GetDragonDBSlot(S::Dra_Land_Forest)->TheSkinNameInKorean());
    EXPECT_EQ(board->HeldReward().soulPiece, S::Dra_Land_Forest);
    EXPECT_EQ(board->HeldReward().numJewel, 0);
    // Nothing is saved while the piece is still on the board.
    EXPECT_EQ(run.MainSlot(), slot);
    board->OnPressed_BtnOK();
    EXPECT_EQ(UserProperty::Instance()->GetDraSoulPieceCount(S::Dra_Land_Forest), 1);
    EXPECT_EQ(UserProperty::Instance()->NumJewel(), 150);
    // A copy, taken after the refill, so it can be held against the pool of the next session.
    const std::deque<float> pool = run.Machine().DiceResultPool();
    EXPECT_EQ(pool.size(), RandomSoulPieceMC::kPoolSize);
    for (float v : pool) EXPECT_TRUE(v >= 0.0f && v <= RandomSoulPieceMC::kMaxDice) << v;

    // The hand-out saved at once: the next start has the piece, the jewels
    // spent and the very same pool, to the bit.
    ASSERT_NE(run.MainSlot(), slot);
    SavedRun next(run.MainSlot());
    EXPECT_EQ(UserProperty::Instance()->GetDraSoulPieceCount(S::Dra_Land_Forest), 1);
    EXPECT_EQ(UserProperty::Instance()->NumJewel(), 150);
    EXPECT_EQ(Bits(next.Machine().DiceResultPool()), Bits(pool));
}

// A jewel store in a game without a saved pool, the player's level and wallet set per case.
class JewelStore : public ::testing::Test {
protected:
    void Start(int growBody, std::int64_t jewels) {
        // Without a saved pool the drawn dragon is not known beforehand, so the test asks the
        // machine what it gave instead of naming a skin.
        run = std::make_unique<SavedRun>(Base64Encode(SaveDataJsonUtility::ToJson(Record(growBody, jewels, std::nullopt))));
    }
    std::unique_ptr<SavedRun> run;
};

TEST_F(JewelStore, TheButtonAsksForLevel150AndTheJewelsAndRefundsAnOwnedDragon) {
    struct Case {
        const char* what;
        int growBody;
        std::int64_t jewels;
        bool ownAll;
        std::int64_t jewelsAfter;  // once any reward board is confirmed
        bool locked, notEnough, rewarded;
    };
    // The limits are tried from just below and exactly on them: 149 against level 150, and 99
    // against a price of 100. The refund case ends at 100 - 100 + 20 = 20.
    const Case cases[] = {
        {"level 149 spends nothing", 149, 500, false, 500, true, false, false},
        {"too few jewels", 150, 99, false, 99, false, true, false},
        {"an owned dragon gives 20 back", 150, 100, true, 20, false, false, true},
        {"a new dragon's piece", 150, 100, false, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.growBody, c.jewels);
        auto* up = UserProperty::Instance();
        if (c.ownAll) {
            // Gives each dragon in the tiers its full required count, so whichever one is drawn is
            // already owned.
            UserProperty::PossessionRows rows;
            for (const auto& tier : RandomSoulPieceMC::Tiers())
                for (CharSkinName skin : tier.skinNames)
                    rows.push_back({static_cast<std::int32_t>(skin), up->GetDraSoulPiece(skin)->RequiedQtyToOwn()});
            up->LoadSkinPossessionData(rows);
        }
        FMenu_StoreJewel::Instance()->OnPressed_BtnRandomSoulPiece();
        auto* msg = UILocator::S_noCallbackPopup();
        EXPECT_EQ(msg->IsThisBoardActivated(), c.locked);
        if (c.locked) {
            EXPECT_EQ(msg->Text()->text, FMenu_StoreJewel::kLockedText);
            EXPECT_FALSE(msg->OKButton()->Shown());
        }
        EXPECT_EQ(NotEnoughJewelPopup::Instance()->IsBoardPop(), c.notEnough);
        RewardPopup* board = run->UpBoard();
        ASSERT_EQ(board != nullptr, c.rewarded);
        if (board) {
            // The price is taken at the press; a refund waits in the held reward until OK.
            EXPECT_EQ(up->NumJewel(), c.jewels - FMenu_StoreJewel::kPrice);
            const CharSkinName skin = run->Machine().SoulPieceRewarded();
            EXPECT_EQ(board->HeldReward().soulPiece, skin);
            if (c.ownAll) {
                const std::string name = DBLocator::S_unitDB().GetDragonDBSlot(skin)->TheSkinNameInKorean();
                EXPECT_EQ(board->HeadText()->text,
                          "<size=25>" + name + "은 이미 보유 중입니다!\n20루비를 돌려 받았습니다</size>");
                EXPECT_EQ(board->HeldReward().numJewel, RandomSoulPieceMC::kRefundJewels);
            }
            board->OnPressed_BtnOK();
        }
        EXPECT_EQ(up->NumJewel(), c.jewelsAfter);
        // Ends the session before the next case. Assigning a new one in Start would otherwise
        // build it while the old one was still alive.
        run.reset();
    }
}

TEST(VideoAdsRandomRewardMC, EveryRewardHoldsJewelsAndEitherCoinsOrOneOrTwoPotions) {
    int withCoins = 0, withItems = 0;
    std::map<int, int> jewels;
    // Two boxes for each of 300 seeds make 600 rewards, enough to expect the rarer outcomes, and a
    // failing seed can be run again.
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        Game game(seed);
        game.CreateObject("GameManagers").AddComponent<DBLocator>();
        VideoAdsRandomRewardMC mc(game);
        // The box is refilled, not added to: a second reward keeps nothing of the first.
        for (int i = 0; i < 2; ++i) {
            const RewardBox& box = mc.OperateMC();
            SCOPED_TRACE(seed);
            ++jewels[box.numJewel];
            EXPECT_TRUE(box.numJewel == 10 || box.numJewel == 20 || box.numJewel == 100) << box.numJewel;
            EXPECT_EQ(box.soulPiece, CharSkinName::Unknown);
            if (box.numCoin > 0) {
                ++withCoins;
                EXPECT_FALSE(box.itemNameAndQties.has_value());
            } else {
                ++withItems;
                EXPECT_EQ(box.numCoin, 0);
                ASSERT_TRUE(box.itemNameAndQties.has_value());
                ASSERT_EQ(box.itemNameAndQties->size(), 1u);
                // The size is asserted first because begin() of an empty container must not be
                // dereferenced.
                const auto& [item, count] = *box.itemNameAndQties->begin();
                EXPECT_TRUE(item == ItemName::Bster_AutoAttack || item == ItemName::Bster_2_Coin ||
                            item == ItemName::Berserker);
                EXPECT_TRUE(count == 1 || count == 2) << count;
            }
        }
    }
    // Both kinds of extra and all three jewel amounts turn up.
    EXPECT_GT(withCoins, 0);
    // Potions must be the commoner extra. Three keys in the map below mean that each jewel amount
    // came up at least once.
    EXPECT_GT(withItems, withCoins);
    EXPECT_EQ(jewels.size(), 3u);
}

}  // namespace
}  // namespace ew
