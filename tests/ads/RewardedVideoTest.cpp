/*
 * Plays the free-jewel menu in a whole headless session. A touch on its video, share or like
 * button reaches a simulated ad network or browser, and the reward comes back on a board whose OK
 * button pays the jewels, so the tests compare the wallet before and after. Frames have to be
 * stepped in between, because video length, reward delay and the gap between two requests pass in
 * game time. Operator settings come from a fake HTTP client, and the last test covers the rating
 * question apart from the menu.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/Mng_Ads.h"
#include "ads/MyFaceBook.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/SkillController.h"
#include "core/Mng_Game.h"
#include "core/SaveService.h"
#include "economy/UserProperty.h"
#include "game/Mng_Scn_Playground.h"
#include "online/OnlineConfig.h"
#include "online/OnlineDoubles.h"
#include "online/RemoteSetting.h"
#include "persistence/Saver.h"
#include "platform/Browser.h"
#include "platform/MemoryPrefStore.h"
#include "platform/RewardedAds.h"
#include "savedata/Container_SaveData.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/FMenu_WatchADs.h"
#include "ui/NoCallbackPopup.h"
#include "ui/RateUsPopup.h"
#include "ui/RewardPopup.h"
#include "ui/RewardPopupSelector.h"
#include "ui/HudSession.h"

namespace ew {
namespace {

class RewardedVideos : public HudSession {
protected:
    RewardedVideos() : HudSession(Normal(), MakeMemoryPrefStore()) {}

    Mng_Ads& ads() { return *Mng_Ads::Instance(); }
    FMenu_WatchADs& menu() { return *FMenu_WatchADs::Instance(); }
    UserProperty& wallet() { return *UserProperty::Instance(); }
    // The static_cast is unchecked, so this holds only while the session's ad networks are the
    // simulated ones. The same goes for the browser cast below.
    SimulatedRewardedAds& Net(AdNetwork n) { return static_cast<SimulatedRewardedAds&>(game().rewardedAds(n)); }
    RewardPopup& AdBoard() { return *RewardPopupSelector::Instance()->AdsBoard(); }
    NullBrowser& Browser() { return static_cast<NullBrowser&>(game().browser()); }

    // The free-jewel menu's video button, past the gap that keeps taps from starting two videos.
    void PressVideo() {
        // The extra 0.1 s puts the tap past the offset; a tap inside it would be ignored as a
        // repeat, and the test would wait for a video that never starts.
        Step(Mng_Ads::VIDEO_REQUEST_OFFSET + 0.1);
        OpenMenu();
        menu().VideoButton()->Touch();
    }
    // Through the bottom bar's button, as the player opens it.
    void OpenMenu() {
        // A fatal failure in this helper returns from the helper alone, and the calling test runs
        // on.
        if (!menu().IsMenuShown()) Controller_FloatMenu::Instance()->ChangeCurMenuType(FloatMenuType::WatchAds);
        ASSERT_TRUE(menu().IsMenuShown());
    }
    void Step(double seconds) {
        // A second is 40 frames. The product is cut to a whole number, so Step(1) runs 40 frames
        // and anything under 1/40 s runs none.
        for (int i = 0; i < static_cast<int>(seconds * 40); ++i) session->StepFrame();
    }
    // The operators' setting file, served by a setting server that answers everything with it.
    void ServeSetting(const std::string& fields) {
        game().Singleton<OnlineConfig>().serverUrl = "http://setting.test";
        auto http = std::make_unique<testing::FakeHttpClient>();
        // The caller's fields are spliced in as raw JSON members, so they are passed with their
        // quotes but without the surrounding braces.
        const std::string file = R"({"leaderboardSize":5894,"minCompatVer":"1.0.0",)" + fields + "}";
        // The route keeps its own copy of the file text, because the client lives on in the game
        // after this function has returned.
        http->route = [file](const HttpRequest&) { return testing::FakeHttpClient::Ok(file); };
        game().SetHttp(std::move(http));
        RemoteSetting::Instance()->RequestRemoteSetting(12, 0.5f, 1);
        ASSERT_TRUE(PlayUntil([] { return !RemoteSetting::Instance()->IsWaitingForSetting(); }, 5));
        ASSERT_EQ(RemoteSetting::Instance()->M_LoadResult(), RemoteSetting::LoadResult::OK);
    }
    void TakeAdReward() {
        // Covers the rest of a running video: the board shows up only once the video has been
        // watched to its end.
        ASSERT_TRUE(PlayUntil([this] { return AdBoard().IsShowingNow(); }, 30));
        Tap(*AdBoard().OKButton());
    }
};

TEST_F(RewardedVideos, ASkippedVideoPaysNothingAndAWatchedOnePaysOnce) {
    PressVideo();
    SimulatedRewardedAds& a = Net(AdNetwork::A);
    ASSERT_TRUE(a.IsShowing()) << "network A keeps one video loaded from the start";
    EXPECT_EQ(ads().VideoRequests(), 1);
    // A second tap a second later starts nothing.
    Step(1);
    menu().VideoButton()->Touch();
    EXPECT_EQ(ads().VideoRequests(), 1);

    const auto jewels = wallet().NumJewel();
    a.Skip();
    // Twenty seconds leave room for a reward that comes late, so the checks below do not pass
    // merely because they look too early.
    Step(20);
    EXPECT_FALSE(AdBoard().IsThisBoardActivated());
    EXPECT_EQ(wallet().NumJewel(), jewels);
    EXPECT_EQ(ads().Rewards().count, 0);
    EXPECT_TRUE(a.IsReady()) << "the next video is loaded after a close";

    PressVideo();
    // No setting has been served in this test, so either network may get this request.
    ASSERT_TRUE(Net(AdNetwork::A).IsShowing() || Net(AdNetwork::B).IsShowing());
    ASSERT_TRUE(PlayUntil([this] { return AdBoard().IsShowingNow(); }, 30));
    EXPECT_EQ(AdBoard().HeadText()->text, Mng_Ads::kRewardTitle);
    // The amount is read off the board before OK is tapped, and both the wallet and the reward
    // totals have to agree with it.
    const int paid = AdBoard().HeldReward().numJewel;
    Tap(*AdBoard().OKButton());
    EXPECT_EQ(wallet().NumJewel(), jewels + paid);
    // Another half minute after the payment would bring out a second board or a second payout for
    // the same video.
    Step(30);
    EXPECT_EQ(ads().Rewards().count, 1);
    EXPECT_EQ(ads().Rewards().jewels, paid);
    EXPECT_FALSE(AdBoard().IsThisBoardActivated());
    EXPECT_EQ(wallet().NumJewel(), jewels + paid);
}

TEST_F(RewardedVideos, TheSettingsShareSendsToNetworkBFirstAndNetworkAStandsIn) {
    // With the whole share on B, a video from A can only mean that B had none to show.
    ServeSetting(R"("adsNetworkBRatio":1.0,"adsNetworkARatio":0.0,"adsNetworkCRatio":0.0)");
    // Network B loads only when asked: the first request falls back to A and starts B's load.
    PressVideo();
    EXPECT_TRUE(Net(AdNetwork::A).IsShowing());
    EXPECT_EQ(Net(AdNetwork::B).VideosShown(), 0);
    EXPECT_TRUE(Net(AdNetwork::B).IsLoading());
    TakeAdReward();

    // B finished loading while A's video ran, so this request goes to B, and A's count stays at
    // the one video it has shown.
    PressVideo();
    EXPECT_TRUE(Net(AdNetwork::B).IsShowing());
    EXPECT_EQ(Net(AdNetwork::A).VideosShown(), 1);
    ASSERT_TRUE(PlayUntil([this] { return !Net(AdNetwork::B).IsShowing(); }, 30));
    // From now on neither network finds a video; A still holds the one it loaded after its close.
    Net(AdNetwork::A).SetFillRate(0);
    Net(AdNetwork::B).SetFillRate(0);
    TakeAdReward();
    EXPECT_EQ(ads().Rewards().count, 2);
    // B is asked first and finds nothing, so A plays its last loaded video. Skipping that one pays
    // nothing and, at fill rate 0, brings no replacement, which leaves both networks empty for the
    // next press.
    PressVideo();
    ASSERT_TRUE(Net(AdNetwork::A).IsShowing());
    Net(AdNetwork::A).Skip();

    Step(5);
    const auto jewels = wallet().NumJewel();
    PressVideo();
    EXPECT_FALSE(Net(AdNetwork::A).IsShowing() || Net(AdNetwork::B).IsShowing());
    auto* msg = NoCallbackPopup::Instance();
    ASSERT_TRUE(msg->IsShowingNow());
    EXPECT_EQ(msg->Text()->text, FMenu_WatchADs::kNoVideoText);
    Step(30);
    EXPECT_EQ(ads().Rewards().count, 2);
    EXPECT_EQ(wallet().NumJewel(), jewels);
}

TEST_F(RewardedVideos, TheCommunityRewardsComeOnceAndTheirFlagsSurviveARestart) {
    auto* fb = MyFaceBook::Instance();
    const auto jewels = wallet().NumJewel();
    OpenMenu();
    // Twice within the reward's delay: the page opens twice, the reward comes once.
    menu().ShareButton()->Touch();
    menu().ShareButton()->Touch();
    EXPECT_EQ(Browser().Opened().size(), 2u);
    EXPECT_EQ(Browser().Opened().back(), fb->SharePostAddress());
    Step(1);
    EXPECT_TRUE(fb->IsFBShared());
    menu().LikeButton()->Touch();
    Step(1);
    EXPECT_TRUE(fb->IsFBLiked());
    EXPECT_EQ(Browser().Opened().back(), fb->PageAddress());
    // The two rewards may sit on separate boards. Each pass confirms the one showing, and the loop
    // ends when none is left; four passes are more than the two rewards need.
    for (int i = 0; i < 4; ++i) {
        auto* board = game().FindObjectOfType<RewardPopup>(false, [](RewardPopup* b) { return b->IsShowingNow(); });
        if (!board) break;
        EXPECT_EQ(board->HeadText()->text, MyFaceBook::kRewardTitle);
        Tap(*board->OKButton());
    }
    EXPECT_EQ(wallet().NumJewel(), jewels + 2 * MyFaceBook::kRewardJewels);
    menu().RefreshAllMenus();
    EXPECT_FALSE(menu().ShareButton()->Interactable());
    EXPECT_FALSE(menu().LikeButton()->Interactable());
    // These calls go past the disabled buttons, so here it is the stored flags that have to refuse
    // a second payment.
    fb->VisitVostrelFB();
    fb->HandleFBShareReward();
    Step(2);
    EXPECT_EQ(wallet().NumJewel(), jewels + 2 * MyFaceBook::kRewardJewels);

    // The main slot is written only from level two on, so the dragon has to grow before the save
    // below.
    ReachLevelTwo();
    Mng_PlayerSkill::Instance()->Controller().UpdateSkillLvl_N_Sync(SkillName::GrowBody, 5);
    Mng_Game::Instance()->Saves()->SaveLocal(SaveService::kMainSaveKey, true);
    const std::string saved = game().prefs().GetString(SaveService::kMainSaveKey, "");
    ASSERT_FALSE(saved.empty());
    HeadlessSession::Options o;
    // Only the main slot's text goes into the new store, so the flags read after the restart must
    // have come from the save record itself.
    o.prefs = MakeMemoryPrefStore();
    o.prefs->SetString(SaveService::kMainSaveKey, saved);
    o.prefs->Save();
    HeadlessSession next(std::move(o));
    // Two sessions are alive here, so objects are looked up through next's own game. The frame
    // limit stops the wait if the ads manager never appears.
    for (int i = 0; i < 200 && !next.game().FindObjectOfType<Mng_Ads>(false); ++i) next.StepFrame();
    ASSERT_NE(next.game().FindObjectOfType<Mng_Ads>(false), nullptr);
    auto* reloaded = next.game().FindObjectOfType<MyFaceBook>(false);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsFBShared());
    EXPECT_TRUE(reloaded->IsFBLiked());
    // Hands the current-game role back to the fixture's session while the second one is still
    // alive.
    game().MakeCurrent();
}

TEST_F(RewardedVideos, AShareAddressTheBrowserRefusesOpensNothingAndPaysNothing) {
    for (const char* address : {"", "file:///etc/passwd", "javascript:alert(1)"}) {
        ServeSetting(std::string(R"("fbSharePostUrl":")") + address + "\"");
        OpenMenu();
        menu().ShareButton()->Touch();
        // The share reward came within one second in the test above, so two seconds without the
        // flag mean that it was refused. The list of opened pages carries over between rounds, so
        // an opening in an earlier round would show as well.
        Step(2);
        EXPECT_FALSE(MyFaceBook::Instance()->IsFBShared()) << address;
        EXPECT_TRUE(Browser().Opened().empty()) << address;
    }
}

TEST_F(RewardedVideos, TheRatingQuestionComesOnlyAboveLevel200AndNeverAfterARating) {
    auto* pg = Mng_Scn_Playground::Instance();
    auto* rate = RateUsPopup::Instance();
    auto& skills = Mng_PlayerSkill::Instance()->Controller();
    // Counts how many of the given calls bring up the question. Each one is declined at once,
    // which closes the board for the next call and leaves the game unrated.
    auto asked = [&](int starts) {
        int n = 0;
        for (int i = 0; i < starts; ++i) {
            pg->CallRateUsPopupIfConditionMeet();
            n += rate->IsBoardPop() ? 1 : 0;
            if (rate->IsBoardPop()) Tap(*rate->NoButton());
        }
        return n;
    };
    skills.UpdateSkillLvl_N_Sync(SkillName::GrowBody, 200);
    EXPECT_EQ(asked(50), 0);
    skills.UpdateSkillLvl_N_Sync(SkillName::GrowBody, 201);
    const int n = asked(50);
    // Not each call asks. The bounds accept 3 to 24 questions in 50 calls: some, but fewer than
    // half.
    EXPECT_GT(n, 2);
    EXPECT_LT(n, 25);
    // Declined every time so far; now the player rates.
    while (!rate->IsBoardPop()) pg->CallRateUsPopupIfConditionMeet();
    Tap(*rate->OKButton());
    EXPECT_TRUE(Mng_Game::Instance()->IsRateUsClicked);
    ASSERT_FALSE(Browser().Opened().empty());
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // address begins with https.
    EXPECT_EQ(Browser().Opened().back().rfind("https://", 0), 0u);
    // The level is still 201, where the same 50 calls asked at least three times before, so the
    // silence is due to the rating.
    EXPECT_EQ(asked(50), 0);
}

}  // namespace
}  // namespace ew
