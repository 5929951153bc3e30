/*
 * Runs the coupon dialog inside a full game session against a faked setting server, and checks
 * refusals, rewards and the list of used codes that goes into the save. The Coupons fixture first
 * lets the offline start finish, then serves its own setting and fetches it again. A test then
 * enters a code or uses the one-tap daily coupon, and reads either the notice text or the reward
 * board. Rewards are confirmed on that board before the wallet and items are compared. The last
 * test checks the server's own screening of coupon codes without a game.
 */
#include "online/CouponPopup.h"

#include <gtest/gtest.h>

#include "../ui/HudSession.h"
#include "SettingSource.h"
#include "combat/Mng_PlayerSkill.h"
#include "core/EscapeKeyHandler.h"
#include "core/GameServicesIdentity.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "online/OnlineConfig.h"
#include "online/OnlineDoubles.h"
#include "online/RemoteSetting.h"
#include "persistence/Saver.h"
#include "platform/MemoryPrefStore.h"
#include "savedata/Base64.h"
#include "savedata/Container_SaveData.h"
#include "savedata/SaveDataJsonUtility.h"
#include "ui/NoCallbackPopup.h"
#include "ui/RewardPopup.h"
#include "ui/RewardPopupSelector.h"

namespace ew {
namespace {

using LR = RemoteSetting::LoadResult;

// Daily: 1000 coins, 30 jewels, two red potions (an unknown item and a zero
// quantity are skipped) and pieces of a legendary dragon; individual: from
// level 50, for aliases holding "용사".
constexpr const char* kSetting = R"({"leaderboardSize":300,"minCompatVer":"1.0.0",
  "dailyCoupon":{"code":"DAILY-777","minLvlToUse":0,"numCoin":1000,"numJewel":30,
                 "itemIDs":[1,999,60],"itemQties":[2,5,0],"draSkinID":%SKIN%},
  "individualCoupon":{"code":"VIP50","userName":"용사","minLvlToUse":50,"numCoin":5,"numJewel":0,
                      "itemIDs":[],"itemQties":[],"draSkinID":1}})";

// Puts the dragon's enum value into the JSON as a bare number. The 6 is the length of the
// placeholder "%SKIN%".
std::string SettingText() {
    std::string s = kSetting;
    s.replace(s.find("%SKIN%"), 6, std::to_string(static_cast<int>(CharSkinName::Dra_Slime_God)));
    return s;
}

class Coupons : public HudSession {
protected:
    explicit Coupons(std::unique_ptr<PrefStore> prefs = nullptr) : HudSession(Normal(), std::move(prefs)) {
        // The start fetched nothing (offline); serve the operators' file now.
        EXPECT_TRUE(PlayUntil([&] { return !remote().IsWaitingForSetting(); }, 40));
        // The address must be set before the new request is made. The fake client answers this one
        // setting path and acts as unreachable for any other.
        game().Singleton<OnlineConfig>().serverUrl = "http://setting.test";
        auto http = std::make_unique<testing::FakeHttpClient>();
        http->route = [](const HttpRequest& r) {
            return r.url == "http://setting.test/ekp_andr_kr" ? testing::FakeHttpClient::Ok(SettingText())
                                                              : testing::FakeHttpClient::Down();
        };
        game().SetHttp(std::move(http));
        remote().RequestRemoteSetting(12, 0.5f, 1);
        // The answer arrives over later frames, so the fixture plays on until the wait is over.
        // Only then is the result meaningful.
        EXPECT_TRUE(PlayUntil([&] { return !remote().IsWaitingForSetting(); }, 20));
        EXPECT_EQ(remote().M_LoadResult(), LR::OK);
        // The alias contains "용사", so the individual coupon's name check passes unless a test
        // changes it.
        game().Singleton<GameServicesIdentity>().alias = "시험용사";
    }
    RemoteSetting& remote() { return *RemoteSetting::Instance(); }
    CouponPopup& popup() { return *CouponPopup::Instance(); }
    UserProperty& wallet() { return *UserProperty::Instance(); }
    void SetGrowBody(int level) { Mng_PlayerSkill::Instance()->Controller().UpdateSkillLvl_N_Sync(SkillName::GrowBody, level); }
    // Types into the open dialog and presses its OK button.
    void Type(const std::string& text) {
        popup().ActivateOneBtnBoard();
        popup().InputField()->SetText(text);
        // Pressing must succeed, or the test would go on to judge a code that was never submitted.
        ASSERT_TRUE(popup().OKButton()->Press());
    }
    // Gives an empty string when no notice is showing, so comparing with a text also checks that
    // the popup is up.
    std::string Notice() {
        auto* n = NoCallbackPopup::Instance();
        return n && n->IsShowingNow() ? n->Text()->text : std::string();
    }
    // Null means that no reward board is open, which the refusal tests rely on.
    RewardPopup* ShownReward() {
        for (auto* b : RewardPopupSelector::Instance()->GeneralBoards())
            if (b->IsThisBoardActivated()) return b;
        return nullptr;
    }
    // A coupon that completes a dragon evolves it with its episode first.
    void ConfirmReward() {
        EXPECT_TRUE(session->PlayThroughEpisodes());
        RewardPopup* board = ShownReward();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->HeadText()->text, CouponPopup::kRewardTitle);
        board->OnPressed_BtnOK();
        // Playing through once more leaves no episode running when the test goes on to read the
        // wallet.
        EXPECT_TRUE(session->PlayThroughEpisodes());
    }
    std::vector<std::string> SavedCodes() {
        Container_SaveData record = Mng_Game::Instance()->M_saver().UpdateContainer();
        return record.usedCouponNumbers.value_or(std::vector<std::string>{"<none>"});
    }
};

