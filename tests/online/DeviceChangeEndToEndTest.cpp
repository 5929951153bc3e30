// Moving a game to a new machine, a coupon from the operator's setting file
// and a customer-service document, against the game's own server on
// 127.0.0.1 over the real HTTP client, with preference files that outlive
// each run as the app's do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "apps/RunApp.h"
#include "core/BuildConfig.h"
#include "core/GameServicesIdentity.h"
#include "core/Mng_Game.h"
#include "game/HeadlessSession.h"
#include "game/Mng_Scn_Intro.h"
#include "online/CouponPopup.h"
#include "online/DCPopup.h"
#include "online/MyAzFunction.h"
#include "online/OnlineConfig.h"
#include "online/RemoteSetting.h"
#include "persistence/Loader.h"
#include "persistence/Saver.h"
#include "platform/Trace.h"
#include "platform/sqlite/SqlitePrefStore.h"
#include "online/RealServerPlay.h"
#include "server/ServerFixture.h"
#include "ui/NoCallbackPopup.h"
#include "ui/RewardPopup.h"
#include "ui/RewardPopupSelector.h"

namespace ew {
namespace {

using test::PlayUntil;

using test::TestServer;
namespace fs = std::filesystem;

// Each test gets a directory named after its process id and test name, so parallel runs do not
// share files. The tests declare it before their sessions, so it is destroyed after them and the
// preference files outlast every session in the test.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("ew-dc-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Scratch() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() {
        // The error_code overload reports a failed delete instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

// A whole game online against `url` on the preference file `prefs`.
HeadlessSession::Options Online(const std::string& url, const std::string& prefs, std::string accountCode = "",
                                int growBody = 0) {
    HeadlessSession::Options o;
    o.seed = 11;
    o.player.tapsPerSecond = 5;
    // With the default 0 no level is forced. Sessions that resume rely on this, since their level
    // must come from the loaded save and not from these options.
    if (growBody > 0) o.overrides.levels = {{SkillName::GrowBody, growBody}};
    // The store is opened by path, so a second session on the same path starts from what the first
    // one wrote.
    o.prefs = OpenSqlitePrefStore(prefs);
    test::InstallRealServer(o, url, accountCode);
    return o;
}

bool InPlayground(HeadlessSession& s) { return s.game().ActiveSceneName() == "Playground"; }
// A missing manager counts as busy, so a wait on this cannot end before the manager exists.
bool Idle() { return MyAzFunction::Instance() && MyAzFunction::Instance()->InFlight() == 0; }

// Drops all log output while it lives. It is declared first in each test and so destroyed last,
// which keeps the teardown of sessions and server quiet too.
struct Quiet {
    Quiet() { SetLogSink([](LogLevel, std::string_view, std::string_view) {}); }
    ~Quiet() { ResetLogSink(); }
};

TEST(DeviceChangeEndToEnd, TheGameMovesToAFreshMachineOfTheSameAccountAndTheOldOneIsLocked) {
    Quiet quiet;
    Scratch scratch;
    TestServer server;
    std::string accountId, code;
    int wave = 0, level = 0;
    {
        HeadlessSession old(Online(server.Url(), scratch.Path("old.db"), "", 230));
        ASSERT_TRUE(PlayUntil(old, [&] { return InPlayground(old); }));
        ASSERT_TRUE(old.PlayThroughEpisodes());
        // The minute of play gives the wave time to rise; the test later requires a wave above 1,
        // as a save still at the first wave would prove little.
        old.Play(60);
        ASSERT_TRUE(old.PlayThroughEpisodes());
        accountId = old.Summarize().accountId;
        // The code is what signs the fresh machine in to this same account later. An empty one
        // would equal Online's default, which gives no account code.
        code = old.game().gameServices().SignInCode();
        ASSERT_FALSE(code.empty());

        DCPopup& dc = *DCPopup::Instance();
        dc.Activate();
        dc.InputField()->SetText("네");
        ASSERT_TRUE(dc.OKButton()->Press());
        // What the upload carries is this moment's game.
        const auto atUpload = old.Summarize();
        // Read between the two words: the second press starts the upload, and the game plays on
        // while the reply is awaited, so numbers taken afterwards could be ahead of the save.
        wave = atUpload.wave;
        level = atUpload.growbodyLevel;
        dc.InputField()->SetText("기기변경");
        ASSERT_TRUE(dc.OKButton()->Press());
        // Phase_4 is reached by success and failure alike; only the text compared next tells them
        // apart.
        ASSERT_TRUE(PlayUntil(old, [&] { return dc.CurState() == DCPopup::State::Phase_4; }, 25));
        EXPECT_EQ(dc.ContentText()->text, dc.SuccessText());
        // The lock is a plain preference in old.db, so it outlives this session and meets the next
        // one opened on that file.
        EXPECT_EQ(old.game().prefs().GetString(Mng_Game::DEVICE_TRANSFERRED, ""), "true");
        EXPECT_TRUE(server.store().DcSave(accountId).has_value());
        // Opcode 201 is the device-change upload. If none had been sent, at() would throw and fail
        // the test.
        EXPECT_EQ(old.Summarize().gatewayRequests.at(201), 1);
    }
    EXPECT_GT(wave, 1);

    {
        // The old machine starts no more.
        HeadlessSession again(Online(server.Url(), scratch.Path("old.db")));
        // The result is ignored because this wait is expected to run out: the scene must still be
        // Intro afterwards.
        PlayUntil(again, [&] { return InPlayground(again); }, 20);
        EXPECT_EQ(again.game().ActiveSceneName(), "Intro");
        ASSERT_NE(Mng_Scn_Intro::Instance(), nullptr);
        EXPECT_EQ(Mng_Scn_Intro::Instance()->_txt_Process->text,
                  "기기 변경이 완료된 기기입니다.\n새로운 기기에서 동일 아이디로 로그인해주세요.");
    }

    // A fresh machine signed in with the account's code takes the game over.
    HeadlessSession fresh(Online(server.Url(), scratch.Path("new.db"), code));
    ASSERT_TRUE(PlayUntil(fresh, [&] { return InPlayground(fresh); }, 90));
    const auto summary = fresh.Summarize();
    EXPECT_EQ(summary.accountId, accountId);
    EXPECT_TRUE(summary.resumed);
    EXPECT_EQ(summary.startWave, wave);
    ASSERT_NE(Mng_Game::Instance()->ContainerLoaded(), nullptr);
    // No level was given to this session, so a match here can only come from the save taken off
    // the server.
    EXPECT_EQ(Loader::GetGrowBodyLvl(*Mng_Game::Instance()->ContainerLoaded()), level);
    // The playground may be reached while the confirmation, opcode 203, is still under way. Its
    // count and the emptied store are read only once nothing is in flight.
    ASSERT_TRUE(PlayUntil(fresh, [] { return Idle(); }, 20));
    EXPECT_EQ(fresh.Summarize().gatewayRequests.at(203), 1);
    // Taken: a third machine would not find it.
    EXPECT_FALSE(server.store().DcSave(accountId).has_value());
}

TEST(DeviceChangeEndToEnd, ACouponFromTheOperatorsFileIsPaidOnceEvenAcrossARestart) {
    Quiet quiet;
    Scratch scratch;
    const std::string settingFile = scratch.Path("setting.json");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // server starts. This first version has no addresses, because the server's URL is known only
    // once it runs.
    std::ofstream(settingFile) << R"({"leaderboardSize":300})";
    TestServer::Options o;
    o.settingFile = settingFile;
    TestServer server(o);
    // The operator's file, as it would be written once the server's address is known.
    const auto file = [&](const std::string& couponCode) {
        // The code is pasted in unescaped, so a caller must pass text already escaped for JSON.
        // The lowest compatible version is this build's own, which the game therefore meets.
        return R"({"leaderboardSize":300,"minCompatVer":")" + BuildSwitches::FromBuild().version +
               R"(","gatewayFunc":")" + server.Url() +
               R"(/api/gateway","gateway2Func":")" + server.Url() + R"(/api/gateway2","dailyCoupon":{"code":")" +
               couponCode + R"(","numJewel":50}})";
    };
    std::ofstream(settingFile) << file("WINTER-2026");

    std::string code;
    std::int64_t jewelsAfter = 0;
    {
        HeadlessSession s(Online(server.Url(), scratch.Path("p.db"), "", 120));
        ASSERT_TRUE(PlayUntil(s, [&] { return InPlayground(s); }));
        ASSERT_TRUE(s.PlayThroughEpisodes());
        EXPECT_EQ(s.Summarize().settingResult, "OK");
        code = s.game().gameServices().SignInCode();
        // No game time passes between this reading and the one after the reward, so the difference
        // of 50 is the coupon alone.
        const auto jewels = s.Summarize().jewels;
        CouponPopup& popup = *CouponPopup::Instance();
        popup.ActivateOneBtnBoard();
        popup.InputField()->SetText("WINTER-2026");
        ASSERT_TRUE(popup.OKButton()->Press());
        // The selector chooses among several general boards, so the test looks for the one that is
        // open instead of assuming which.
        RewardPopup* board = nullptr;
        for (auto* b : RewardPopupSelector::Instance()->GeneralBoards())
            if (b->IsThisBoardActivated()) board = b;
        ASSERT_NE(board, nullptr);
        board->OnPressed_BtnOK();
        jewelsAfter = s.Summarize().jewels;
        EXPECT_EQ(jewelsAfter, jewels + 50);
        EXPECT_EQ(popup.CouponsRedeemed(), 1);
        s.PauseApp();
    }
    // The operator slips a code the save could not hold: the server keeps the last good file.
    std::ofstream(settingFile) << file("BAD\\\"CODE");

    HeadlessSession s(Online(server.Url(), scratch.Path("p.db")));
    ASSERT_TRUE(PlayUntil(s, [&] { return InPlayground(s); }));
    ASSERT_TRUE(s.PlayThroughEpisodes());
    // The C++ literal above puts BAD\"CODE in the file, which is valid JSON for a code containing
    // a quote. The refusal is thus about the code itself, and the earlier coupon stays in force.
    EXPECT_EQ(RemoteSetting::Current().dailyCoupon.code, "WINTER-2026");
    const auto jewels = s.Summarize().jewels;
    CouponPopup::Instance()->RedeemDailyCoupon();
    ASSERT_TRUE(NoCallbackPopup::Instance()->IsThisBoardActivated());
    EXPECT_EQ(NoCallbackPopup::Instance()->Text()->text, "이미 보상을 받았습니다");
    EXPECT_EQ(s.Summarize().jewels, jewels);
    // The count belongs to the session: it was 1 before the restart and starts again at 0, and a
    // refused coupon does not raise it.
    EXPECT_EQ(CouponPopup::Instance()->CouponsRedeemed(), 0);
}

