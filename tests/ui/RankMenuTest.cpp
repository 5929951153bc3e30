/*
 * Exercises the rank menu from its score arithmetic to the reports it sends, the standing it
 * writes and the full leaderboard screen. The fixture drives a HUD session: helpers set the body
 * level and owned dragons, SignIn swaps in recording boards, and Open and Close show the menu one
 * frame at a time. Tests that never sign in run on the session's own offline boards. Level-ups and
 * soul piece changes are raised through ObserverLocator, so submissions can be checked without
 * opening the menu. The last test builds its own Game with a fake HTTP client, because it follows
 * a request down to its body.
 */
#include <gtest/gtest.h>

#include "arena/RankTierCalculator.h"
#include "arena/RankTierDB.h"
#include "combat/Player.h"
#include "combat/SkillController.h"
#include "core/GameServicesIdentity.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "economy/UserProperty.h"
#include "online/MyAzFunction.h"
#include "online/MyLeaderBoard.h"
#include "online/OnlineConfig.h"
#include "online/OnlineDoubles.h"
#include "online/RemoteSetting.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/FMenu_Rank.h"
#include "ui/HudSession.h"
#include "ui/LeaderboardScreen.h"

namespace ew {
namespace {

using Entry = GameServices::BoardEntry;

// The account's boards: every report recorded, the player's entry on each
// board answered at once.
class Boards : public testing::FakeGameServices {
public:
    // Kept in call order across all boards, so comparing the whole vector checks the order of
    // submissions as well as their values.
    std::vector<std::pair<std::string, std::int64_t>> reports;
    std::map<std::string, Entry> mine;
    int reads = 0;
    Boards() { authenticated = true; }
    // Answers before returning, so a test sees the finished submission without stepping further
    // frames for it.
    void SubmitScore(const std::string& board, std::int64_t score, SubmitCallback done) override {
        reports.emplace_back(board, score);
        if (done) done(true);
    }
    // The query is ignored and rows stay unfilled. A board absent from `mine` still yields a valid
    // page, just with its player field untouched, so a missing standing isn't presented as a
    // failed read.
    void LoadScores(const std::string& board, ScoreQuery, PageCallback done) override {
        ++reads;
        ScorePage page;
        page.valid = true;
        if (auto it = mine.find(board); it != mine.end()) page.player = it->second;
        if (done) done(page);
    }
};

// Helpers share the session's singletons, so a level or dragon set before Open is what the menu
// counts when it is shown.
class RankMenu : public HudSession {
protected:
    // The cast is unchecked and the result is dereferenced at once; it relies on the session
    // having registered an FMenu_Rank under the Rank type.
    FMenu_Rank& menu() { return *static_cast<FMenu_Rank*>(Controller_FloatMenu::Instance()->FindMenu(FloatMenuType::Rank)); }
    // The type is changed only when Rank isn't already current, so a second Open counts as a new
    // showing only after Close has dismissed the menu. The frame step lets the showing take effect
    // before the test looks at it.
    void Open() {
        auto& c = *Controller_FloatMenu::Instance();
        if (c.CurMenuType() != FloatMenuType::Rank) c.ChangeCurMenuType(FloatMenuType::Rank);
        session->StepFrame();
    }
    void Close() {
        Controller_FloatMenu::Instance()->DismissCurMenu();
        session->StepFrame();
    }
    // The account's boards, signed in as 용사.
    Boards& SignIn() {
        // The reference is taken before the move hands ownership to the game; it stays usable only
        // while the game keeps these services.
        auto b = std::make_unique<Boards>();
        Boards& ref = *b;
        game().SetGameServices(std::move(b));
        auto& id = game().Singleton<GameServicesIdentity>();
        id.isConnected = true;
        id.playerId = "acct-1";
        id.alias = "용사";
        return ref;
    }
    void SetGrowBody(int level) { Player::Instance()->m_skillController().UpdateSkillLvl_N_Sync(SkillName::GrowBody, level); }
    // Owns the first `n` dragons of a grade in the table.
    void Own(CollectableSkinGrade grade, int n) {
        // The grade is tested before `n--`, so other grades don't use up the count: with n = 2,
        // the first two matching dragons are raised to the quantity needed to own them. A dragon
        // without a soul piece is skipped but still counts towards n.
        for (const UnitInfo& u : DBLocator::S_unitDB().DraInfos())
            if (u.TheSkinGrade() == grade && n-- > 0)
                if (SoulPiece* p = UserProperty::Instance()->GetDraSoulPiece(u.TheSkinName())) p->SetCurQty(p->RequiedQtyToOwn());
    }
};

TEST_F(RankMenu, TheCatalogueScoreWeighsTheGradesAndTheSumAddsTheLevel) {
    EXPECT_EQ(FMenu_Rank::CataScoreOf(3, 10, 4, 2, 1), 73);
    EXPECT_EQ(250 + FMenu_Rank::CataScoreOf(3, 10, 4, 2, 1), 323);
    // The table has one dragon a player starts with.
    SetGrowBody(250);
    Own(CollectableSkinGrade::Normal, 10);
    Own(CollectableSkinGrade::Rare, 4);
    Own(CollectableSkinGrade::Variety, 2);
    Own(CollectableSkinGrade::Legend, 1);
    // Same 10, 4, 2 and 1 as in the direct call, but with the single starting dragon in place of
    // the first argument's 3, which brings 73 down to 71. The sum is then 250 + 71 = 321.
    EXPECT_EQ(menu().CalcCataScore(), 71);
    EXPECT_EQ(menu().CalcSumScore(), 321);
}

TEST_F(RankMenu, OnlyTheFirstShowingOfTheRunSubmitsTheThreeScores) {
    Boards& boards = SignIn();
    SetGrowBody(250);
    const std::int64_t cata = menu().CalcCataScore();
    Open();
    // The order matters: level first, then catalogue, then their sum. The second comparison uses
    // the same list, so anything appended by the second showing would fail it.
    const std::vector<std::pair<std::string, std::int64_t>> first = {
        {MyLeaderBoard::kLvlBoard, 250}, {MyLeaderBoard::kCataBoard, cata}, {MyLeaderBoard::kBestBoard, 250 + cata}};
    EXPECT_EQ(boards.reports, first);
    Close();
    Open();
    EXPECT_EQ(boards.reports, first);
    EXPECT_EQ(boards.reads, 2) << "each showing reads the player's standing";
}

TEST_F(RankMenu, TheStandingIsWrittenWithItsTierOnceTheTiersHaveTheirBounds) {
    Boards& boards = SignIn();
    RankTierDB& tiers = RankTierDB::Of(game());
    ASSERT_FALSE(tiers.IsInited());
    // The standing shown comes from the best-score board. With no tier bounds yet, rank 7 is
    // written plainly and the icon stays hidden.
    boards.mine[MyLeaderBoard::kBestBoard] = {7, "acct-1", 323, ""};
    Open();
    EXPECT_EQ(menu().TxtToDisplay()->text, "용사\n순위 : 7\n점수 : 323");
    EXPECT_FALSE(menu().ImgRankTierIcon()->gameObject().ActiveSelf());
    EXPECT_EQ(menu().TxtBoardKind()->text, "");

    // The accepted setting gives the tiers their bounds.
    RemoteSetting::Instance()->SetM_LoadResult(RemoteSetting::LoadResult::OK);
    ASSERT_TRUE(RankTierDB::Of(game()).IsInited());
    const EachRankTierInfo& challenger = RankTierDB::Of(game()).ValidEachRankTierInfos()[0];
    const EachRankTierInfo& master = RankTierDB::Of(game()).ValidEachRankTierInfos()[1];
    // Position within a tier is counted from the end of the tier above: if the first tier ended at
    // rank 10, rank 13 would be third in the second. The global rank gets its own line.
    const int rank = challenger.calculatedMaxRank + 3;
    menu().ComposeUI(FakeScoreTemplate(rank, 500).ToEntry());
    EXPECT_EQ(menu().TxtToDisplay()->text,
              fmt::format("용사\n마스터 랭커 중 3위\n점수 : 500\n글로벌 순위 : {}", rank));
    EXPECT_TRUE(menu().ImgRankTierIcon()->gameObject().ActiveSelf());
    EXPECT_EQ(menu().ImgRankTierIcon()->sprite, master.icon.sprite);
    EXPECT_EQ(menu().ImgRankTierIcon()->sprite, "tier_star");
    // In the top tier nothing is subtracted, so the tier position and the global rank are both 1.
    menu().ComposeUI(FakeScoreTemplate(1, 900).ToEntry());
    EXPECT_EQ(menu().TxtToDisplay()->text, "용사\n챌린저 랭커 중 1위\n점수 : 900\n글로벌 순위 : 1");

    // An empty entry leaves the text as it was.
    menu().ComposeUI(Entry{});
    EXPECT_EQ(menu().TxtToDisplay()->text, "용사\n챌린저 랭커 중 1위\n점수 : 900\n글로벌 순위 : 1");
}

TEST_F(RankMenu, AFlaggedPlayerSeesTheErrorAndReachesNoBoard) {
    Boards& boards = SignIn();
    // Must be set before Open, since the showing itself would otherwise submit and read.
    Mng_Game::Instance()->Guard().isDeviceRooted = true;
    Open();
    EXPECT_EQ(menu().TxtToDisplay()->text, "점수 제출이 불가능 합니다.(Error code : 510970)");
    EXPECT_EQ(menu().TxtVersionInfo()->text, "ver. 1.4.2.");
    // Level-ups and soul pieces submit nothing either.
    ObserverLocator::Instance().GrowBodyLvlMonitor().NotifyObserver(300, ObservableState::GrowBodyLevelUp);
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::NumSoulPieceChange);
    EXPECT_TRUE(boards.reports.empty());
    EXPECT_EQ(boards.reads, 0);
}

TEST_F(RankMenu, LevelsAndSoulPiecesKeepTheBoardsCurrent) {
    Boards& boards = SignIn();
    SetGrowBody(400);
    const std::int64_t cata = menu().CalcCataScore();
    ObserverLocator::Instance().GrowBodyLvlMonitor().NotifyObserver(400, ObservableState::GrowBodyLevelUp);
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::NumSoulPieceChange);
    // The level-up sends the sum and then the level; the soul piece change sends the sum and then
    // the catalogue score. The sum therefore appears twice with the same value, as nothing changed
    // in between.
    const std::vector<std::pair<std::string, std::int64_t>> expected = {{MyLeaderBoard::kBestBoard, 400 + cata},
                                                                         {MyLeaderBoard::kLvlBoard, 400},
                                                                         {MyLeaderBoard::kBestBoard, 400 + cata},
                                                                         {MyLeaderBoard::kCataBoard, cata}};
    std::vector<std::pair<std::string, std::int64_t>> mine;
    // The arena's power board listens to the same level-ups.
    for (const auto& r : boards.reports)
        if (r.first != MyLeaderBoard::kPowerBoard) mine.push_back(r);
    EXPECT_EQ(mine, expected);
}

