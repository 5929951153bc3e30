// The game against its own server on 127.0.0.1: sign-in, the setting file and
// every gateway operation, over the real HTTP client.
#include <gtest/gtest.h>

#include <fstream>

#include "online/RealServerPlay.h"
#include "server/ServerFixture.h"
#include "core/GameServicesIdentity.h"
#include "core/Mng_Game.h"
#include "game/HeadlessSession.h"
#include "online/MyAzFunction.h"
#include "online/OnlineConfig.h"
#include "online/PlayCenter.h"
#include "online/RemoteSetting.h"
#include "persistence/Saver.h"
#include "platform/MemoryPrefStore.h"
#include "savedata/LoadDataJsonUtility.h"

namespace ew {
namespace {

using test::PlayUntil;

using test::TestServer;
using LR = RemoteSetting::LoadResult;

// A whole game online against `url`, as the apps install it.
HeadlessSession::Options Online(const std::string& url, std::string accountCode = "", int growBody = 0) {
    HeadlessSession::Options o;
    o.seed = 5;
    o.player.tapsPerSecond = 5;
    o.player.autoUpgrade = true;
    if (growBody > 0) o.overrides.levels = {{SkillName::GrowBody, growBody}};
    test::InstallRealServer(o, url, accountCode);
    return o;
}


// Looked up at each call instead of being kept, because the first test runs two sessions in turn
// and a stored reference would outlive the first one's gateway. A session must be running.
MyAzFunction& Gateway() { return *MyAzFunction::Instance(); }

TEST(OnlineEndToEnd, ASignedInGameSavesToTheCloudAndASecondMachineLoadsIt) {
    TestServer server;
    std::string accountId, code, stored;
    {
        HeadlessSession s(Online(server.Url(), "", 230));
        ASSERT_TRUE(s.StartError().empty());
        ASSERT_TRUE(PlayUntil(s, [&] { return s.game().ActiveSceneName() == "Playground"; }));
        const auto summary = s.Summarize();
        EXPECT_TRUE(summary.signedIn);
        EXPECT_EQ(summary.settingResult, "OK");
        // The address comes from the downloaded setting, so this also shows that the file was
        // applied.
        EXPECT_EQ(RemoteSetting::Current().gatewayFunc, server.Url() + "/api/gateway");
        accountId = summary.accountId;
        // Carried out of this block as the second machine's means of reaching the same account.
        code = s.game().gameServices().SignInCode();
        ASSERT_FALSE(code.empty());

        bool saved = false;
        ASSERT_TRUE(Mng_Game::Instance()->M_saver().RequestAzureCloudSave([&] { saved = true; }));
        // The store is read directly below, so the save has to be confirmed first or the lookup
        // could come too early.
        ASSERT_TRUE(PlayUntil(s, [&] { return saved; }, 20));
        auto text = server.store().CloudSave(accountId);
        ASSERT_TRUE(text);
        stored = *text;
        // Shows that the stored text is a readable save record, not merely some bytes that
        // arrived.
        auto record = LoadDataJsonUtility::FromJson(stored);
        ASSERT_TRUE(record);

        // 102 hands back exactly what arrived.
        std::optional<std::string> loaded;
        Gateway().GetUserSaveDataFromGateway(accountId, [&](bool ok, const std::string& body) {
            EXPECT_TRUE(ok);
            loaded = body;
        });
        ASSERT_TRUE(PlayUntil(s, [&] { return loaded.has_value(); }, 20));
        EXPECT_EQ(*loaded, stored);
        // The start-up load asked for both documents; a new account has neither.
        const auto sent = s.Summarize().gatewayRequests;
        // 102 counts twice: the start-up load and the explicit load above. 101 is the one cloud
        // save, and the two failures are the start-up loads that found no document.
        EXPECT_EQ(sent.at(202), 1);
        EXPECT_EQ(sent.at(102), 2);
        EXPECT_EQ(sent.at(101), 1);
        EXPECT_EQ(s.Summarize().gatewayFailures, 2);
    }
    // A fresh preference store, the same account by its sign-in code: the
    // start-up load takes the cloud save.
    HeadlessSession second(Online(server.Url(), code));
    ASSERT_TRUE(PlayUntil(second, [&] { return second.game().ActiveSceneName() == "Playground"; }, 90));
    const auto summary = second.Summarize();
    EXPECT_TRUE(summary.signedIn);
    EXPECT_EQ(summary.accountId, accountId);
    EXPECT_TRUE(summary.resumed);
    // At least, not exactly, since automatic upgrades may raise the level further while the game
    // plays.
    EXPECT_GE(summary.growbodyLevel, 230);
    // A grown dragon that resumes registers its resume as the playground starts.
    ASSERT_TRUE(PlayUntil(second, [] { return Gateway().InFlight() == 0; }, 20));
    auto resume = server.store().ResumeById(accountId);
    ASSERT_TRUE(resume);
}

// One signed-in game in the playground, for the operations one by one.
struct OnlineGame : ::testing::Test {
    // Declared before the session so that it is destroyed after it; the game must not lose its
    // server while it is still shutting down.
    TestServer server;
    std::unique_ptr<HeadlessSession> session;
    std::string id;