TEST(DeviceChangeEndToEnd, ACustomerServiceDocumentTypedIntoTheDialogLoadsAtTheNextStart) {
    Quiet quiet;
    Scratch scratch;
    TestServer server;
    std::string accountId;
    {
        // The player's game, saved to the cloud.
        HeadlessSession s(Online(server.Url(), scratch.Path("cloud.db"), "", 321));
        ASSERT_TRUE(PlayUntil(s, [&] { return InPlayground(s); }));
        ASSERT_TRUE(s.PlayThroughEpisodes());
        accountId = s.Summarize().accountId;
        bool saved = false;
        ASSERT_TRUE(Mng_Game::Instance()->M_saver().RequestAzureCloudSave([&] { saved = true; }));
        ASSERT_TRUE(PlayUntil(s, [&] { return saved; }, 20));
        // The gateway client calls back after a timeout as well, so the callback alone would not
        // prove that the save arrived; the store does.
        ASSERT_TRUE(server.store().CloudSave(accountId).has_value());
    }
    // Customer service copies it into a document of its own.
    const auto copied = testing_apps::RunApp(EW_SERVER_BINARY,
                                             {"cs-copy", "--db", (server.Dir() / "server.db").string(), "--id", accountId});
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    // The document id is the first line of output. Without a line break find returns npos and the
    // whole output is taken.
    const std::string docId = copied.out.substr(0, copied.out.find('\n'));
    // rfind from position 0 is a prefix test. The dialog accepts a code of this form in its first
    // phase, where other wrong words are refused.
    ASSERT_EQ(docId.rfind("mqpLatch", 0), 0u) << copied.out;

    // Another player's machine, a new game: the code goes into the device-change dialog.
    {
        HeadlessSession s(Online(server.Url(), scratch.Path("other.db")));
        ASSERT_TRUE(PlayUntil(s, [&] { return InPlayground(s); }));
        ASSERT_TRUE(s.PlayThroughEpisodes());
        DCPopup& dc = *DCPopup::Instance();
        dc.Activate();
        dc.InputField()->SetText(docId);
        ASSERT_TRUE(dc.OKButton()->Press());
        // No play happens between the press and this check: the dialog closes at once and leaves
        // the loading to the next start.
        EXPECT_EQ(dc.CurState(), DCPopup::State::NotActivated);
        EXPECT_EQ(NoCallbackPopup::Instance()->Text()->text, "게임을 재 시작해 주세요.");
    }
    HeadlessSession next(Online(server.Url(), scratch.Path("other.db")));
    ASSERT_TRUE(PlayUntil(next, [&] { return InPlayground(next); }, 90));
    EXPECT_TRUE(next.Summarize().resumed);
    ASSERT_NE(Mng_Game::Instance()->ContainerLoaded(), nullptr);
    // 321 was forced only in the first player's session, so finding it here shows that the
    // document was loaded and not this machine's own game.
    EXPECT_EQ(Loader::GetGrowBodyLvl(*Mng_Game::Instance()->ContainerLoaded()), 321);
    // Loaded once: the next start plays its own game again.
    EXPECT_EQ(next.game().prefs().GetString(Saver::CUSTOMER_SUPPORT_DOC_ID_KEY, "?"), "");
}

}  // namespace
}  // namespace ew