TEST_F(RankMenu, OnThisMachineTheStandingAndTheScreenSayTheyAreOffline) {
    // No SignIn here, so the scores go to the session's default boards and the player is the sole
    // entry.
    SetGrowBody(250);
    const std::int64_t sum = menu().CalcSumScore();
    Open();
    EXPECT_EQ(menu().TxtBoardKind()->text, "오프라인 기록 (이 기기)");
    EXPECT_EQ(menu().TxtToDisplay()->text, fmt::format("나\n점수 : {}", sum));
    EXPECT_FALSE(menu().ImgRankTierIcon()->gameObject().ActiveSelf()) << "a board of one has no tiers";
    // The simulator's summary names what each board took; the boards that took nothing are left out.
    const auto taken = session->Summarize().leaderboardScores;
    EXPECT_EQ(taken.at(MyLeaderBoard::kBestBoard), sum);
    EXPECT_EQ(taken.at(MyLeaderBoard::kLvlBoard), 250);
    EXPECT_FALSE(taken.contains(MyLeaderBoard::kPvpBoard));
    // Doubled braces are fmt's escape for one literal brace. The match also fixes the best-score
    // board as the first key, with another board following it.
    EXPECT_NE(session->Summarize().ToJson().find(fmt::format("\"leaderboard_scores\":{{\"leaderboard_best_scores\":{},", sum)),
              std::string::npos);

    auto* global = Find("BtnGlobalLB");
    ASSERT_TRUE(global);
    Tap(*global->GetComponent<UIButton>());
    LeaderboardScreen& screen = *LeaderboardScreen::Instance();
    ASSERT_TRUE(screen.IsShown());
    EXPECT_EQ(screen.TxtTitle()->text, "전체 랭킹 · 오프라인 기록 (이 기기)");
    EXPECT_EQ(screen.Rows()[0].rank->text, "1");
    EXPECT_EQ(screen.Rows()[0].alias->text, "나");
    EXPECT_EQ(screen.Rows()[0].score->text, std::to_string(sum));
    // The second row exists but has a blank rank, so the row widgets outnumber the entries and
    // unused ones are cleared.
    EXPECT_EQ(screen.Rows()[1].rank->text, "");
    EXPECT_EQ(screen.TxtOwnRow()->text, fmt::format("내 기록 : 1위 - {}점", sum));
    screen.ShowBoard(MyLeaderBoard::kLvlBoard);
    EXPECT_EQ(screen.Rows()[0].score->text, "250");
    // Nothing was submitted to this board, so switching to it must replace the earlier rows with
    // the empty status and the no-record line.
    screen.ShowBoard(MyLeaderBoard::kPvpBoard);
    EXPECT_EQ(screen.TxtStatus()->text, LeaderboardScreen::kEmptyText);
    EXPECT_EQ(screen.TxtOwnRow()->text, LeaderboardScreen::kNoOwnRow);
}