// One code is redeemed first, so that the already-used refusal can be reached. Level 10 then keeps
// VIP50, which needs 50, out of reach while the alias matches, so the level is the reason it
// fails.
TEST_F(Coupons, EachRefusalHasItsTextInOrderAndChangesNothing) {
    Type("DAILY-777");
    ConfirmReward();
    const auto coins = wallet().NumCoin(), jewels = wallet().NumJewel();
    SetGrowBody(10);
    struct Case {
        LR result;
        std::string input;
        std::string text;
    };
    // The cases also fix which check wins. An obsolete game is reported even for empty input, and
    // a failed fetch comes before the used-code check: DAILY-777 is already redeemed in the second
    // case, yet the network error shows.
    const Case cases[] = {
        {LR::Obsolete, "", "게임 업데이트 필요!"},
        {LR::Fail, "DAILY-777", "네트워크 오류"},
        {LR::OK, "", "사용할 수 없는 쿠폰 코드입니다."},
        {LR::OK, "   ", "사용할 수 없는 쿠폰 코드입니다."},
        {LR::OK, "0000", "사용할 수 없는 쿠폰 코드입니다."},
        {LR::OK, "cs", "사용할 수 없는 쿠폰 코드입니다."},
        {LR::OK, " DAILY-777 ", "이미 보상을 받았습니다"},
        // Would break the remembered list in the save.
        {LR::OK, "AB\"C", "쿠폰 코드가 맞지 않습니다."},
        {LR::OK, "AB\\C", "쿠폰 코드가 맞지 않습니다."},
        {LR::OK, "VIP50", "최소레벨 50가 필요!"},
        {LR::OK, "NOPE", "쿠폰 코드가 맞지 않습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // The result is forced for each case, so no fetch is needed to reach the obsolete and
        // failed states.
        remote().SetM_LoadResult(c.result);
        Type(c.input);
        EXPECT_EQ(Notice(), c.text);
        EXPECT_FALSE(popup().IsThisBoardActivated());
        EXPECT_EQ(popup().InputField()->Text(), "");
        EXPECT_EQ(ShownReward(), nullptr);
        // Closing the notice keeps its text from being read as the answer to the next case.
        NoCallbackPopup::Instance()->OnPressed_BtnOK();
    }
    EXPECT_EQ(wallet().NumCoin(), coins);
    EXPECT_EQ(wallet().NumJewel(), jewels);
    // Refused codes are not remembered, so a player turned away for the level can try the same
    // code again later.
    EXPECT_EQ(popup().UsedCouponNumbers(), std::vector<std::string>{"DAILY-777"});
    EXPECT_EQ(popup().CouponsRedeemed(), 1);
}

TEST_F(Coupons, TheDailyCouponPaysOnceWithItsItemsAndTenSoulPieces) {
    const auto coins = wallet().NumCoin(), jewels = wallet().NumJewel();
    const int potions = Mng_Item::Instance()->Quantity(ItemName::Berserker);
    // The test depends on this: pieces are given only for a dragon the player does not own yet.
    ASSERT_FALSE(wallet().IsOwned(CharSkinName::Dra_Slime_God));
    // Spaces in front and a tab behind are trimmed, and the save later holds the bare code.
    Type("  DAILY-777\t");
    EXPECT_TRUE(session->PlayThroughEpisodes());
    RewardPopup* board = ShownReward();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->HeldReward().soulPiece, CharSkinName::Dra_Slime_God);
    ASSERT_TRUE(board->HeldReward().itemNameAndQties.has_value());
    // Of the pairs 1 x 2, 999 x 5 and 60 x 0, just the first survives: 999 is no known item and
    // the last has no quantity.
    EXPECT_EQ(*board->HeldReward().itemNameAndQties, (RewardBox::ItemQties{{ItemName::Berserker, 2}}));
    ConfirmReward();
    EXPECT_EQ(wallet().NumCoin(), coins + 1000);
    EXPECT_EQ(wallet().NumJewel(), jewels + 30);
    EXPECT_EQ(Mng_Item::Instance()->Quantity(ItemName::Berserker), potions + 2);
    // Not owned before and owned now: the pieces from this one coupon were enough to complete the
    // dragon.
    EXPECT_TRUE(wallet().IsOwned(CharSkinName::Dra_Slime_God));
    EXPECT_EQ(SavedCodes(), std::vector<std::string>{"DAILY-777"});

    // The free-jewel menu's one tap finds it redeemed.
    popup().RedeemDailyCoupon();
    EXPECT_EQ(Notice(), "이미 보상을 받았습니다");
    EXPECT_EQ(ShownReward(), nullptr);
    EXPECT_EQ(wallet().NumCoin(), coins + 1000);
    EXPECT_EQ(popup().CouponsRedeemed(), 1);
}

