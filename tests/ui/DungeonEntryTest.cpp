/*
 * Checks the dungeon menu from its locked cards to the start of an expedition. The fixture opens
 * the menu inside a hud session; a test then changes progress in the story, the player's level or
 * the wallet, and refreshes the menu so that the cards read it again. Cards live on numbered
 * pages, and the menu remembers the last page seen. Pressing an open card charges its fee, closes
 * the menu and brings up the loader.
 */
#include <gtest/gtest.h>

#include "combat/Player.h"
#include "combat/SkillController.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "economy/UserProperty.h"
#include "story/StoryKeeper.h"
#include "ui/AdventureContent.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Btn_ToDG.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/DungeonLoader.h"
#include "ui/FMenu_Dungeon.h"
#include "ui/HudSession.h"
#include "ui/ICheckPrerequisite.h"

namespace ew {
namespace {

class DungeonEntry : public HudSession {
protected:
    DungeonEntry() {
        Controller_FloatMenu::Instance()->ChangeCurMenuType(FloatMenuType::Dungeon);
        // One frame lets the opened menu settle before a test reads its cards.
        session->StepFrame();
    }
    FMenu_Dungeon& menu() { return *FMenu_Dungeon::Instance(); }
    StoryKeeper& story() { return game().Singleton<StoryKeeper>(); }
    Btn_ToDG& Card(DungeonName d) { return *menu().ButtonOf(d); }
    // Also used to lower the level, as the arena test does when it goes from 160 back to 150.
    void SetGrowBody(int level) { Player::Instance()->m_skillController().UpdateSkillLvl_N_Sync(SkillName::GrowBody, level); }
    // What the card shows once its page is shown again.
    void Refresh() { menu().RefreshAllMenus(); }
    // Turns to whichever page holds the dungeon's card, so a test need not know the page number.
    void ShowPageOf(DungeonName d) { menu().ComposeDungeonMenu(menu().PageOf(d)); }
};

// Each rule kind, locked and then done, as its card shows it.
TEST_F(DungeonEntry, EachUnlockRuleNamesItsConditionUntilItIsMet) {
    struct Case {
        DungeonName dungeon;
        const char* lockedText;
        std::function<void()> meet;
    };
    // The order matters, because progress made by one case stays for the next and each card must
    // still be locked when its turn comes. The first case, for instance, raises the level but
    // clears nothing, so the second still finds the clear of the Ancient dungeon missing.
    const std::vector<Case> cases = {
        {DungeonName::Dungeon_Ancient, "30레벨에 잠금 해제", [&] { SetGrowBody(30); }},
        {DungeonName::Dungeon_Wyvern, "모험1 클리어 필요", [&] { story().MarkIsFullWaveCleared(DungeonName::Dungeon_Ancient); }},
        {DungeonName::Dungeon_Shrine, "스켈레톤 드래곤을 만나야 합니다", [&] { story().MarkHasMetSkeletonDragonBefore(); }},
        {DungeonName::Dungeon_Dream, "희귀 드래곤 3마리 수집 필요",
         [&] {
             // The grade is tested first, so owned counts rare dragons alone. The first three get
             // pieces and a fourth fails the comparison. The count stops at three to meet the rule
             // exactly.
             int owned = 0;
             for (const UnitInfo& dragon : DBLocator::S_unitDB().DraInfos())
                 if (dragon.TheSkinGrade() == CollectableSkinGrade::Rare && owned++ < 3)
                     UserProperty::Instance()->AddSoulPiece(dragon.TheSkinName(), 1000);
         }},
        {DungeonName::Dungeon_Space, "나폴레옹 드래곤 수집 필요",
         [&] { UserProperty::Instance()->AddSoulPiece(CharSkinName::Dra_Job_Napoleon, 1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.dungeon));
        Btn_ToDG& card = Card(c.dungeon);
        ShowPageOf(c.dungeon);
        // For the last case this also shows that the dragons collected just before did not include
        // the one it asks for.
        EXPECT_FALSE(card.MyPrerequisite()->IsPrerequisiteDone());
        EXPECT_EQ(card._txt_Title->text, "? ? ? ?");
        EXPECT_EQ(card._txt_Btn->text, c.lockedText);
        EXPECT_FALSE(card._myBtn->Interactable());
        c.meet();
        // The card is not expected to follow progress by itself; the refresh is what makes it read
        // the rule again.
        Refresh();
        EXPECT_TRUE(card.MyPrerequisite()->IsPrerequisiteDone());
        EXPECT_EQ(card._txt_Title->text, AdventureContent::Shipped(game()).Card(c.dungeon)->title);
        EXPECT_EQ(card._txt_Btn->text, "탐험 하기");
        EXPECT_TRUE(card._myBtn->Interactable());
    }
}

TEST_F(DungeonEntry, TheFeeBadgeShowsOnlyAFeeAndTheArenaCardOpensAtItsLevel) {
    // High enough for the arena card, which is locked again further down at 150.
    SetGrowBody(160);
    story().MarkIsFullWaveCleared(DungeonName::Dungeon_Ancient);
    Refresh();
    Btn_ToDG& ancient = Card(DungeonName::Dungeon_Ancient);
    EXPECT_TRUE(ancient._go_cleared->ActiveSelf());
    EXPECT_FALSE(ancient._go_EntranceFee->ActiveSelf());
    // Without a fee the button's text is anchored at the middle, 0.5; with a fee badge its lower
    // anchor moves up to make room, as the wyvern card shows below.
    EXPECT_EQ(ancient._txt_Btn->anchorMin.y, 0.5f);
    Btn_ToDG& wyvern = Card(DungeonName::Dungeon_Wyvern);
    EXPECT_FALSE(wyvern._go_cleared->ActiveSelf());
    EXPECT_TRUE(wyvern._go_EntranceFee->ActiveSelf());
    // This card is open but not yet cleared, so it shows its fee of 5, while the cleared Ancient
    // card has no badge.
    EXPECT_EQ(wyvern._txt_EntranceFee->text, "5");
    EXPECT_GT(wyvern._txt_Btn->anchorMin.y, 0.5f);
    Btn_ToDG& arena = Card(DungeonName::Arena);
    EXPECT_EQ(arena._txt_Btn->text, "투기장 가기");
    EXPECT_FALSE(arena._go_EntranceFee->ActiveSelf());
    EXPECT_TRUE(arena._myBtn->Interactable());
    // An open card is not an entered one: the story records an entry on the press, not on the
    // unlock.
    EXPECT_FALSE(story().HasEnteredBefore(DungeonName::Arena));
    // The level drops, and the card must lock again, so the state is worked out at each refresh
    // and not kept from the earlier unlock.
    SetGrowBody(150);
    Refresh();
    EXPECT_FALSE(arena._myBtn->Interactable());
}

TEST_F(DungeonEntry, TheMenuTurnsItsPagesAndReopensOnTheLastOneSeen) {
    EXPECT_EQ(menu()._menuTitle->text, "모험 모드 1/3");
    EXPECT_FALSE(menu()._btn_toPreviousPage->Interactable());
    EXPECT_TRUE(menu()._btn_toNextPage->Interactable());
    EXPECT_TRUE(Card(DungeonName::Dungeon_Ancient).gameObject().ActiveInHierarchy());
    // Three presses from page 1 of 3: the first two reach page 3, and the third has nowhere to go.
    menu().OnPressed_BtnToNextPage();
    menu().OnPressed_BtnToNextPage();
    menu().OnPressed_BtnToNextPage();  // stays on the last
    EXPECT_EQ(menu()._menuTitle->text, "모험 모드 3/3");
    // Pages are counted from 1, as in the title.
    EXPECT_EQ(menu().LastVisitedPage(), 3);
    EXPECT_FALSE(menu()._btn_toNextPage->Interactable());
    EXPECT_TRUE(menu()._btn_toPreviousPage->Interactable());
    EXPECT_FALSE(Card(DungeonName::Dungeon_Ancient).gameObject().ActiveInHierarchy());
    EXPECT_TRUE(Card(DungeonName::Dungeon_Desert).gameObject().ActiveInHierarchy());
    // The menu is really closed and opened here, so the page seen afterwards comes from what the
    // menu remembered.
    Controller_FloatMenu::Instance()->DismissCurMenu();
    Controller_FloatMenu::Instance()->ChangeCurMenuType(FloatMenuType::Dungeon);
    EXPECT_EQ(menu()._menuTitle->text, "모험 모드 3/3");
    EXPECT_TRUE(Card(DungeonName::Dungeon_Desert).gameObject().ActiveInHierarchy());
}

TEST_F(DungeonEntry, TheShrineIsFoundWithoutAnEpisodeButRecordedAsEntered) {
    story().MarkHasMetSkeletonDragonBefore();
    // More than the fee, so the balance afterwards, 90, shows a charge of 10.
    UserProperty::Instance()->SetNumJewel(100);
    Refresh();
    menu().ComposeDungeonMenu(1);
    // Taken before the press, since the session may have requested episodes of its own by then.
    const int requested = episode().EpisodesRequested();
    ASSERT_TRUE(Card(DungeonName::Dungeon_Shrine)._myBtn->Button()->Press());
    EXPECT_TRUE(story().HasEnteredBefore(DungeonName::Dungeon_Shrine));
    EXPECT_EQ(episode().EpisodesRequested(), requested);
    EXPECT_EQ(UserProperty::Instance()->NumJewel(), 90);
    EXPECT_EQ(Controller_FloatMenu::Instance()->CurMenu(), nullptr);
    // The loader appears some time after the press, so the session is played on until it shows,
    // within a limit of 2.
    ASSERT_TRUE(PlayUntil([] { return DungeonLoader::Instance()->IsShown(); }, 2));
    EXPECT_EQ(DungeonLoader::Instance()->_txt_title->text, "모험7. 드래곤 신전");
    EXPECT_EQ(DungeonLoader::Instance()->_txt_desc->text, "드래곤 신전으로 떠납니다...");
    EXPECT_FALSE(DungeonLoader::Instance()->_txt_story->text.empty());
    EXPECT_FALSE(DungeonLoader::Instance()->_go_icon->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace ew
