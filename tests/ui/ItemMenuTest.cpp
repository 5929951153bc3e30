/*
 * Checks how items are bought, counted and used from the battle screen's item menu and its quick
 * buttons. The fixture empties the stock and opens the menu; a test then changes the stock or the
 * wallet, or presses something, and compares the item with the menu entry and quick button that
 * show it. Potions are used up and have an effect that ends, while an aid such as AutoHunt is held
 * once and toggled. A touch reaches only what lies uncovered, so the menu or a board is closed
 * first where it would be in the way, and some tests call the press handler directly.
 */
#include <gtest/gtest.h>

#include "economy/ItemStats.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "ui/HudSession.h"
#include "ui/AutoHunt_QB.h"
#include "ui/AutoUse.h"
#include "ui/Btn_EachItem.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FMenu_Item.h"
#include "ui/ItemAutoUseSwitch.h"
#include "ui/NotEnoughJewelPopup.h"
#include "ui/QuickBtn.h"

namespace ew {
namespace {

// The battle screen of a new player in combat, the prologue behind it, every
// item at zero and the item menu open.
class ItemMenu : public HudSession {
protected:
    // The stock is emptied because the run so far may have filled it, and the tests count from
    // zero. The frame at the end lets the opened menu settle before a test aims a touch at it.
    ItemMenu() {
        episode().SetCurGameMode(GameMode_Dragon::CombatMode);
        for (const auto& item : stock().Items()) item->SetQuantity(0);
        menu().ActivateMenu(true);
        session->StepFrame();
    }
    Mng_Item& stock() { return *Mng_Item::Instance(); }
    FMenu_Item& menu() { return *FMenu_Item::Instance(); }
    Btn_EachItem& Entry(ItemName n) { return *menu().SubMenu(n); }
    // The search includes inactive buttons. The result is used without a check, so ask only for
    // items that have a quick button.
    QuickBtn& Quick(ItemName n) {
        return *game().FindObjectOfType<QuickBtn>(true, [n](QuickBtn* b) { return b->TheItemName() == n; });
    }
    Item& Get(ItemName n) { return *stock().GetItem(n); }
};

TEST_F(ItemMenu, EntriesShowTheItemAndFollowItsCount) {
    Btn_EachItem& blue = Entry(ItemName::Bster_AutoAttack);
    EXPECT_EQ(blue.Txt_Head()->text, "파란 물약");
    EXPECT_EQ(blue.Txt_Price()->text, "5루비");
    EXPECT_EQ(blue.Txt_Qty()->text, "0개\n보유중");
    EXPECT_FALSE(blue.Btn_UseItem()->interactable);
    EXPECT_FALSE(Quick(ItemName::Bster_AutoAttack).Interactable());
    // One entry for each kind of item in the stock, held or not.
    EXPECT_EQ(menu().Btns_Submenu().size(), stock().Items().size());
    stock().AddItem(ItemName::Bster_AutoAttack, 3);
    EXPECT_EQ(blue.Txt_Qty()->text, "3개\n보유중");
    EXPECT_TRUE(blue.Btn_UseItem()->interactable);
    EXPECT_TRUE(Quick(ItemName::Bster_AutoAttack).Interactable());
    // Using it from the quick button (the open menu would cover it) greys both until the effect is over.
    menu().ActivateMenu(false);
    Tap(*Quick(ItemName::Bster_AutoAttack).Btn()->Button());
    EXPECT_TRUE(Get(ItemName::Bster_AutoAttack).isUnderEffectNow);
    EXPECT_EQ(blue.Txt_Qty()->text, "2개\n보유중");
    // Two potions are left, so it is the running effect and not the count that greys the button.
    EXPECT_FALSE(blue.Btn_UseItem()->interactable);
    EXPECT_FALSE(Quick(ItemName::Bster_AutoAttack).Interactable());
    EXPECT_LT(Quick(ItemName::Bster_AutoAttack).Gauge()->fillAmount, 0.1f);
}

TEST_F(ItemMenu, BuyingWithTooFewRubiesChangesNothingButOpensTheJewelBoard) {
    auto& wallet = *UserProperty::Instance();
    Btn_EachItem& red = Entry(ItemName::Berserker);
    // One ruby short is the closest case that must fail; the exact price further down must succeed
    // and leave 0.
    const int price = Get(ItemName::Berserker).price;
    wallet.SetNumJewel(price - 1);
    auto* jewelBoard = NotEnoughJewelPopup::Instance();
    const int boardsBefore = jewelBoard->TimesActivated();
    Tap(*red.Btn_Purchase());
    EXPECT_EQ(wallet.NumJewel(), price - 1);
    EXPECT_EQ(Get(ItemName::Berserker).quantity, 0);
    EXPECT_EQ(jewelBoard->TimesActivated(), boardsBefore + 1);
    // The refused purchase left this board up, so it is dismissed before the next try.
    jewelBoard->OnPressed_BtnNo();
    wallet.SetNumJewel(price);
    red.OnPressed_Btn_PurcahseItem();
    EXPECT_EQ(wallet.NumJewel(), 0);
    EXPECT_EQ(Get(ItemName::Berserker).quantity, 1);
    // Of the two attempts only the paid one is counted.
    EXPECT_EQ(game().Singleton<ItemStats>().bought, 1);
}

TEST_F(ItemMenu, AnAidIsBoughtOnceAndItsQuickButtonAppearsAndToggles) {
    auto& wallet = *UserProperty::Instance();
    Item& hunt = Get(ItemName::AutoHunt);
    auto* qb = game().FindObjectOfType<AutoHunt_QB>(true);
    ASSERT_NE(qb, nullptr);
    EXPECT_FALSE(qb->gameObject().ActiveSelf()) << "shown only while held";
    // Enough for two, so the second purchase can fail only because the aid is already held, and
    // one price stays in the wallet.
    wallet.SetNumJewel(hunt.price * 2);
    Entry(ItemName::AutoHunt).OnPressed_Btn_PurcahseItem();
    Entry(ItemName::AutoHunt).OnPressed_Btn_PurcahseItem();
    EXPECT_EQ(hunt.quantity, 1);
    EXPECT_EQ(wallet.NumJewel(), hunt.price) << "a held aid is not sold twice";
    EXPECT_FALSE(Entry(ItemName::AutoHunt).Btn_Purchase()->interactable);
    ASSERT_TRUE(qb->gameObject().ActiveSelf());
    qb->Btn()->Touch();
    EXPECT_TRUE(hunt.isUnderEffectNow);
    qb->Btn()->Touch();
    EXPECT_FALSE(hunt.isUnderEffectNow);
    // Switching an aid on and off does not use it up, unlike a potion.
    EXPECT_EQ(hunt.quantity, 1);
}

TEST_F(ItemMenu, AutomaticUseDrinksARegisteredPotionAgainAndSwitchesItselfOffWhenNoneCanGoOn) {
    Item& blue = Get(ItemName::Bster_AutoAttack);
    // A short effect keeps the waits small. The two potions go like this: one at once, leaving 1,
    // the next after about 5 s, leaving 0, and the effect ends about 5 s later. Each wait allows 8
    // s.
    blue._base_effectDur = 5;
    blue.SetQuantity(2);
    auto* autoUse = game().FindObjectOfType<AutoUse>(true);
    ASSERT_NE(autoUse, nullptr);
    autoUse->OnPressed_Btn();
    EXPECT_TRUE(AutoUse::IsUnderEffect());
    EXPECT_TRUE(blue.isUnderEffectNow) << "used the moment the switch went on";
    EXPECT_EQ(blue.quantity, 1);
    ASSERT_TRUE(PlayUntil([&] { return blue.quantity == 0; }, 8));
    EXPECT_TRUE(blue.isUnderEffectNow) << "used again as soon as the first ran out";
    ASSERT_TRUE(PlayUntil([&] { return !blue.isUnderEffectNow; }, 8));
    // The switch need not notice at once that nothing is left; it gets two of its cycles and a
    // small margin.
    EXPECT_TRUE(PlayUntil([] { return !AutoUse::IsUnderEffect(); }, 2 * AutoUse::CYCLE_SECONDS + 0.1));
    EXPECT_EQ(game().Singleton<ItemStats>().used[ItemName::Bster_AutoAttack], 2);
}

TEST_F(ItemMenu, AnUnregisteredPotionIsLeftAloneByAutomaticUse) {
    Item& yellow = Get(ItemName::Bster_2_Coin);
    // With one in stock, only the missing registration can keep the potion from being used.
    yellow.SetQuantity(1);
    auto* sw = Entry(ItemName::Bster_2_Coin).gameObject().GetComponentInChildren<ItemAutoUseSwitch>();
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->Txt()->text, ItemAutoUseSwitch::kRegistered);
    Tap(*sw->Button());
    EXPECT_EQ(sw->Txt()->text, ItemAutoUseSwitch::kUnregistered);
    EXPECT_FALSE(yellow.IsAutoUseMember());
    stock().SetAutoUseOn(true);
    EXPECT_FALSE(yellow.isUnderEffectNow);
    EXPECT_EQ(yellow.quantity, 1);
}

TEST_F(ItemMenu, TheMenuButtonIsOffInTheArena) {
    // Several buttons share this component type, so the wanted one is picked by its name value.
    auto* open = game().FindObjectOfType<Btn_Galaxy>(true, [](Btn_Galaxy* b) { return b->theBtnName == BtnName::Btn_Item; });
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->Interactable());
    wave().SetCurDungeon(DungeonName::Arena);
    EXPECT_FALSE(open->Interactable());
    wave().SetCurDungeon(DungeonName::Field);
    EXPECT_TRUE(open->Interactable());
}

}  // namespace
}  // namespace ew
