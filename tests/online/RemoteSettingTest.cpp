/*
 * Drives RemoteSetting through a scripted HTTP client and checks which addresses it asks, in what
 * order, and what result, setting and remembered address it ends with. Most tests build a Harness,
 * script replies by URL and call Start, which adds the component and steps the game until the
 * fetch has run its course. The order under test is the main address twice, then the remembered
 * address if there is one, then the service, then the address the service names. The last tests
 * run without a server and read setting texts directly.
 */
#include "online/RemoteSetting.h"

#include <gtest/gtest.h>

#include <map>

#include "online/OnlineConfig.h"
#include "online/OnlineDoubles.h"

namespace ew {
namespace {

using testing::FakeHttpClient;
using LR = RemoteSetting::LoadResult;
// The first two addresses must match what the component builds from the Harness's serverUrl, since
// replies are looked up by the exact URL.
constexpr const char* kMain = "http://setting.test/ekp_andr_kr";
constexpr const char* kService = "http://setting.test/api/ekp/alt_setting_addr";
// These two are on other hosts, so a request to them can only come from the stored preference or
// the service's answer.
constexpr const char* kRemembered = "http://old-alt.test/s";
constexpr const char* kNewAlt = "http://new-alt.test/s";

// A blank minVer leaves the key out altogether, which fails on the main address but passes on an
// alternative one. The default size of 300 differs from the built-in 5894, so the size alone tells
// which setting is in force.
std::string File(const std::string& minVer, int leaderboardSize = 300) {
    std::string s = "{\"leaderboardSize\":" + std::to_string(leaderboardSize) + ",\"gatewayFunc\":\"http://gw.test/g\"";
    if (!minVer.empty()) s += ",\"minCompatVer\":\"" + minVer + "\"";
    return s + "}";
}
FakeHttpClient::Reply Service(const std::string& addr) { return FakeHttpClient::Ok("{\"andr_kr\":\"" + addr + "\"}"); }

// A game holding only the setting component, online against setting.test;
// every address without a scripted reply is down.
struct Harness {
    Game game{7};
    // Borrowed: the game owns the client once SetHttp has taken it.
    FakeHttpClient* http = nullptr;
    std::map<std::string, FakeHttpClient::Reply> replies;
    RemoteSetting* rs = nullptr;

