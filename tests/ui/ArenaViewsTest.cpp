/*
 * Drives the arena's views in a HUD session: the menu with its record and upgrade pages, the
 * blocker shown during the search for an opponent, the record slots, the name tags and the stat
 * board. Tests act through button touches and through the requests that the rest of the game
 * raises, then read the views, the wallet and the saved record. A challenge and a revenge both
 * cost 5 jewels, and the record view remembers which of the two is under way until the battle is
 * booked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/Mng_PlayerSkill.h"
#include "combat/SkillController.h"
#include "core/GameRequests.h"
#include "core/GameServicesIdentity.h"
#include "data/UnitDB.h"
#include "economy/UserProperty.h"
#include "persistence/Loader.h"
#include "platform/GameServices.h"
#include "savedata/BattleResult.h"
#include "ui/BattleResultSlot.h"
#include "ui/Blocker.h"
#include "ui/Btn_EachSkill.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/FMenu_Pvp.h"
#include "ui/HudSession.h"
#include "ui/LvlupPvpView.h"
#include "ui/NameTag.h"
#include "ui/NotEnoughJewelPopup.h"
#include "ui/RecordPvpView.h"
#include "ui/StatboardPvpView.h"

namespace ew {
namespace {

// Builds an opponent whose id follows from the alias, so two calls with the same alias describe
// the same player. Fields not set here keep PvpPacket's own defaults.
PvpPacket Opponent(std::string alias, int grwB = 12, int hp = 69) {
    PvpPacket p;
    p.id = "id-" + alias;
    p.alias = std::move(alias);
    p.skinName = static_cast<std::int32_t>(CharSkinName::Dra_Red);
    p.grwB = grwB;
    p.hp = hp;
    return p;
}

// The player between arena battles, with the arena's menu up.
class ArenaViewsTest : public HudSession {
protected:
    // Runs before each test. The arena and a boss trial of NotMetYet are set before the menu
    // request is raised, so the menu opens for a player who is between battles.
    ArenaViewsTest() {
        // The game saves from here on.
        Mng_PlayerSkill::Instance()->Controller().UpdateSkillLvl_N_Sync(SkillName::GrowBody, 5);
        ReachLevelTwo();
        wave().SetCurDungeon(DungeonName::Arena);
        wave().SetCurBossTrial(BossTrial::NotMetYet);
        GameRequests::Of(game()).arenaMenu.Raise();
        session->StepFrame();
    }
    UserProperty& wallet() { return *UserProperty::Instance(); }
    FMenu_Pvp& menu() { return *UILocator::S_fMenuPvp(); }
    Blocker& blocker() { return *UILocator::S_blocker(); }
    RecordPvpView& record() { return *UILocator::S_recordPvpView(); }
    // The search has to include inactive objects, because this page starts hidden behind the
    // record page.
    LvlupPvpView& upgradePage() { return *menu().gameObject().GetComponentInChildren<LvlupPvpView>(true); }
    void ShowPage(Component& page) { menu().SwitchSubmenu(page.gameObject()); }
    void RecordBattle(bool didWin, const PvpPacket& opponent) {
        GameRequests::Of(game()).arenaRecordBattle.Raise(didWin, opponent);
    }
    // Counts slots that are visible on screen, parents included, so the record page must be the
    // open one; behind another page the result is 0.
    int ShownSlots() {
        int shown = 0;
        for (auto* slot : record().Slots()) shown += slot->gameObject().ActiveInHierarchy() ? 1 : 0;
        return shown;
    }
    // The record list as a restart reads it back from the store.
    std::vector<BattleResult> Reloaded() {
        // A new Loader holds nothing from the running game, so what it returns came from the
        // store. With no record loaded the result is an empty list.
        Loader loader;
        loader.LoadPvpRecord();
        return loader.loadedPvpRecord.value_or(std::vector<BattleResult>{});
    }
};

TEST_F(ArenaViewsTest, TheArenaMenuIsUpWithItsRecordPageAndTheLocatorFindsEveryView) {
    EXPECT_EQ(Controller_FloatMenu::Instance()->CurMenuType(), FloatMenuType::Pvp);
    EXPECT_TRUE(record().gameObject().ActiveInHierarchy());
    EXPECT_FALSE(upgradePage().gameObject().ActiveInHierarchy());
    // The name tags come with a battle's names and go with empty ones.
    NameTag& tags = *UILocator::S_nameTag();
    GameRequests::Of(game()).arenaNameTags.Raise("용사", "도전자");
    EXPECT_TRUE(tags.PlayerName()->Shown());
    EXPECT_EQ(tags.EnemyName()->text, "도전자");
    GameRequests::Of(game()).arenaNameTags.Raise("", "");
    EXPECT_FALSE(tags.PlayerName()->Shown());
    EXPECT_FALSE(tags.EnemyName()->Shown());
    EXPECT_NE(UILocator::S_statboardPvpView(), nullptr);
    // Asked again while up, the menu stays up (a toggle would close it).
    GameRequests::Of(game()).arenaMenu.Raise();
    EXPECT_EQ(Controller_FloatMenu::Instance()->CurMenuType(), FloatMenuType::Pvp);
    // Switching to one page hides the other, which is why both are checked.
    ShowPage(upgradePage());
    EXPECT_FALSE(record().gameObject().ActiveInHierarchy());
    EXPECT_TRUE(upgradePage().gameObject().ActiveInHierarchy());
}

TEST_F(ArenaViewsTest, ChallengeWithoutTheFeeOnlyShowsTheNotEnoughJewelBoard) {
    std::vector<std::string> log;
    SetLogSink([&log](LogLevel, std::string_view, std::string_view m) { log.emplace_back(m); });
    // The flag is set beforehand as a marker. An accepted challenge clears it, so finding it still
    // true shows that the refusal came before any battle state was touched.
    record().SetWasRevengeBattle(true);
    wallet().SetNumJewel(3);
    menu().ChallengeBtn()->Touch();
    EXPECT_TRUE(UILocator::S_notEnoughJewelPopup()->IsBoardPop());
    EXPECT_EQ(wallet().NumJewel(), 3);
    EXPECT_FALSE(blocker().IsActive());
    EXPECT_TRUE(record().WasRevengeBattle());
    // The search line can be counted only in builds with tracing on; without it the log says
    // nothing about the search.
    if constexpr (kTraceEnabled) {
        EXPECT_EQ(std::count(log.begin(), log.end(), FMenu_Pvp::kSearchLog), 0);
    }
}

TEST_F(ArenaViewsTest, ChallengeWithTheFeeWaitsBehindTheBlockerAsAnOrdinaryBattle) {
    std::vector<std::string> log;
    SetLogSink([&log](LogLevel, std::string_view, std::string_view m) { log.emplace_back(m); });
    record().SetWasRevengeBattle(true);
    // With 7 jewels the fee of 5 leaves 2, so the payment differs from simply emptying the wallet.
    wallet().SetNumJewel(7);
    menu().ChallengeBtn()->Touch();
    EXPECT_EQ(wallet().NumJewel(), 2);
    ASSERT_TRUE(blocker().IsActive());
    EXPECT_EQ(blocker().Txt()->text, "대전 상대를 찾는 중...");
    EXPECT_FALSE(blocker().RetryBtn()->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(record().WasRevengeBattle());
    // Ask returns an optional because a request may have nobody to answer it. This demands an
    // answer, and that it is true.
    EXPECT_EQ(GameRequests::Of(game()).arenaBlockerShowing.Ask(), std::optional<bool>(true));
    if constexpr (kTraceEnabled) {
        EXPECT_EQ(std::count(log.begin(), log.end(), FMenu_Pvp::kSearchLog), 1);
    }
    // A failed fetch offers the retry, which hides itself when pressed.
    GameRequests::Of(game()).arenaBlockerText.Raise("연결 실패", true);
    EXPECT_EQ(blocker().Txt()->text, "연결 실패");
    ASSERT_TRUE(blocker().RetryBtn()->gameObject().ActiveInHierarchy());
    blocker().RetryBtn()->Touch();
    EXPECT_FALSE(blocker().RetryBtn()->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(blocker().IsActive());
    // Giving up leaves the arena; the fee is not given back.
    blocker().CloseBtn()->Touch();
    EXPECT_FALSE(blocker().IsActive());
    // An unanswered request falls back to true and would fail here, so the check passes only on an
    // actual answer of false.
    EXPECT_FALSE(GameRequests::Of(game()).arenaBlockerShowing.Ask().value_or(true));
    EXPECT_EQ(wallet().NumJewel(), 2);
}

TEST_F(ArenaViewsTest, TheRecordListKeepsTheTwentyNewestBattlesAndShowsThemInItsSlots) {
    // Even numbers are wins. New entries go to the front, so after 21 battles the list runs from
    // "21" down to "2".
    for (int i = 1; i <= 21; ++i) RecordBattle(i % 2 == 0, Opponent(std::to_string(i)));
    const auto& list = record().BattleResults();
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front().m_pvpPacket.alias, "21");
    EXPECT_EQ(list.back().m_pvpPacket.alias, "2");  // the first battle was dropped
    // Recording alone must have saved the list, since nothing here asks for a save.
    EXPECT_EQ(Reloaded(), list);
    // Shown, every entry has its slot and the content is as tall as the slots.
    EXPECT_EQ(ShownSlots(), 20);
    // A slot is 105 high, so 20 entries give 2100 and the three further down give 315.
    EXPECT_FLOAT_EQ(record().Content()->sizeDelta.y, 105.0f * 20);

    // After a restart with three battles, three slots show and the rest hide.
    record().Init({BattleResult(true, false, Opponent("a")), BattleResult(false, false, Opponent("b")),
                   BattleResult(false, true, Opponent("c"))});
    EXPECT_EQ(ShownSlots(), 3);
    EXPECT_FLOAT_EQ(record().Content()->sizeDelta.y, 105.0f * 3);
    // 만 stands for ten thousand, so 1만2545 reads as 12545.
    EXPECT_EQ(record().Slots()[1]->Txt_description()->text, "ID : b\n예상 전투력 : 1만2545");
}

TEST_F(ArenaViewsTest, ARevengeStartedFromALostEntryStaysUsedAfterTheListIsSavedAndReloaded) {
    RecordBattle(false, Opponent("복수상대"));
    BattleResultSlot& slot = *record().Slots()[0];
    ASSERT_TRUE(slot.Btn_Revenge()->Interactable());
    wallet().SetNumJewel(5);
    // Exactly 5 jewels are in the wallet, so this also covers a fee that uses up the last one.
    slot.Btn_Revenge()->Touch();
    EXPECT_EQ(wallet().NumJewel(), 0);
    // The opponent is the stored copy: it is announced at once, which takes
    // the blocker and the menu away for the announcement.
    EXPECT_FALSE(blocker().IsActive());
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::Inc_Special);
    EXPECT_TRUE(record().WasRevengeBattle());
    EXPECT_EQ(GameRequests::Of(game()).arenaWasRevengeBattle.Ask(), std::optional<bool>(true));
    EXPECT_TRUE(record().BattleResults()[0].triedRevenge);
    EXPECT_FALSE(slot.Btn_Revenge()->Interactable());
    // A second press, even with jewels, costs nothing and starts nothing.
    wallet().SetNumJewel(5);
    // Calls the handler directly, because the disabled button would swallow a touch. This tests
    // the handler's own refusal, apart from the button's state.
    slot.OnPressed_BtnRevenge();
    EXPECT_EQ(wallet().NumJewel(), 5);

    // The revenge is won and booked: the list is saved with both entries.
    RecordBattle(true, Opponent("복수상대"));
    wave().SetCurBossTrial(BossTrial::NotMetYet);
    GameRequests::Of(game()).arenaMenu.Raise();
    // Feeding the stored list back in stands for a restart. The used-up revenge must come from the
    // saved entry, not from what the view still had in memory.
    record().Init(Reloaded());
    ASSERT_EQ(record().BattleResults().size(), 2u);
    EXPECT_TRUE(record().BattleResults()[0].isRevenge);
    EXPECT_EQ(record().Slots()[0]->Txt_btnRevenge()->text, "복수성공");
    EXPECT_TRUE(record().BattleResults()[1].triedRevenge);
    EXPECT_FALSE(record().Slots()[1]->Btn_Revenge()->Interactable());
    // The label of a lost battle stays the same once its revenge is used; only the button is
    // disabled.
    EXPECT_EQ(record().Slots()[1]->Txt_btnRevenge()->text, "복수하기");
}

TEST_F(ArenaViewsTest, ASlotShowsTheOutcomeColourAndRevengeButtonOfItsEntry) {
    struct Case {
        bool didWin, isRevenge, triedRevenge;
        const char* result;
        Color panel;
        const char* label;
        bool usable;
    };
    // The button is usable only for a loss whose revenge has not been tried. A lost revenge counts
    // as a fresh loss, so the last case offers another try. The label tells three cases apart: a
    // plain win, a won revenge and a loss.
    const Case cases[] = {
        {true, false, false, "승리", BattleResultSlot::kBlue, "승리", false},
        {false, false, false, "패배", BattleResultSlot::kRed, "복수하기", true},
        {false, false, true, "패배", BattleResultSlot::kRed, "복수하기", false},
        {true, true, false, "승리", BattleResultSlot::kBlue, "복수성공", false},
        {false, true, false, "패배", BattleResultSlot::kRed, "복수하기", true},
    };
    BattleResultSlot& slot = *record().Slots()[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result) + " / " + c.label);
        BattleResult entry(c.didWin, c.isRevenge, Opponent("x"));
        // The constructor takes no triedRevenge, so it is set afterwards.
        entry.triedRevenge = c.triedRevenge;
        slot.FillSlot(entry);
        EXPECT_EQ(slot.Txt_result()->text, c.result);
        EXPECT_EQ(slot.Img_panel()->color, c.panel);
        EXPECT_EQ(slot.Txt_btnRevenge()->text, c.label);
        EXPECT_EQ(slot.Btn_Revenge()->Interactable(), c.usable);
        EXPECT_EQ(slot.Img_icon()->sprite, UnitDB::HeadIcon(CharSkinName::Dra_Red));
        slot.Clear();
    }
    // The colours as the designers gave them: (0.945, 0.286, 0.313) and (41, 171, 226).
    EXPECT_EQ(BattleResultSlot::kRed, (Color{241, 73, 80, 255}));
}

// Game services that count how often the player's arena entry is read.
class CountingServices : public OfflineGameServices {
public:
    // Points at the test's own counter, because the services object is handed over to the game and
    // the test keeps no pointer to it.
    int* reads;
    explicit CountingServices(int* r) : reads(r) {}
    void LoadScores(const std::string& board, ScoreQuery, PageCallback done) override {
        // Counts only the arena's board, so reads of other boards do not disturb the test. The
        // answer is given before the call returns, with rank 3 and score 120, the numbers the page
        // shows later.
        if (board == "leaderboard_pvp_scores") ++*reads;
        ScorePage page;
        page.valid = true;
        page.player = BoardEntry{3, "acct", 120, ""};
        if (done) done(page);
    }
};

TEST_F(ArenaViewsTest, TheUpgradePageAsksTheLeaderboardAtMostOnceEverySeventySeconds) {
    int reads = 0;
    game().Singleton<GameServicesIdentity>().isConnected = true;
    game().SetGameServices(std::make_unique<CountingServices>(&reads));
    // The record page in between closes the upgrade page, so the last step is a real second
    // opening.
    auto openTwice = [&] {
        ShowPage(upgradePage());
        ShowPage(record());
        ShowPage(upgradePage());
    };
    openTwice();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(upgradePage().Txt_arenaRank()->text, "투기장 랭킹 : 3위 - 120점");
    const double start = game().clock().time;
    // Plays 71 seconds of game time, just past the limit, and gives up at 80. The next two
    // openings add one read, which makes 2 in total.
    PlayUntil([&] { return game().clock().time - start > 71; }, 80);
    openTwice();
    EXPECT_EQ(reads, 2);
}

TEST_F(ArenaViewsTest, TheUpgradePageShowsBattleCoinsAndTheArenaRowsAndBoard) {
    ShowPage(upgradePage());
    // No leaderboard answer has arrived in this test, so the waiting text stays.
    EXPECT_EQ(upgradePage().Txt_arenaRank()->text, "투기장 랭킹 확인 중...");
    wallet().SetNumBattleCoin(1234567);
    // The page is already open when the wallet changes, so it must follow the change without being
    // reopened.
    EXPECT_EQ(upgradePage().Txt_numBattleCoin()->text, "1234567");
    ASSERT_EQ(upgradePage().Rows().size(), 3u);
    for (auto* row : upgradePage().Rows()) EXPECT_TRUE(row->IsPvpSkill());

    // The board: no socket gives touches, shown as "-0"; redrawn only after a stat change.
    StatboardPvpView& board = *UILocator::S_statboardPvpView();
    EXPECT_FALSE(board.IsDirty());
    const std::string right = board.Txt_DescRight()->text;
    EXPECT_NE(right.find("회 -0회\n"), std::string::npos) << right;
    EXPECT_EQ(board.Txt_Top()->text.rfind("예상 전투력 : ", 0), 0u);
    // A marker that any redraw would overwrite. It survives a Refresh while the board is clean and
    // goes after the stat notification. The stats themselves have not changed, so the redrawn text
    // equals the first one.
    board.Txt_DescRight()->text = "stale";
    board.Refresh();
    EXPECT_EQ(board.Txt_DescRight()->text, "stale");
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::PlayerStatChange);
    board.Refresh();
    EXPECT_EQ(board.Txt_DescRight()->text, right);
}

}  // namespace
}  // namespace ew