    // A failed assertion here makes the framework skip the test body, so the tests can rely on a
    // running playground and a non-empty id.
    void SetUp() override {
        session = std::make_unique<HeadlessSession>(Online(server.Url(), "", 230));
        ASSERT_TRUE(PlayUntil(*session, [&] { return session->game().ActiveSceneName() == "Playground"; }));
        id = session->Summarize().accountId;
        ASSERT_FALSE(id.empty());
    }
    template <typename Pred>
    bool Until(Pred p) {
        return PlayUntil(*session, p, 20);
    }
    // For operations that report nothing back: their effect on the server can be checked once no
    // request is outstanding.
    bool Idle() {
        return Until([] { return Gateway().InFlight() == 0; });
    }
};

TEST_F(OnlineGame, EveryOperationReachesTheServerAndComesBack) {
    // The new game's dragon arrives with the prologue.
    ASSERT_TRUE(session->PlayThroughEpisodes());
    Gateway().RegisterMe();
    ASSERT_TRUE(Idle());
    auto resume = server.store().ResumeById(id);
    ASSERT_TRUE(resume);
    // Empty until the answer arrives, so the optional doubles as the signal to stop waiting. The
    // same pattern is used for the other replies.
    std::optional<RawUserInfoFromServer> mine;
    Gateway().GetOtherUserResume(id, [&](const RawUserInfoFromServer& r) { mine = r; });
    ASSERT_TRUE(Until([&] { return mine.has_value(); }));
    EXPECT_EQ(mine->_alias, "시험용사");
    EXPECT_GE(mine->grwB, 230);
    EXPECT_GT(mine->rank, 0);

    // Lives on this test's stack while the gateway holds a plain pointer to it, which is why it is
    // unregistered as soon as the opponent has arrived.
    struct Listener : MyAzFunction::OpponentListener {
        std::vector<std::string> opponents;
        void OnBlockerText(const std::string&, bool) override {}
        void OnRetrieveOppoentResume(const RawUserInfoFromServer& r) override { opponents.push_back(r._id); }
    } listener;
    Gateway().SetOpponentListener(&listener);
    Gateway().GetOpponentResume(40000);
    ASSERT_TRUE(Until([&] { return !listener.opponents.empty(); }));
    Gateway().SetOpponentListener(nullptr);

    // This call and the next give no answer to wait for; the last lines of the test count their
    // records in the store. The reported text is cut off in the middle, as a damaged save would
    // be.
    Gateway().AddTimestampByCheckpoint("GB_300");
    Gateway().ReportCorruptedSaveData("deserialization", "{\"growBody\":");
    std::optional<DCSaveResult> dc;
    ASSERT_TRUE(Gateway().PostDCSaveDataToGateway2("{\"dc\":\"save\"}", [&](DCSaveResult r) { dc = r; }));
    ASSERT_TRUE(Until([&] { return dc.has_value(); }));
    EXPECT_EQ(*dc, DCSaveResult::Success);
    std::optional<std::pair<bool, std::string>> dcLoad;
    Gateway().GetDCDataFromGateway2(id, [&](bool ok, const std::string& b) { dcLoad.emplace(ok, b); });
    ASSERT_TRUE(Until([&] { return dcLoad.has_value(); }));
    EXPECT_EQ(*dcLoad, std::make_pair(true, std::string("{\"dc\":\"save\"}")));
    // Taken over by a machine: the document is gone for the next one.
    Gateway().PostConfirmDCDataLoadFromGateWay2();
    // The confirmation has to be finished before the next load is sent, otherwise that load might
    // still find the document.
    ASSERT_TRUE(Idle());
    // Cleared so that the wait below ends with the new answer and not at once with the old one.
    dcLoad.reset();
    Gateway().GetDCDataFromGateway2(id, [&](bool ok, const std::string& b) { dcLoad.emplace(ok, b); });
    ASSERT_TRUE(Until([&] { return dcLoad.has_value(); }));
    EXPECT_EQ(*dcLoad, std::make_pair(false, std::string("failed to get dc_load.")));
    // Lets the checkpoint and the corruption report settle before they are counted.
    ASSERT_TRUE(Idle());
    EXPECT_EQ(server.store().Checkpoints(id).size(), 1u);
    EXPECT_EQ(server.store().CorruptionReportCount(id), 1);
}

TEST_F(OnlineGame, MaintenanceAndAMissingSaveBecomeTheCallbacksReasons) {
    std::optional<std::pair<bool, std::string>> load;
    // An id the store does not know. Only the failure is checked here, not its wording.
    Gateway().GetUserSaveDataFromGateway("nobody-has-this-id", [&](bool ok, const std::string& b) { load.emplace(ok, b); });
    ASSERT_TRUE(Until([&] { return load.has_value(); }));
    EXPECT_FALSE(load->first);
    // Switched on after start-up, so the session is already signed in and has its gateway address.
    // The same load for a real id now fails because of the server's state.
    server.SetMaintenance(true);
    load.reset();
    Gateway().GetUserSaveDataFromGateway(id, [&](bool ok, const std::string& b) { load.emplace(ok, b); });
    ASSERT_TRUE(Until([&] { return load.has_value(); }));
    EXPECT_EQ(*load, std::make_pair(false, std::string("server maintenance")));
    std::optional<DCSaveResult> dc;
    Gateway().PostDCSaveDataToGateway2("{}", [&](DCSaveResult r) { dc = r; });
    ASSERT_TRUE(Until([&] { return dc.has_value(); }));
    EXPECT_EQ(*dc, DCSaveResult::Fail_ServerMaintenance);
}

TEST(OnlineEndToEnd, AnObsoleteBuildKeepsTheBuiltInSettingAndAnotherServerCanStandIn) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("ew-obsolete-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server is started on it. The 77 is a marker: were any of this setting applied, it would show
    // up in place of the built-in size.
    std::ofstream(dir / "setting.json") << R"({"leaderboardSize":77,"minCompatVer":"99.0.0"})";
    TestServer::Options o;
    o.settingFile = (dir / "setting.json").string();
    TestServer obsolete(o);
    {
        HeadlessSession s(Online(obsolete.Url()));
        // The instance is tested first because the predicate may be asked before the setting
        // manager exists.
        ASSERT_TRUE(PlayUntil(s, [] { return RemoteSetting::Instance() && !RemoteSetting::Instance()->IsWaitingForSetting(); }));
        EXPECT_EQ(s.Summarize().settingResult, "Obsolete");
        // The built-in value and not 77: an obsolete result discards the downloaded setting.
        EXPECT_EQ(RemoteSetting::Current().leaderboardSize, 5894);
    }
    // The main server is down (nothing listens on its port); the address that
    // worked last time is asked next, without the version check.
    TestServer standIn;
    HeadlessSession::Options down = Online("http://127.0.0.1:9");
    auto prefs = MakeMemoryPrefStore();
    // Seeds the address remembered from an earlier run. It has to be in the store before the
    // session is built, since the setting is requested during start-up.
    prefs->SetString(RemoteSetting::LATEST_USED_ALT_ADDR_KEY, standIn.Url() + "/ekp_andr_kr");
    down.prefs = std::move(prefs);
    HeadlessSession s(std::move(down));
    ASSERT_TRUE(PlayUntil(s, [] { return RemoteSetting::Instance() && !RemoteSetting::Instance()->IsWaitingForSetting(); }));
    EXPECT_EQ(s.Summarize().settingResult, "OK");
    // The second server's own address, which proves that the setting came from there and not from
    // the dead one.
    EXPECT_EQ(RemoteSetting::Current().gatewayFunc, standIn.Url() + "/api/gateway");
    // Finding a setting elsewhere does not bring a sign-in with it: the session was set up with
    // the dead address and plays on signed out.
    EXPECT_FALSE(s.Summarize().signedIn);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ew