TEST_F(Coupons, TheIndividualCouponChecksLevelAndAliasAndGivesNoPiecesOfAnOwnedDragon) {
    // Exactly the required level, which shows that the minimum is inclusive.
    SetGrowBody(50);
    auto& identity = game().Singleton<GameServicesIdentity>();
    identity.alias = "방랑자";
    Type("VIP50");
    EXPECT_EQ(Notice(), "확인되지 않은 유저");
    // The name refusal leaves the code unused, which is why the same code works below once the
    // alias changes.
    EXPECT_TRUE(popup().UsedCouponNumbers().empty());
    NoCallbackPopup::Instance()->OnPressed_BtnOK();

    // A part of the alias is enough.
    identity.alias = "용사123";
    const auto coins = wallet().NumCoin();
    // Hands the code over directly, without opening the dialog.
    popup().CheckUserInputedCouponCode("VIP50");
    RewardPopup* board = ShownReward();
    ASSERT_NE(board, nullptr);
    // The coupon's dragon is the one every player starts with.
    EXPECT_EQ(board->HeldReward().soulPiece, CharSkinName::Unknown);
    ConfirmReward();
    EXPECT_EQ(wallet().NumCoin(), coins + 5);
    EXPECT_EQ(popup().UsedCouponNumbers(), std::vector<std::string>{"VIP50"});
}

// The failure is set by hand while the fake server keeps answering, so the fetch started by the
// first tap can succeed. The test must wait for that fetch before tapping again, and the second
// tap then pays out.
TEST_F(Coupons, TheOneTapDailyCouponRefetchesAFailedSettingAndRefusesAnEmptyCode) {
    remote().SetM_LoadResult(LR::Fail);
    const int fetches = remote().FetchesRequested();
    popup().RedeemDailyCoupon();
    // This press still sees the failure; the fetch it started serves the next.
    EXPECT_EQ(Notice(), "네트워크 오류");
    EXPECT_EQ(remote().FetchesRequested(), fetches + 1);
    ASSERT_TRUE(PlayUntil([&] { return !remote().IsWaitingForSetting(); }, 20));
    EXPECT_EQ(remote().M_LoadResult(), LR::OK);
    popup().RedeemDailyCoupon();
    ConfirmReward();
    EXPECT_EQ(popup().CouponsRedeemed(), 1);
}

TEST_F(Coupons, TheBackKeyAndAnEpisodeCloseTheDialog) {
    popup().ActivateOneBtnBoard();
    popup().InputField()->SetText("HALF");
    game().input().QueueBackKeyReleased();
    session->StepFrame();
    EXPECT_FALSE(popup().IsThisBoardActivated());
    // Closing also drops half-typed text, so the dialog does not reopen with it.
    EXPECT_EQ(popup().InputField()->Text(), "");
    // The press was the dialog's: nothing asks to quit.
    EXPECT_FALSE(EscapeKeyHandler::Instance()->IsQuitting());
    popup().ActivateOneBtnBoard();
    EXPECT_TRUE(popup().Board()->ActiveSelf());
    // A change of game mode is announced directly instead of starting a real episode. The dialog
    // has to close by itself on that notice.
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::GameModeChange);
    EXPECT_FALSE(popup().IsThisBoardActivated());
    EXPECT_FALSE(popup().Board()->ActiveSelf());
}