    explicit Harness(std::string remembered = "") {
        game.Singleton<OnlineConfig>().serverUrl = "http://setting.test";
        auto h = std::make_unique<FakeHttpClient>();
        http = h.get();
        // Looks replies up at request time, so a test may change the map between fetches. The
        // lambda holds this Harness's address, so the Harness must stay where it was built.
        http->route = [this](const HttpRequest& r) {
            auto it = replies.find(r.url);
            return it == replies.end() ? FakeHttpClient::Down() : it->second;
        };
        game.SetHttp(std::move(h));
        // Stored before the component exists, so its first fetch already finds it.
        game.prefs().SetString(RemoteSetting::LATEST_USED_ALT_ADDR_KEY, remembered);
    }
    // Script the replies first: the component begins its fetch without being asked, and 30 seconds
    // is enough for the whole chain when dead addresses fail at once.
    RemoteSetting& Start() {
        rs = &game.CreateObject("managers").AddComponent<RemoteSetting>();
        RunSeconds(30);
        return *rs;
    }
    void RunSeconds(double s) {
        // 40 steps of 0.025 make one second, so Start takes 1200 steps.
        for (int i = 0; i < s * 40; ++i) game.Step(0.025f);
    }
    std::string Remembered() { return game.prefs().GetString(RemoteSetting::LATEST_USED_ALT_ADDR_KEY, "?"); }
};

// The service names the main address, which has already failed twice, so the fetch ends without a
// third request to it.
TEST(RemoteSetting, MainServerDownAndTheServiceNamingItEndsInFailAfterTwoTriesApart) {
    Harness h;
    h.replies[kService] = Service(kMain);
    auto& rs = h.Start();
    EXPECT_EQ(rs.M_LoadResult(), LR::Fail);
    EXPECT_FALSE(rs.IsWaitingForSetting());
    // Must stop the test on a mismatch, because the lines below index the first two requests.
    ASSERT_EQ(h.http->Urls(), (std::vector<std::string>{kMain, kMain, kService}));
    // The wait, plus the frames the failed answer takes to arrive.
    EXPECT_GE(h.http->sent[1].at - h.http->sent[0].at, 1.2);
    // With the line above this pins the pause to 1.2 seconds plus less than 0.1, which is under
    // four frames.
    EXPECT_LT(h.http->sent[1].at - h.http->sent[0].at, 1.3);
    EXPECT_EQ(h.http->sent[0].request.timeoutSeconds, 12);
    EXPECT_EQ(h.http->sent[0].request.method, HttpRequest::Method::Get);
    // The built-in setting stays in force, its gateway on our server.
    EXPECT_EQ(rs.CurSetting().leaderboardSize, 5894);
    // Built from serverUrl, not read from a file, as no file was loaded.
    EXPECT_EQ(rs.CurSetting().gatewayFunc, "http://setting.test/api/gateway");
    EXPECT_EQ(rs.CurSetting().rankTierDistribution.size(), 18u);
}

// A size of 5894 in the table means the file was not taken over. For example, 0.1.1 is newer than
// this build's 0.1.0, so the result is Obsolete after one request, while 0.0.9 is accepted and its
// 300 applies.
TEST(RemoteSetting, TheMainFilesVersionDecidesBetweenObsoleteAndAccepted) {
    struct Case {
        std::string file;
        LR result;
        int leaderboardSize;
        std::size_t mainRequests;
    };
    // This build is 0.1.0; text that is not a version counts as 0.0.0. A file
    // without the key, of the wrong shape or with no leaderboard is a failed
    // attempt, on both tries.
    const Case cases[] = {
        {File("0.1.0"), LR::OK, 300, 1},
        {File("0.0.9"), LR::OK, 300, 1},
        {File("garbage"), LR::OK, 300, 1},
        {File("0.1.1"), LR::Obsolete, 5894, 1},
        {File("1.0.0"), LR::Obsolete, 5894, 1},
        {File(""), LR::Fail, 5894, 2},
        {File("0.1.0", 0), LR::Fail, 5894, 2},
        {"{\"minCompatVer\":\"0.1.0\",\"leaderboardSize\":\"many\"}", LR::Fail, 5894, 2},
        {"{\"minCompatVer\":\"0.1.0\",\"leaderboardSize\":9,\"dailyCoupon\":[1]}", LR::Fail, 5894, 2},
        {"<html>\"minCompatVer\":\"0.1.0\"", LR::Fail, 5894, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new game for each case, so no result or remembered address carries over.
        Harness h;
        h.replies[kMain] = FakeHttpClient::Ok(c.file);
        auto& rs = h.Start();
        EXPECT_EQ(rs.M_LoadResult(), c.result);
        EXPECT_EQ(rs.CurSetting().leaderboardSize, c.leaderboardSize);
        std::size_t mains = 0;
        // Counts main requests only, because a failed case goes on to ask the service, which is
        // down here.
        for (const auto& u : h.http->Urls()) mains += u == kMain;
        EXPECT_EQ(mains, c.mainRequests);
        // An obsolete build tries nothing else.
        if (c.result == LR::Obsolete) {
            EXPECT_EQ(h.http->sent.size(), 1u);
        }
    }
}

// Version 99.0.0 on the main address would make this build obsolete; on the remembered one it is
// ignored. The request list also shows that the service is not asked once the remembered address
// answers.
TEST(RemoteSetting, TheRememberedAddressIsTakenWithoutAVersionCheck) {
    Harness h(kRemembered);
    h.replies[kRemembered] = FakeHttpClient::Ok(File("99.0.0", 444));
    auto& rs = h.Start();
    EXPECT_EQ(rs.M_LoadResult(), LR::OK);
    EXPECT_EQ(rs.CurSetting().leaderboardSize, 444);
    EXPECT_EQ(rs.CurSetting().gatewayFunc, "http://gw.test/g");
    EXPECT_EQ(h.http->Urls(), (std::vector<std::string>{kMain, kMain, kRemembered}));
    EXPECT_EQ(h.Remembered(), kRemembered);
}

// The file at the new address has no minCompatVer, which would be a failed attempt on the main
// address but is accepted here.
TEST(RemoteSetting, ANewAlternativeIsRememberedAndACompleteFailureForgetsIt) {
    Harness h;
    h.replies[kService] = Service(kNewAlt);
    h.replies[kNewAlt] = FakeHttpClient::Ok(File(""));
    auto& rs = h.Start();
    EXPECT_EQ(rs.M_LoadResult(), LR::OK);
    EXPECT_EQ(h.Remembered(), kNewAlt);

    // Later everything is down: the coupon button's fetch fails and the
    // address that worked is forgotten; the accepted setting stays in force.
    h.replies.clear();
    rs.SetM_LoadResult(LR::Fail);
    // A finished component can fetch again, and the route now finds no reply for any address.
    rs.RequestRemoteSetting(12, 0.5f, 1);
    h.RunSeconds(10);
    EXPECT_EQ(rs.M_LoadResult(), LR::Fail);
    EXPECT_EQ(h.Remembered(), "");
    // 300 came from the alternative's file; falling back to the built-in setting would show 5894.
    EXPECT_EQ(rs.CurSetting().leaderboardSize, 300);
}

TEST(RemoteSetting, TheServicesAnswerEndsTheFetchWhenItNamesNothingNew) {
    struct Case {
        std::string serviceBody;
        std::string remembered;
    };
    // In turn: the key is missing, the address is blank, it is the main address, and it is the
    // remembered address. The last two have already been tried in this fetch.
    const Case cases[] = {
        {"{\"other\":1}", ""},
        {"{\"andr_kr\":\"\"}", ""},
        {std::string("{\"andr_kr\":\"") + kMain + "\"}", ""},
        {std::string("{\"andr_kr\":\"") + kRemembered + "\"}", kRemembered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serviceBody);
        Harness h(c.remembered);
        h.replies[kService] = FakeHttpClient::Ok(c.serviceBody);
        auto& rs = h.Start();
        EXPECT_EQ(rs.M_LoadResult(), LR::Fail);
        // The service being the last request proves that its answer led to no other.
        EXPECT_EQ(h.http->Urls().back(), kService);
        EXPECT_EQ(h.Remembered(), "");
    }
}

TEST(RemoteSetting, ASecondRequestWhileOneRunsIsIgnored) {
    Harness h;
    h.replies[kMain] = FakeHttpClient::Silent();
    // Start is not used because its 30 seconds could outlast both 12-second tries, and the fetch
    // must still be running for the second request.
    auto& rs = h.game.CreateObject("managers").AddComponent<RemoteSetting>();
    h.RunSeconds(1);
    ASSERT_TRUE(rs.IsWaitingForSetting());
    rs.RequestRemoteSetting(12, 0.5f, 1);
    // The one counted is the fetch the component began itself; the call above adds nothing.
    EXPECT_EQ(rs.FetchesRequested(), 1);
    // Long enough for the silent tries to time out, so the ignored request has not left the
    // component stuck.
    h.RunSeconds(60);
    EXPECT_EQ(rs.M_LoadResult(), LR::Fail);
}

TEST(RemoteSetting, OfflineTheFetchFailsWithoutTouchingANetwork) {
    Game game{3};  // the default HTTP client: nothing is configured
    auto& rs = game.CreateObject("managers").AddComponent<RemoteSetting>();
    // 200 steps of 0.025 are 5 seconds.
    for (int i = 0; i < 200; ++i) game.Step(0.025f);
    EXPECT_EQ(rs.M_LoadResult(), LR::Fail);
    EXPECT_EQ(rs.CurSetting().leaderboardSize, 5894);
    EXPECT_EQ(rs.CurSetting().gatewayFunc, "");
}

// One text covers known fields, missing ones and an unknown nested object, which must be skipped
// without spoiling the rest.
TEST(Setting, ReadsEveryFieldAndKeepsNeutralValuesForMissingOnes) {
    auto s = Setting::Create(R"({"date":5,"leaderboardSize":10,"MatchboardSize":2000,"adsNetworkBRatio":0.3,
        "announcement":["공지"],"rankTierDistribution":[0.5,1],"gateway2Func":"http://g2",
        "dailyCoupon":{"code":"DAY","numCoin":12345678901,"itemIDs":[1,2],"itemQties":[3,4],"draSkinID":7},
        "unknown":{"deep":[1]}})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->MatchboardSize, 2000);
    EXPECT_FLOAT_EQ(s->adsNetworkBRatio, 0.3f);
    EXPECT_EQ(s->adsNetworkARatio, 0);
    EXPECT_EQ(s->announcement, std::vector<std::string>{"공지"});
    EXPECT_EQ(s->gatewayFunc, "");
    // Does not fit in 32 bits, so a narrower field or parser would fail here.
    EXPECT_EQ(s->dailyCoupon.numCoin, 12345678901);
    EXPECT_EQ(s->dailyCoupon.itemQties, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(s->individualCoupon.code, "");
    EXPECT_FALSE(Setting::Create("[1,2]"));
    // One element of the wrong type rejects the whole text instead of being dropped from the list.
    EXPECT_FALSE(Setting::Create("{\"announcement\":[1]}"));
    EXPECT_FALSE(Setting::Validate(nullptr));
}

}  // namespace
}  // namespace ew
