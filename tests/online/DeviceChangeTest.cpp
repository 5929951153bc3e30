/*
 * Drives the device-change dialog by typing into its field and pressing its buttons, then checks
 * its phase, texts, buttons and the stored lock. The first word leads from Phase_1 to Phase_2, the
 * second starts the upload in Phase_3, and the upload's result opens Phase_4. HoldUploads must
 * come before the dialog reaches the upload if a test wants to give the result by hand; otherwise
 * the real saver answers. Success alone sets the lock and ends the app, while a customer-service
 * code closes the dialog from the first phase.
 */
#include "online/DCPopup.h"

#include <gtest/gtest.h>

#include "../ui/HudSession.h"
#include "combat/Mng_PlayerSkill.h"
#include "core/GameRequests.h"
#include "persistence/Saver.h"
#include "ui/LoadingBlocker.h"
#include "ui/NoCallbackPopup.h"

namespace ew {
namespace {

using State = DCPopup::State;

class DeviceChange : public HudSession {
protected:
    DCPopup& dc() { return *DCPopup::Instance(); }
    // Types into the dialog and presses OK.
    void Type(const std::string& text) {
        dc().InputField()->SetText(text);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(dc().OKButton()->Press());
    }
    void SetGrowBody(int level) { Mng_PlayerSkill::Instance()->Controller().UpdateSkillLvl_N_Sync(SkillName::GrowBody, level); }
    // The upload is held here, to be answered by the test.
    void HoldUploads() {
        auto& owner = game().CreateObject("HeldUpload");
        // The callback is stored and not called, so the dialog stays in Phase_3 until the test
        // invokes held with a result of its choice.
        GameRequests::Of(game()).deviceChangeSave.Answer(owner, [this](std::function<void(DCSaveResult)> done) {
            held = std::move(done);
            return true;
        });
    }
    // Ends in Phase_3 when uploads are held, but already in Phase_4 when the real saver refuses at
    // once.
    void ToUpload() {
        dc().Activate();
        Type("네");
        Type("기기변경");
    }
    // Reads the stored preference and not the dialog, as that is what a later start finds. A
    // missing key counts as unlocked.
    bool Locked() { return game().prefs().GetString(Mng_Game::DEVICE_TRANSFERRED, "") == "true"; }
    bool Shown(UIButton* b) { return b && b->gameObject().ActiveSelf(); }
    // Empty until an upload begins; tests empty it again when they take the callback.
    std::function<void(DCSaveResult)> held;
};

TEST_F(DeviceChange, OnlyTheGivenWordsTrimmedMoveOnAndCancelLeaves) {
    dc().Activate();
    EXPECT_EQ(dc().CurState(), State::Phase_1);
    EXPECT_TRUE(dc().Board()->ActiveSelf());
    EXPECT_EQ(dc().ContentText()->text, dc().Phase1Text());
    EXPECT_EQ(dc().Placeholder()->text, "\"네\"라고 입력해주세요");
    EXPECT_TRUE(Shown(dc().OKButton()));
    EXPECT_TRUE(Shown(dc().CancelButton()));
    EXPECT_FALSE(Shown(dc().QuitButton()));
    // The platform named in the texts is the game's own service.
    EXPECT_NE(dc().Phase1Text().find("동일한 게임 서비스 계정"), std::string::npos);
    EXPECT_NE(dc().Phase3Text().find("게임 서비스 계정으로 로그인"), std::string::npos);
    EXPECT_NE(dc().SuccessText().find("게임 서비스 계정으로 로그인"), std::string::npos);

    // The second entry is the right word for the next phase, and "네네" would pass a mere prefix
    // match. Each wrong word clears the field and leaves the phase alone.
    for (const char* wrong : {"아니요", "기기변경", "네네", ""}) {
        SCOPED_TRACE(wrong);
        Type(wrong);
        EXPECT_EQ(dc().CurState(), State::Phase_1);
        EXPECT_EQ(dc().InputField()->Text(), "");
    }
    Type("네 ");
    EXPECT_EQ(dc().CurState(), State::Phase_2);
    EXPECT_EQ(dc().ContentText()->text, dc().Phase2Text());
    EXPECT_EQ(dc().Placeholder()->text, "\"기기변경\"이라고 입력해주세요");
    // Trimming touches only the ends, so the blank inside "기기 변경" still makes it wrong. A
    // customer-service code no longer counts in this phase.
    for (const char* wrong : {"네", "기기 변경", "mqpLatch1"}) {
        SCOPED_TRACE(wrong);
        Type(wrong);
        EXPECT_EQ(dc().CurState(), State::Phase_2);
        EXPECT_EQ(dc().InputField()->Text(), "");
    }
    ASSERT_TRUE(dc().CancelButton()->Press());
    EXPECT_EQ(dc().CurState(), State::NotActivated);
    EXPECT_FALSE(dc().Board()->ActiveSelf());
    EXPECT_FALSE(Locked());
}

TEST_F(DeviceChange, EachUploadResultShowsItsTextAndOnlySuccessLocksAndQuits) {
    HoldUploads();
    const std::pair<DCSaveResult, std::string> failures[] = {
        {DCSaveResult::Fail_DangerousSave,
         "유저의 레벨 너무 낮거나 세이브 데이타에 이상이 있습니다.\n네트워크 상태 확인 후 다시 신청해주세요"},
        {DCSaveResult::Fail_Cheater, "보안 상의 문제로 인하여 기기 이전 서비스가 불가능합니다."},
        {DCSaveResult::Fail_PlayCenter_Login_Required, "게임 서비스 로그인이 필요한 서비스입니다."},
        {DCSaveResult::Fail_EmptySaveString, "세이브 데이타 작성에 실패 하였습니다.\n게임 진행 후 나중에 다시 신청해주세요."},
        {DCSaveResult::Fail_ServerMaintenance, "서버 점검 중입니다.\n나중에 다시 신청해주세요."},
        {DCSaveResult::Fail_OthreReasons,
         "기기변경 신청이 실패 하었습니다.\n네트워크 상태 확인 후 나중에 다시 신청해주세요."},
    };
    auto* blocker = UILocator::S_loadingBlocker();
    ASSERT_NE(blocker, nullptr);
    for (const auto& [result, text] : failures) {
        SCOPED_TRACE(text);
        ToUpload();
        EXPECT_EQ(dc().CurState(), State::Phase_3);
        EXPECT_EQ(dc().ContentText()->text, dc().Phase3Text());
        EXPECT_FALSE(dc().InputField()->gameObject().ActiveSelf());
        // With no field, no buttons and the blocker locked, the player can neither cancel nor
        // start a second upload while one is running.
        for (UIButton* b : {dc().OKButton(), dc().CancelButton(), dc().QuitButton()}) EXPECT_FALSE(Shown(b));
        EXPECT_TRUE(blocker->IsLocked());
        ASSERT_TRUE(held);
        // held is emptied before the call, so the check for it in the next round proves a new
        // upload and not a leftover callback.
        std::exchange(held, nullptr)(result);
        EXPECT_EQ(dc().CurState(), State::Phase_4);
        EXPECT_FALSE(blocker->IsLocked());
        EXPECT_EQ(dc().ContentText()->text, text);
        EXPECT_TRUE(Shown(dc().OKButton()));
        // A failure offers OK and returns to the game; success offers only Quit.
        EXPECT_FALSE(Shown(dc().QuitButton()));
        ASSERT_TRUE(dc().OKButton()->Press());
        EXPECT_EQ(dc().CurState(), State::NotActivated);
        EXPECT_FALSE(Locked());
    }
    // A late second answer changes nothing.
    ToUpload();
    // Kept in a local so that the same callback can be called twice.
    auto done = std::exchange(held, nullptr);
    done(DCSaveResult::Success);
    done(DCSaveResult::Fail_OthreReasons);
    EXPECT_EQ(dc().ContentText()->text, dc().SuccessText());
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(Shown(dc().QuitButton()));
    EXPECT_FALSE(Shown(dc().OKButton()));
    // The lock is on storage before the app ends.
    EXPECT_FALSE(game().QuitRequested());
    // This wait should run out with no quit; the next one, 2 longer, must see it. The app thus
    // ends by itself between 29 and 31 after success.
    PlayUntil([&] { return game().QuitRequested(); }, 29);
    EXPECT_FALSE(game().QuitRequested());
    EXPECT_TRUE(PlayUntil([&] { return game().QuitRequested(); }, 2));
}

TEST_F(DeviceChange, TheRealSaverRefusesAYoungDragonAndAPlayerNotSignedIn) {
    // Past the tutorial's second level, where saves are allowed at all.
    ReachLevelTwo();
    struct Case {
        int growBody;
        DCSaveResult expected;
    };
    // The two levels straddle the limit: 59 is refused as too low, while 60 passes that check and
    // fails on the sign-in instead, so the level is tested first.
    for (const Case& c : {Case{59, DCSaveResult::Fail_DangerousSave}, Case{60, DCSaveResult::Fail_PlayCenter_Login_Required}}) {
        SCOPED_TRACE(c.growBody);
        SetGrowBody(c.growBody);
        ToUpload();
        // No game time is played here, so the refusal comes within the press itself.
        EXPECT_EQ(dc().CurState(), State::Phase_4);
        EXPECT_EQ(dc().ContentText()->text, DCPopup::ResultText(c.expected));
        EXPECT_FALSE(UILocator::S_loadingBlocker()->IsLocked());
        ASSERT_TRUE(dc().OKButton()->Press());
    }
    EXPECT_FALSE(Locked());
}

TEST_F(DeviceChange, ACustomerServiceCodeIsKeptAsTypedForTheNextStart) {
    dc().Activate();
    Type("  mqpLatchAb12Cd  ");
    EXPECT_EQ(dc().CurState(), State::NotActivated);
    // The blanks around the code are dropped but its capitals are kept.
    EXPECT_EQ(game().prefs().GetString(Saver::CUSTOMER_SUPPORT_DOC_ID_KEY, ""), "mqpLatchAb12Cd");
    auto* notice = NoCallbackPopup::Instance();
    ASSERT_TRUE(notice->IsThisBoardActivated());
    EXPECT_EQ(notice->Text()->text, "게임을 재 시작해 주세요.");
    EXPECT_TRUE(notice->OKButton()->gameObject().ActiveSelf());
    EXPECT_FALSE(Locked());
}

}  // namespace
}  // namespace ew