TEST_F(RankMenu, TheDevelopersReaderWritesTheBoardAsTheAccountHandsItOver) {
    GameServices::ScorePage page;
    page.valid = true;
    page.player = Entry{2, "me", 40, ""};
    page.rows = {{1, "a", 90, "A"}, {2, "me", 40, ""}};
    // Each row prints its rank, user id and score; the fourth field, "A" in the first row, does
    // not appear in the text.
    EXPECT_EQ(LBCrawler::Describe(page),
              "Leaderboard data valid: true\nLocalPlayer Rank : 2, userID : me, score : 40\nScores / "
              "\nRank: 1, userID : a, score : 90\nRank: 2, userID : me, score : 40");
}

TEST(RankMenuCheckpoints, OnlyTheSeasonsMarksAtTheirLevelsAreSent) {
    struct Case {
        int level;
        std::int32_t size;
        const char* mark;  // none: nothing sent
    };
    // Levels must match exactly: 4900 gives "M" while 4901 gives nothing. The board size matters
    // too, as the same 4900 gives nothing at 5894 or 0.
    const Case cases[] = {{4850, 5960, "N"}, {4900, 5960, "M"}, {4985, 5960, "I"}, {4999, 5960, "A"},
                          {5000, 5960, "AAA"}, {4901, 5960, nullptr}, {5001, 5960, nullptr}, {4849, 5960, nullptr},
                          {4900, 5894, nullptr}, {4900, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} on a board of {}", c.level, c.size));
        const auto mark = FMenu_Rank::CheckpointMark(c.level, c.size);
        if (c.mark) {
            EXPECT_EQ(mark, std::optional<std::string>(c.mark));
        } else {
            EXPECT_FALSE(mark);
        }
    }

    // The level-up itself, with the season's setting in force.
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    Game game{2};
    game.Singleton<OnlineConfig>().serverUrl = "http://setting.test";
    auto http = std::make_unique<testing::FakeHttpClient>();
    // Taken before the client is moved into the game, so the test can still read the recorded
    // requests afterwards.
    auto* sent = http.get();
    http->route = [](const HttpRequest& r) {
        if (r.url == "http://setting.test/ekp_andr_kr")
            return testing::FakeHttpClient::Ok(R"({"leaderboardSize": 5960, "minCompatVer": "0.0.0", "gatewayFunc": "http://gw.test/g",
                "rankTierDistribution": [0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09,
                                         0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 1.0]})");
        return testing::FakeHttpClient::Ok("{}");
    };
    game.SetHttp(std::move(http));
    auto& id = game.Singleton<GameServicesIdentity>();
    id.isConnected = true;
    id.playerId = "acct-1";
    auto& managers = game.CreateObject("managers");
    auto& rs = managers.AddComponent<RemoteSetting>();
    managers.AddComponent<MyAzFunction>();
    // The menu is instantiated but never opened, so the stamp found below comes from the level-up
    // notifications and not from a showing.
    game.Instantiate(FMenu_Rank::MakePrefab());
    // Loading spans frames, so the loop allows up to 200 steps of 0.025, five seconds of game
    // time, and stops early once the setting is accepted. The size check after it matters because
    // without 5960 in force level 4900 would earn no mark.
    for (int i = 0; i < 200 && rs.M_LoadResult() != RemoteSetting::LoadResult::OK; ++i) game.Step(0.025f);
    ASSERT_EQ(rs.CurSetting().leaderboardSize, 5960);
    ObserverLocator::Instance().GrowBodyLvlMonitor().NotifyObserver(4900, ObservableState::GrowBodyLevelUp);
    ObserverLocator::Instance().GrowBodyLvlMonitor().NotifyObserver(4901, ObservableState::GrowBodyLevelUp);
    // Gives the queued request a few frames to reach the client before its log is read.
    for (int i = 0; i < 10; ++i) game.Step(0.025f);
    std::vector<std::string> stamps;
    // The client also records the settings fetch, so bodies are filtered by operation code. One
    // stamp must remain: 4900 sends "M", 4901 sends none, and the `_id` is the player id set
    // above.
    for (const auto& s : sent->sent)
        if (s.request.body.find("\"opCode\":21") != std::string::npos) stamps.push_back(s.request.body);
    EXPECT_EQ(stamps, std::vector<std::string>{R"({"opCode":21,"_id":"acct-1","mark":"M"})"});
    ResetLogSink();
}

}  // namespace
}  // namespace ew