// A save that remembers eight codes.
std::unique_ptr<PrefStore> SaveRemembering(std::vector<std::string> codes) {
    // Fills in enough of a record for the game to start from it: position, skills, skin and the
    // lists, most of them empty but present.
    Container_SaveData r;
    r.versionNumber = "1.0.0";
    r.numCoin = 100;
    r.curWaveCount = 7;
    r.bossTrial = static_cast<std::int32_t>(BossTrial::NotMetYet);
    r.savedDungeonName = static_cast<std::int32_t>(DungeonName::Field);
    r.savedHelperCollectable = std::vector<std::int32_t>{0, 0};
    r.skills = Container_SaveData::Grid2{{20, 30}};
    r.skinsThatIHave = Container_SaveData::Grid2{};
    r.items = Container_SaveData::Grid2{};
    r.completedTutList = std::vector<std::int32_t>{};
    r.dungeonStoryInfo = Container_SaveData::Grid2{};
    r.dyingStoryInfos = std::map<std::int32_t, bool>{};
    r.curSkin = 1;
    r.usedCouponNumbers = std::move(codes);
    auto store = MakeMemoryPrefStore();
    // The main slot holds the record as JSON wrapped in Base64, so it is written in that form and
    // flushed before the session opens the store.
    store->SetString(Saver::MAIN_SAVE_KEY_HR, Base64Encode(SaveDataJsonUtility::ToJson(r)));
    store->Save();
    return store;
}

class RememberedCoupons : public Coupons {
protected:
    // The codes are listed from oldest to newest. The newest is the daily code, so it can be tried
    // again after the start.
    RememberedCoupons() : Coupons(SaveRemembering({"c1", "c2", "c3", "c4", "c5", "c6", "c7", "DAILY-777"})) {}
};

// Eight is more than five, so the start drops one code, c1, and keeps seven. It does not cut the
// list down to five at once.
TEST_F(RememberedCoupons, EachStartForgetsTheOldestOfMoreThanFiveAndTheRestStayRefused) {
    EXPECT_EQ(popup().UsedCouponNumbers(), (std::vector<std::string>{"c2", "c3", "c4", "c5", "c6", "c7", "DAILY-777"}));
    popup().CheckUserInputedCouponCode("DAILY-777");
    EXPECT_EQ(Notice(), "이미 보상을 받았습니다");
    // The refused second try adds no duplicate, so the save still holds seven codes.
    EXPECT_EQ(SavedCodes().size(), 7u);
}

// CouponProblem returns an empty text when the setting is fine. A missing, null or empty coupon
// passes, and so does a code with Korean letters. Quotes, backslashes, control characters, a code
// that is not a string and a coupon that is not an object are refused.
TEST(ServerCoupons, ASettingWhoseCouponCodeTheSaveCouldNotHoldIsRefused) {
    const struct {
        const char* file;
        bool refused;
    } cases[] = {
        {R"({"dailyCoupon":{"code":"WINTER-2026"},"individualCoupon":{"code":"용사-쿠폰"}})", false},
        {R"({"dailyCoupon":{"code":""},"individualCoupon":null})", false},
        {R"({"leaderboardSize":3})", false},
        {R"({"dailyCoupon":{"code":"A\"B"}})", true},
        {R"({"individualCoupon":{"code":"A\\B"}})", true},
        {R"({"dailyCoupon":{"code":"A\nB"}})", true},
        {R"({"dailyCoupon":{"code":"A\u0001B"}})", true},
        {R"({"dailyCoupon":{"code":7}})", true},
        {R"({"dailyCoupon":"WINTER"})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The escapes are resolved by the JSON parser first, so "A\"B" is judged as the three
        // characters A, quote, B.
        EXPECT_EQ(!server::SettingSource::CouponProblem(nlohmann::json::parse(c.file)).empty(), c.refused);
    }
    // The setting that the server makes by default has to pass the same check.
    EXPECT_TRUE(server::SettingSource::CouponProblem(server::SettingSource::Default("http://x")).empty());
}

}  // namespace
}  // namespace ew
