// The catalogue as the player meets it: the bar button, the pages and their
// tabs, the character card's buttons and the pet store.
#include <gtest/gtest.h>

#include "HudSession.h"
#include "collection/SoulPiece.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/SkillController.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "economy/Mng_Drop.h"
#include "economy/UserProperty.h"
#include "ui/Btn_Galaxy.h"
#include "ui/CharacterCard.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/EachCataSlot.h"
#include "ui/FMenu_Catalogue.h"
#include "ui/FMenu_StorePet.h"
#include "ui/NoCallbackPopup.h"
#include "ui/StatBoard.h"

namespace ew {
namespace {

// The short accessors below dereference the scene's instances without a null check, so a test may
// use them only for objects the hud session has built.
class Catalogue : public HudSession {
protected:
    // Past the tutorial's first soul piece, whose lesson would start an episode of its own.
    Catalogue() { tutorial().MarkTutCompletion(Tut_Goal::EatingFirstSoulPiece); }
    void PressBarButton() { Find("BtnCatalogue")->GetComponent<Btn_Galaxy>()->Touch(); }
    Controller_FloatMenu& menus() { return *Controller_FloatMenu::Instance(); }
    CharacterCard& card() { return *CharacterCard::Instance(); }
    UserProperty& wallet() { return *UserProperty::Instance(); }
    Player& player() { return *Player::Instance(); }
    Pet& pet() { return *Pet::Instance(); }
    // For catalogue page types only: any other menu makes the cast yield null, which is then
    // dereferenced.
    FMenu_Catalogue& Page(FloatMenuType t) { return *dynamic_cast<FMenu_Catalogue*>(menus().FindMenu(t)); }
    // Looks for the record among the dragons first and then among the pets, so one helper serves
    // both kinds. It adds just the pieces still missing, so the skin becomes owned with none to
    // spare. A failed assertion here leaves this helper, not the calling test.
    void Own(CharSkinName skin) {
        SoulPiece* r = wallet().GetDraSoulPiece(skin);
        if (!r) r = wallet().GetPetSoulPiece(skin);
        ASSERT_NE(r, nullptr) << ToString(skin);
        r->AddSoulPiece(r->RemainingQtyToOwn(), false);
    }
    // Opens the page holding the skin and presses its slot, as a finger would.
    EachCataSlot& ShowCardOf(CharSkinName skin) {
        FMenu_Catalogue* page = catalogue::PageOf(game(), skin);
        EXPECT_NE(page, nullptr) << ToString(skin);
        // Asking for the menu that is already open would close it, so the change is made only when
        // another page, or none, is open.
        if (menus().CurMenu() != page) menus().ChangeCurMenuType(page->theBtmMenuType);
        EachCataSlot* slot = page->GetEachCataSlot(skin);
        slot->Button()->Touch();
        return *slot;
    }
    // The tests set the player's level through the level of the GrowBody skill.
    void SetGrowBody(int level) { Mng_PlayerSkill::Instance()->Controller().UpdateSkillLvl_N_Sync(SkillName::GrowBody, level); }
    CharSkinName CurDragon() { return player().curDraInfo()->TheSkinName(); }
};

TEST_F(Catalogue, TheBarButtonOpensThePageOfTheDragonWornOnItsCard) {
    PressBarButton();
    ASSERT_EQ(menus().CurMenuType(), FloatMenuType::Catalogue_Normal);
    ASSERT_TRUE(card().IsCardGOActive());
    EXPECT_EQ(card().CurEachCataSlot()->TheSkinName(), CurDragon());
    // The card belongs to the page, so dismissing the menu must hide it as well; the next opening
    // then has to choose its slot afresh.
    menus().DismissCurMenu();
    EXPECT_FALSE(card().IsCardGOActive()) << "the card goes with its page";

    Own(CharSkinName::Dra_Job_Knight);
    // The dragon worn now sits on another page, so the same button has to lead to Catalogue_Rare
    // instead of Catalogue_Normal.
    player().ChangePlyerSkin(CharSkinName::Dra_Job_Knight);
    PressBarButton();
    EXPECT_EQ(menus().CurMenuType(), FloatMenuType::Catalogue_Rare);
    EXPECT_EQ(card().CurEachCataSlot()->TheSkinName(), CharSkinName::Dra_Job_Knight);
}

TEST_F(Catalogue, FlippingPagesKeepsTheCardReopeningShowsTheDragonWorn) {
    ShowCardOf(CharSkinName::Dra_Red);
    ASSERT_EQ(card().CurEachCataSlot()->TheSkinName(), CharSkinName::Dra_Red);
    for (FloatMenuType tab : {FloatMenuType::Catalogue_Pet, FloatMenuType::Catalogue_Legend}) {
        SCOPED_TRACE(ToString(tab));
        // The tab is looked up below the page that is open at the moment, because the first tap
        // changes the page and the second tab has to be pressed on the new one.
        Tap(*Page(menus().CurMenuType()).gameObject().FindChild(std::string("Tab_") + ToString(tab))->GetComponent<UIButton>());
        EXPECT_EQ(menus().CurMenuType(), tab);
        EXPECT_TRUE(card().IsCardGOActive());
        // The red dragon is on neither of the two pages, yet the card keeps it: turning a page
        // does not choose a new slot.
        EXPECT_EQ(card().CurEachCataSlot()->TheSkinName(), CharSkinName::Dra_Red);
    }
    // Closing first makes the next change an opening rather than a page turn, and an opening
    // resets the card from the red dragon to the one worn.
    menus().DismissCurMenu();
    menus().ChangeCurMenuType(FloatMenuType::Catalogue_Normal);
    EXPECT_EQ(card().CurEachCataSlot()->TheSkinName(), CurDragon());
}

TEST_F(Catalogue, TheUseButtonIsOfferedOnlyForAnOwnedSkinNotInUse) {
    struct Case {
        CharSkinName skin;
        bool owned;
    };
    // Covers a dragon and a pet, each once owned and once not, since the two kinds are worn
    // through different objects.
    const Case cases[] = {{CharSkinName::Dra_Blue, true},
                          {CharSkinName::Dra_Red, false},
                          {CharSkinName::Pet_Job_Wiz, true},
                          {CharSkinName::Pet_Sleep, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.skin));
        if (c.owned) Own(c.skin);
        EachCataSlot& slot = ShowCardOf(c.skin);
        // Reads the skin in use from the pet or from the player, depending on the slot's kind, so
        // both kinds share the checks below. It is called again after the press to see the change.
        auto code = [&] { return slot.IsThisPetSlot ? pet().GetPetSkinCode() : static_cast<std::int32_t>(CurDragon()); };
        const std::int32_t before = code();
        EXPECT_EQ(card().Txt_BtnUse()->text, "사용하기");
        EXPECT_EQ(card().UseButton()->Interactable(), c.owned);
        // Pressed from code all the same, the unowned skin is not worn.
        card().OnPressed_BtnUse();
        if (!c.owned) {
            EXPECT_EQ(code(), before);
            continue;
        }
        EXPECT_EQ(code(), static_cast<std::int32_t>(c.skin));
        EXPECT_EQ(menus().CurMenu(), nullptr) << "using it closes the catalogue";
        // Using the skin closed the catalogue, so the card has to be opened again to show the new
        // state of its button.
        ShowCardOf(c.skin);
        EXPECT_EQ(card().Txt_BtnUse()->text, "사용 중");
        EXPECT_FALSE(card().UseButton()->Interactable());
        menus().DismissCurMenu();
    }
}

TEST_F(Catalogue, APetsSocketsReachTheBoardAndTheDropsAndTheNextPetReplacesThem) {
    auto* drop = Mng_Drop::Instance();
    ASSERT_NE(drop, nullptr);
    // The first drop row serves as the sample: its coin chance is noted before a pet is worn and
    // compared after each change of pet.
    const float baseCoinChance = drop->UnfixedHandler().RowsToApply().at(0).chance_Coin;
    // The worn dragon's own sockets may add speed already, so the expected figure is this value
    // plus the pet's 4, not 4 alone.
    const int skinSpeed = player().m_socketStatMonitor.attackSpd;
    // Refreshes the board and cuts out its attack speed line, from the label up to the line break.
    // If the label were missing, find would return npos and substr would throw, failing the test
    // instead of comparing an empty text.
    auto speedLine = [&] {
        StatBoard* board = StatBoard::Instance();
        board->RefreshBorad();
        const std::string& t = board->Txt_Desc()->text;
        const auto from = t.find("공격속도");
        return t.substr(from, t.find('\n', from) - from);
    };
    const std::string bare = speedLine();

    Own(CharSkinName::Pet_Wyvern_Lightning);  // attack speed 4
    Own(CharSkinName::Pet_Job_Lupin);         // coin and item chances 25 %
    ShowCardOf(CharSkinName::Pet_Wyvern_Lightning);
    card().UseButton()->Touch();
    EXPECT_NE(speedLine().find("+" + std::to_string(skinSpeed + 4) + "회"), std::string::npos) << speedLine();
    // The wyvern carries speed only, so wearing it must leave the coin chance where it was.
    EXPECT_FLOAT_EQ(drop->UnfixedHandler().RowsToApply().at(0).chance_Coin, baseCoinChance);

    ShowCardOf(CharSkinName::Pet_Job_Lupin);
    card().UseButton()->Touch();
    // Comparing the whole line with the one taken before any pet shows that the second pet
    // replaced the first one's bonus and did not add to it.
    EXPECT_EQ(speedLine(), bare) << "the wyvern's speed left with it";
    EXPECT_EQ(pet().m_socketStatMonitor.attackSpd, 0);
    EXPECT_GT(drop->UnfixedHandler().RowsToApply().at(0).chance_Coin, baseCoinChance);
}

// The store and the card sell the same way: from level 150, for the price in
// rubies, ten pieces at once that own the pet without an evolution.
TEST_F(Catalogue, BuyingAPetNeedsLevel150AndOwnsItAtOnceWithoutEvolution) {
    const UnitInfo* unit = DBLocator::S_unitDB().GetPetDBSlot(CharSkinName::Pet_Wyvern_Fire);
    ASSERT_EQ(unit->ThePriceUnit(), PriceUnit::Jewel);
    struct Case {
        const char* via;
        std::function<void()> buy;
        // The store and the card word their refusal slightly differently, so the text is kept with
        // each case.
        const char* refusal;
    };
    const Case cases[] = {
        {"store",
         [&] { FMenu_StorePet::Instance()->BuyButton(CharSkinName::Pet_Wyvern_Fire)->Touch(); },
         "150랩부터 구매할 수 있습니다!"},
        {"card",
         [&] {
             ShowCardOf(CharSkinName::Pet_Wyvern_Fire);
             card().OnPressed_BtnPurchase();
         },
         "150랩부터 구입할 수 있습니다!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.via);
        SoulPiece& record = *wallet().GetPetSoulPiece(CharSkinName::Pet_Wyvern_Fire);
        // Both cases buy the same pet, so the pieces from the first purchase are cleared before
        // the second.
        record.SetCurQty(0);
        // Seven rubies above the price: a refusal must leave price plus 7, and a purchase exactly
        // 7, which also shows that the price is taken once.
        wallet().SetNumJewel(unit->ThePrice() + 7);
        menus().ChangeCurMenuType(FMenu_StorePet::kMenuType);
        // One level below the limit; the same purchase is repeated at 150 to pin the boundary as
        // inclusive.
        SetGrowBody(149);
        c.buy();
        EXPECT_EQ(UILocator::S_noCallbackPopup()->Text()->text, c.refusal);
        EXPECT_EQ(wallet().NumJewel(), unit->ThePrice() + 7);
        EXPECT_EQ(record.CurQty(), 0);

        SetGrowBody(150);
        c.buy();
        EXPECT_TRUE(record.IsOwned());
        EXPECT_EQ(record.CurQty(), CharacterCard::kPiecesPerPetPurchase);
        EXPECT_EQ(wallet().NumJewel(), 7);
        // Gives an episode requested by the purchase a frame in which to start before the mode is
        // checked.
        session->StepFrame();
        EXPECT_TRUE(Mng_Episode::IsCombatModeNow()) << "no evolution episode";
        // The store is still open after the first case, and asking for it again would close it, so
        // the menu is dismissed before the next round.
        menus().DismissCurMenu();
    }
    // Once owned, the store says so and takes nothing.
    menus().ChangeCurMenuType(FMenu_StorePet::kMenuType);
    wallet().SetNumJewel(1000);
    // There is money enough here, so an unchanged 1000 can only come from the ownership check.
    FMenu_StorePet::Instance()->BuyButton(CharSkinName::Pet_Wyvern_Fire)->Touch();
    EXPECT_EQ(UILocator::S_noCallbackPopup()->Text()->text, "이미 가지고 있습니다.");
    EXPECT_EQ(wallet().NumJewel(), 1000);
}

TEST_F(Catalogue, TheCardCountsPiecesAndDrawsOneIconPerPiece) {
    // The quantity is set directly rather than added, which fixes the count at 3 of the 5 pieces
    // this dragon needs.
    wallet().GetDraSoulPiece(CharSkinName::Dra_Job_Knight)->SetCurQty(3);  // 3 of 5
    ShowCardOf(CharSkinName::Dra_Job_Knight);
    EXPECT_EQ(card().Txt_NumSoulPiece()->text, "영혼조각 보유량 (3/5)");
    // Sorts the icons into three groups: white for a piece held, another colour for one still
    // missing, inactive for those beyond the need. With 3 of 5 that gives 3 white, 2 dark, and the
    // rest of kNumPieceIcons hidden.
    int white = 0, black = 0, hidden = 0;
    for (UIImage* icon : card().Imgs_SoulPiece()) {
        if (!icon->gameObject().ActiveSelf()) ++hidden;
        else if (icon->color == Color::White()) ++white;
        else ++black;
    }
    EXPECT_EQ(white, 3);
    EXPECT_EQ(black, 2);
    EXPECT_EQ(hidden, CharacterCard::kNumPieceIcons - 5);
    ShowCardOf(CharSkinName::Dra_Slime_God);
    EXPECT_EQ(card().Txt_SkillDesc()->PlainText(), "??") << "the slime god keeps its secret";
}

}  // namespace
}  // namespace ew
