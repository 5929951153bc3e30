/*
 * Follows loot from a DropResult to the wallet and the item stock. A drop is split into loot
 * objects taken from pools, each flies through a pop animation, and the credit comes at the end of
 * the pop, from the boss popup, on removal, or at once where a pool has run out. The tests keep
 * count of the objects in flight beside the balances, so that loot is shown to be paid once and in
 * full by whichever way it ends.
 */
#include <gtest/gtest.h>

#include "combat/Mng_MsgBox.h"
#include "core/Mng_Game.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "economy/Loot_Spawner.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/SpriteRenderer.h"
#include "ui/BossRewardPopup.h"

namespace ew {
namespace {

// Four equal whole bags and the rest in the fifth: 7 / 5 = 1.4 gives 1 four times and leaves 3.
// With 3 coins there are three bags of one, and the GoldPig keeps its coins in a single bag.
TEST(CoinBags, SplitAsTheLootShowsThem) {
    using Bags = std::array<std::int64_t, 5>;
    struct Case {
        UnitType type;
        std::int64_t coins;
        Bags bags;
    };
    for (const Case& c : {Case{UnitType::Mob_Normal, 3, {1, 1, 1, 0, 0}}, Case{UnitType::Mob_Normal, 7, {1, 1, 1, 1, 3}},
                          Case{UnitType::Mob_Normal, 1000, {200, 200, 200, 200, 200}},
                          Case{UnitType::GoldPig, 12345, {12345, 0, 0, 0, 0}},
                          // Single precision, as the bags are defined: the fifth takes what the float lost.
                          Case{UnitType::Mob_Normal, 4'999'999'999'999'999,
                               {1'000'000'054'099'968, 1'000'000'054'099'968, 1'000'000'054'099'968,
                                1'000'000'054'099'968, 999'999'783'600'127}}}) {
        DropResult r;
        r.theUnitTypeOfDead = c.type;
        r.num_Coin = c.coins;
        const Bags bags = Loot_Spawner::ComposeCoinBags(r);
        EXPECT_EQ(bags, c.bags) << c.coins;
        // Rounding may shift coins between bags but must not make or lose any: in the largest case
        // four bags take 4,000,000,216,399,872 and the fifth the remaining 999,999,783,600,127.
        std::int64_t sum = 0;
        for (auto b : bags) sum += b;
        EXPECT_EQ(sum, c.coins);
    }
}

class LootWorld : public ::testing::Test {
protected:
    // Wallet and stock sit on the managers object and the spawner on the scene object with its
    // popup, so a test can destroy the scene object and still read the balances.
    explicit LootWorld(Loot_Spawner::PoolSizes sizes = {}) {
        auto& persistent = game.CreateObject("GameManagers");
        persistent.AddComponent<DBLocator>();
        persistent.AddComponent<Mng_Game>(BuildSwitches{});
        up = &persistent.AddComponent<UserProperty>();
        items = &persistent.AddComponent<Mng_Item>();
        game.CreateObject("Main Camera").AddComponent<Camera>();
        auto& scene = game.CreateObject("scene");
        msg = &scene.AddComponent<Mng_MsgBox>();
        popup = &scene.AddComponent<BossRewardPopup>();
        spawner = &scene.AddComponent<Loot_Spawner>(sizes);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Step();
    }
    // isUsingNow is added as 0 or 1 per pooled object, so the sum is the number of loot objects in
    // flight over the four kinds.
    int InUse() const {
        int n = 0;
        for (auto t : {ResourceType::Coin, ResourceType::Jewel, ResourceType::Item, ResourceType::SoulPiece})
            for (auto* m : spawner->Pool(t)) n += m->isUsingNow;
        return n;
    }
    static DropResult Kill(std::int64_t coins, int jewels, std::vector<ItemName> its = {}) {
        DropResult r;
        r.theUnitTypeOfDead = UnitType::Mob_Normal;
        r.theSkinNameForDead = CharSkinName::Slime;
        r.num_Coin = coins;
        r.num_Jewel = jewels;
        r.itemNames = std::move(its);
        return r;
    }
    Game game{5};
    UserProperty* up = nullptr;
    Mng_Item* items = nullptr;
    Mng_MsgBox* msg = nullptr;
    BossRewardPopup* popup = nullptr;
    Loot_Spawner* spawner = nullptr;
};

TEST_F(LootWorld, OrdinaryLootIsCreditedWhenItsPopEnds) {
    spawner->InitNewDrop(Kill(7, 2, {ItemName::Berserker}));
    Frames(4);  // coins, jewels and items start one frame apart
    // Seven coins make five bags, beside two jewels and one item.
    EXPECT_EQ(InUse(), 5 + 2 + 1);
    EXPECT_EQ(up->NumCoin(), 0);
    auto* first = spawner->Pool(ResourceType::Coin)[0];
    EXPECT_EQ(first->Anim()->CurrentState(), "Pop_00");
    EXPECT_EQ(spawner->Pool(ResourceType::Jewel)[1]->Anim()->CurrentState(), "Pop_01");  // sequence 6 -> Pop_01
    Frames(40);
    EXPECT_EQ(InUse(), 0);
    EXPECT_EQ(up->NumCoin(), 7);
    EXPECT_EQ(up->NumJewel(), 2);
    EXPECT_EQ(items->Quantity(ItemName::Berserker), 1);
    bool shown = false;
    // The fifth bag holds 7 - 4 = 3 coins. Which box shows it is not fixed, so the whole pool is
    // searched.
    for (auto* box : msg->Pool()) shown = shown || box->text == "+3";
    EXPECT_TRUE(shown);
}

// Ordinary loot pays at the end of its pop, but here the popup holds the credit until OK; 50
// rather than 100 afterwards shows that the pops added nothing.
TEST_F(LootWorld, BossLootPopsButOnlyThePopupCredits) {
    DropResult r = Kill(50, 1);
    r.theUnitTypeOfDead = UnitType::Mob_Boss_Normal;
    spawner->InitNewDrop(r);
    Frames(40);
    EXPECT_GT(game.clock().frameCount, 0);
    EXPECT_EQ(up->NumCoin(), 0);
    EXPECT_TRUE(popup->IsShowing());
    popup->OnPressed_BtnOK();
    EXPECT_EQ(up->NumCoin(), 50);
    EXPECT_EQ(up->NumJewel(), 1);
}

// Loot flies as what it gives: an item as its own icon, a soul piece as the
// head of the unit it belongs to with the soul-piece badge on it.
TEST_F(LootWorld, LootShowsTheIconOfWhatItGives) {
    DropResult r = Kill(0, 0, {ItemName::Bster_5_AP});
    r.theUnitTypeOfDead = UnitType::Mob_Boss_Collectable;
    r.theSkinNameForDead = CharSkinName::Dra_Blue;
    r.num_SoulPiece = 1;
    spawner->InitNewDrop(r);
    Frames(4);
    auto sprite = [](const LootMove* m) { return m->Skin_Loot->GetComponent<SpriteRenderer>(); };
    const LootMove* item = spawner->Pool(ResourceType::Item)[0];
    ASSERT_TRUE(item->isUsingNow);
    // Sprite and colour are both compared because an item's icon is a look plus a colour.
    EXPECT_EQ(sprite(item)->sprite, items->GetItem(ItemName::Bster_5_AP)->_sprIcon.sprite);
    EXPECT_EQ(sprite(item)->color, items->GetItem(ItemName::Bster_5_AP)->_sprIcon.color);
    const LootMove* piece = spawner->Pool(ResourceType::SoulPiece)[0];
    ASSERT_TRUE(piece->isUsingNow);
    EXPECT_EQ(sprite(piece)->sprite, UnitDB::HeadIcon(CharSkinName::Dra_Blue));
    // The badge is a child object that may exist while switched off, so its presence and its
    // active state are checked separately.
    const GameObject* badge = piece->Skin_Loot->FindChild("Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->ActiveInHierarchy());
    EXPECT_EQ(badge->GetComponent<SpriteRenderer>()->sprite, "icon_soulpiece");
}

TEST_F(LootWorld, LootRemovedMidFlightIsCreditedOnceAndPendingKindsToo) {
    spawner->InitNewDrop(Kill(1000, 3, {ItemName::Bster_2_Coin}));
    Frames(2);  // the coins are flying; jewels and items not started yet
    EXPECT_EQ(up->NumCoin(), 0);
    game.Destroy(spawner->gameObject());
    Frames(2);
    EXPECT_EQ(up->NumCoin(), 1000);
    EXPECT_EQ(up->NumJewel(), 3);
    EXPECT_EQ(items->Quantity(ItemName::Bster_2_Coin), 1);
    // Runs past the time the pops would have ended, to catch a second credit from them.
    Frames(40);
    EXPECT_EQ(up->NumCoin(), 1000);
}

class TinyPools : public LootWorld {
protected:
    // Room for two coin bags, one jewel and one item, fewer than the drop below needs in each of
    // these kinds.
    TinyPools() : LootWorld(Loot_Spawner::PoolSizes{2, 1, 1, 1}) {}
};

TEST_F(TinyPools, ExhaustedPoolsCreditOrdinaryLootDirectly) {
    spawner->InitNewDrop(Kill(1000, 3, {ItemName::Berserker, ItemName::Berserker}));
    Frames(4);
    // Every loot object flies; what found none is already in the wallet, long before a pop ends:
    // three of the five 200-coin bags, two of the three jewels, one of the two items.
    EXPECT_EQ(InUse(), 2 + 1 + 1);
    EXPECT_EQ(up->NumCoin(), 600);
    EXPECT_EQ(up->NumJewel(), 2);
    EXPECT_EQ(items->Quantity(ItemName::Berserker), 1);
    Frames(46);
    EXPECT_EQ(InUse(), 0);
    // The 600 credited at once plus the two flying bags of 200.
    EXPECT_EQ(up->NumCoin(), 1000);
    EXPECT_EQ(up->NumJewel(), 3);
    EXPECT_EQ(items->Quantity(ItemName::Berserker), 2);
}

}  // namespace
}  // namespace ew
