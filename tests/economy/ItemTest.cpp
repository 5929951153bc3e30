/*
 * Exercises the item table parser and the life of an item: stocked, used, running, ended by time
 * or by a change of place, and saved. Two plain tests feed JSON text to Mng_Item::ParseItemTable;
 * the others share a fixture with an item stock, a berserker handler and a stub battle on one game
 * object. An effect's length is measured by stepping the game to just before and just after its
 * end, while the stub battle decides whether that time counts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/BattleState.h"
#include "combat/BerserkerHandler.h"
#include "core/ObserverLocator.h"
#include "economy/BsterItem.h"
#include "economy/ItemStats.h"
#include "economy/Mng_Item.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {
namespace {

// The place and the boss trial, set by the test instead of the wave director.
class StubBattle : public BattleState {
public:
    // Writes the inherited fields directly and sends no notice, so a test that needs a reaction to
    // the change must raise DungeonChange itself after calling this.
    void Set(DungeonName d, BossTrial t) {
        _curDungeon = d;
        _curBossTrial = t;
    }
    int CurFieldWaveCount() const override { return 1; }
    int GetWaveCountByDungeon(DungeonName) const override { return 1; }
    void OnEnemyKilled(EachEnemyControl&, KillKind) override {}
    void LeaveDungeon_N_HeadToField() override {}
};

// Adds the amount carried by the notice, not one per notice, so two uses announced together would
// count as two.
struct UseCounter : IObserver<int> {
    int uses = 0;
    void OnNotify(int n, ObservableState s) override {
        if (s == ObservableState::AnyItemUse) uses += n;
    }
};

class Items : public ::testing::Test {
protected:
    Items() {
        SetLogSink([](LogLevel, std::string_view, std::string_view) {});
        auto& persistent = game.CreateObject("GameManagers");
        stock = &persistent.AddComponent<Mng_Item>();
        berserker = &persistent.AddComponent<BerserkerHandler>();
        battle = &persistent.AddComponent<StubBattle>();
        ObserverLocator::Instance().AnyItemUseMonitor().RegisterAsObserver(&uses);
    }
    ~Items() override { ResetLogSink(); }
    Item& Get(ItemName n) { return *stock->GetItem(n); }
    // Seconds of game time in 1/40 s frames.
    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, because a product such as 29.8 * 40 may
        // come out a hair under 1192 and the cast would then drop a frame.
        for (int i = 0; i < static_cast<int>(seconds * 40 + 0.5); ++i) game.Step(Game::kFixedStep);
    }

    Game game;
    Mng_Item* stock = nullptr;
    BerserkerHandler* berserker = nullptr;
    StubBattle* battle = nullptr;
    UseCounter uses;
};

TEST(ItemTable, TheAuthoredTableKeepsTheSavedIdsAndGivesEveryItemItsKind) {
    std::string error;
    auto table = Mng_Item::ParseItemTable(*FindAsset(Mng_Item::kAsset), &error);
    ASSERT_TRUE(table) << error;
    std::set<ItemName> names;
    for (const auto& item : *table) {
        SCOPED_TRACE(ToString(item->id));
        names.insert(item->id);
        EXPECT_EQ(item->_id, static_cast<int>(item->id)) << "old saves and coupons name items by this number";
        EXPECT_FALSE(item->_nameInKorean.empty());
        // Compares both ways: the three boosters must be BsterItem objects, and the red potion and
        // the two aids must not be.
        EXPECT_EQ(dynamic_cast<BsterItem*>(item.get()) != nullptr,
                  item->id == ItemName::Bster_AutoAttack || item->id == ItemName::Bster_2_Coin || item->id == ItemName::Bster_5_AP);
    }
    // Equal sets rule out a missing item as well as an extra one, but a set hides repeats; the
    // next test covers those.
    EXPECT_EQ(names, (std::set<ItemName>{ItemName::Berserker, ItemName::Bster_AutoAttack, ItemName::Bster_2_Coin,
                                          ItemName::Bster_5_AP, ItemName::AutoTouch, ItemName::AutoHunt}));
}

TEST(ItemTable, ABadRecordIsRefusedNamingItsField) {
    // The valid remainder of a record. Each case puts one wrong thing beside it, or spells the
    // record out where the wrong value is one of these fields, so the error can be blamed on that
    // field alone.
    const std::string good =
        R"("nameKo": "파란 물약", "desc": "d", "consumable": true, "price": 5, "effectFigure": 0.2, "icon": {"look": "potion", "color": "#3c8cf0"})";
    struct Case {
        const char* what;
        std::string record;
        const char* mentions;
    };
    const Case cases[] = {
        {"an id other than the saved one", R"({"name": "Bster_AutoAttack", "id": 11, "duration": 60, )" + good + "}", "'id'"},
        {"a booster without duration", R"({"name": "Bster_AutoAttack", "id": 10, )" + good + "}", "'duration'"},
        {"a duration on the red potion", R"({"name": "Berserker", "id": 1, "duration": 60, )" + good + "}", "'duration'"},
        {"a look nobody draws", R"({"name": "Bster_AutoAttack", "id": 10, "duration": 60, "nameKo": "x", "desc": "d", "consumable": true, "price": 5, "effectFigure": 0.2, "icon": {"look": "cube", "color": "#3c8cf0"}})", "'icon.look'"},
        {"an unknown name", R"({"name": "Bster_9_Luck", "id": 10, "duration": 60, )" + good + "}", "'name'"},
        {"a negative price", R"({"name": "Bster_AutoAttack", "id": 10, "duration": 60, "nameKo": "x", "desc": "d", "consumable": true, "price": -5, "effectFigure": 0.2, "icon": {"look": "potion", "color": "#3c8cf0"}})", "'price'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // A refusal must return nothing and also say where: the message carries both the field and
        // the path of the item file, though the text was passed in directly.
        EXPECT_FALSE(Mng_Item::ParseItemTable(R"({"items": [)" + c.record + "]}", &error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find("economy/items.json"), std::string::npos) << error;
    }
    std::string error;
    const std::string twice = R"({"name": "Bster_AutoAttack", "id": 10, "duration": 60, )" + good + "}";
    EXPECT_FALSE(Mng_Item::ParseItemTable(R"({"items": [)" + twice + "," + twice + "]}", &error));
    EXPECT_NE(error.find("earlier record"), std::string::npos) << error;
}

// Counts only firing time against the 60 s: 30 s played, 100 s under Inc_Normal that do not count,
// then 29.8 s make 59.8 s, still running, and 0.4 s more make 60.2 s, over.
TEST_F(Items, ABoosterRunsItsFullDurationOfFiringTimeAndRefusesASecondUse) {
    Item& blue = Get(ItemName::Bster_AutoAttack);
    blue._base_effectDur = 60;
    blue.SetQuantity(1);
    blue.Use();
    EXPECT_EQ(blue.quantity, 0);
    EXPECT_TRUE(blue.isUnderEffectNow);
    EXPECT_FALSE(blue.IsThisAvailableToUseNow());
    EXPECT_EQ(uses.uses, 1);
    // Restocked so that the refusal below comes from the running effect and not from an empty
    // stock.
    blue.SetQuantity(1);
    blue.Use();  // refused while it runs
    EXPECT_EQ(blue.quantity, 1);
    Play(30);
    // A boss announced: the clock stands until firing is allowed again.
    battle->Set(DungeonName::Field, BossTrial::Inc_Normal);
    Play(100);
    EXPECT_TRUE(blue.isUnderEffectNow);
    battle->Set(DungeonName::Field, BossTrial::InCombat_Normal);
    Play(29.8);
    EXPECT_TRUE(blue.isUnderEffectNow);
    Play(0.4);
    EXPECT_FALSE(blue.isUnderEffectNow);
    EXPECT_TRUE(blue.IsThisAvailableToUseNow());
    EXPECT_EQ(game.Singleton<ItemStats>().used[ItemName::Bster_AutoAttack], 1);
}

// The request flag goes first, then PowerUp, then the use. The doubled length is 60 * 2 = 120 s,
// so the effect is on at 119.8 s and off at 120.2 s.
TEST_F(Items, AnEnchantedBoosterRunsTwiceAsLong) {
    Item& yellow = Get(ItemName::Bster_2_Coin);
    yellow._base_effectDur = 60;
    yellow.enchantRequestedFromPet = true;
    stock->PowerUp(ItemName::Bster_2_Coin);
    EXPECT_TRUE(yellow.isPoweredNow);
    yellow.SetQuantity(1);
    yellow.Use();
    Play(119.8);
    EXPECT_TRUE(yellow.isUnderEffectNow);
    Play(0.4);
    EXPECT_FALSE(yellow.isUnderEffectNow);
}

// A use during the mode must cost nothing: two potions stay two, and the one notice counted at the
// end comes from the use made after the mode was off.
TEST_F(Items, TheRedPotionWaitsForBerserkerModeToEnd) {
    Item& red = Get(ItemName::Berserker);
    red.SetQuantity(2);
    // No skill block here: only an enchanted potion's own milliseconds keep the mode running.
    red.effectFigure = 5000;
    red.enchantRequestedFromAvatar = true;
    stock->PowerUp(ItemName::Berserker);
    berserker->SetBerserkerModeForTest(true);
    ASSERT_TRUE(berserker->IsBerserkerOn());
    EXPECT_FALSE(red.IsThisAvailableToUseNow());
    EXPECT_TRUE(red.IsAutoUseContinuable()) << "the running mode counts as going on";
    red.Use();
    EXPECT_EQ(red.quantity, 2);
    berserker->SetBerserkerModeForTest(false);
    ASSERT_TRUE(red.IsThisAvailableToUseNow());
    red.Use();
    EXPECT_EQ(red.quantity, 1);
    EXPECT_EQ(uses.uses, 1);
}

// A second AddItem leaves the quantity at 1. Use works as a switch: it needs the aid to be held
// but does not take it, and EndUse turns it off.
TEST_F(Items, TheAidsAreHeldOnceAndSwitchedWithoutBeingSpent) {
    for (ItemName n : {ItemName::AutoTouch, ItemName::AutoHunt}) {
        SCOPED_TRACE(ToString(n));
        Item& aid = Get(n);
        aid.Use();
        EXPECT_FALSE(aid.isUnderEffectNow) << "not held";
        stock->AddItem(n, 1);
        stock->AddItem(n, 1);
        EXPECT_EQ(aid.quantity, 1);
        aid.Use();
        EXPECT_TRUE(aid.isUnderEffectNow);
        EXPECT_EQ(aid.quantity, 1);
        aid.EndUse();
        EXPECT_FALSE(aid.isUnderEffectNow);
    }
}

TEST_F(Items, GoingToTheArenaEndsTouchBlueAndYellowAndSwitchesAutomaticUseOff) {
    for (ItemName n : {ItemName::AutoTouch, ItemName::Bster_AutoAttack, ItemName::Bster_2_Coin, ItemName::Bster_5_AP}) {
        Get(n).SetQuantity(1);
        Get(n).Use();
    }
    stock->SetAutoUseOn(true);
    battle->Set(DungeonName::Arena, BossTrial::NotMetYet);
    // StubBattle just stores the place, so the notice is raised by hand, and after Set, so that a
    // listener reading the place already finds the Arena.
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::DungeonChange);
    EXPECT_FALSE(stock->IsAutoUseOn());
    EXPECT_FALSE(Get(ItemName::AutoTouch).isUnderEffectNow);
    EXPECT_FALSE(Get(ItemName::Bster_AutoAttack).isUnderEffectNow);
    EXPECT_FALSE(Get(ItemName::Bster_2_Coin).isUnderEffectNow);
    EXPECT_TRUE(Get(ItemName::Bster_5_AP).isUnderEffectNow) << "the other items keep running";
    // The ended booster's routine is gone with it: a new use runs its own full time.
    Item& blue = Get(ItemName::Bster_AutoAttack);
    battle->Set(DungeonName::Field, BossTrial::NotMetYet);
    blue._base_effectDur = 10;
    blue.SetQuantity(1);
    blue.Use();
    Play(9.8);
    EXPECT_TRUE(blue.isUnderEffectNow);
}

// Draws 400 times so that each of the four potions can be expected to turn up; equality then also
// shows that AutoTouch and AutoHunt were not drawn.
TEST_F(Items, RandomDropsAreOnlyConsumables) {
    std::set<ItemName> drawn;
    for (int i = 0; i < 400; ++i) drawn.insert(stock->GetRandomItemNameForDrop());
    EXPECT_EQ(drawn, (std::set<ItemName>{ItemName::Berserker, ItemName::Bster_AutoAttack, ItemName::Bster_2_Coin,
                                          ItemName::Bster_5_AP}));
}

TEST_F(Items, TheStockIsSavedByIdInPoolOrderAndUnknownRowsAreSkipped) {
    // Ids 1 and 61 load as given, 999 matches no item and is passed over, and the negative count
    // for 20 becomes 0.
    stock->LoadItemStockData({{1, 3}, {61, 1}, {999, 7}, {20, -4}});
    EXPECT_EQ(stock->Quantity(ItemName::Berserker), 3);
    EXPECT_EQ(stock->Quantity(ItemName::AutoHunt), 1);
    EXPECT_EQ(stock->Quantity(ItemName::Bster_2_Coin), 0);
    EXPECT_EQ(stock->GetItemNameFromPool(61), ItemName::AutoHunt);
    EXPECT_FALSE(stock->IsValidItemID(999));
    Container_SaveData record;
    stock->OnNotify(record, ObservableState::SaveRequest);
    ASSERT_TRUE(record.items);
    // Rows follow the pool, not the order they were loaded in, and items with none in stock are
    // written with 0.
    const std::vector<std::array<std::int32_t, 2>> expected = {{1, 3}, {10, 0}, {20, 0}, {30, 0}, {60, 0}, {61, 1}};
    EXPECT_EQ(*record.items, expected);
}

}  // namespace
}  // namespace ew
