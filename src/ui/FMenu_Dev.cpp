/*
 * Lays out the developer panel and ties its controls to handlers that look up a manager when used
 * and pass the request to it. The jump takes a longer path: the field's text goes to
 * OnFilled_InputFieldJump, ParseWaveToJump accepts or refuses it, and a valid number reaches the
 * wave director.
 */
#include "ui/FMenu_Dev.h"

#include <charconv>
#include <limits>

#include "ads/Mng_Ads.h"
#include "core/Mng_Game.h"
#include "core/UILocator.h"
#include "data/RewardBox.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FloatMenuFrame.h"
#include "ui/LeaderboardScreen.h"
#include "ui/Mng_UI.h"
#include "ui/NoCallbackPopup.h"
#include "ui/RewardPopupSelector.h"
#include "platform/UIBuild.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
constexpr Vec2 kSize{900, 440};
constexpr Vec2 kBtn{250, 66};
constexpr float kCols[] = {0.19f, 0.5f, 0.81f};

// The menu component joins the root after the buttons are bound, so the root is captured and the
// menu looked up at each press. The handler receives a reference and needs no null check of its
// own.
template <typename F>
void Bind(Btn_Galaxy& b, GameObject& root, F handler) {
    b.AddListener([r = &root, handler] {
        if (auto* m = r->GetComponent<FMenu_Dev>()) handler(*m);
    });
}
}  // namespace

Prefab FMenu_Dev::MakePrefab() {
    return {"FMenu_Dev", [](GameObject& root) {
                auto frame = floatmenu::Build(root, "개발자 메뉴", kSize);
                GameObject& p = *frame.panel;
                auto& label = uibuild::Text(p, "TxtJump", "보스로 이동할 웨이브", 26, {0.23f, 0.74f}, {300, 40},
                                            floatmenu::kInk);
                label.alignment = UIText::Align::MiddleRight;
                auto& fieldObj = uibuild::Child(p, "InputFieldJump");
                auto& field = fieldObj.AddComponent<UIInputField>();
                field.SetAnchor({0.55f, 0.74f});
                field.sizeDelta = {240, 60};
                // Nine characters allow at most 999999999, which still fits a 32-bit int.
                field.characterLimit = 9;
                field.onEndEdit = [r = &root](const std::string& text) {
                    if (auto* m = r->GetComponent<FMenu_Dev>()) m->OnFilled_InputFieldJump(text);
                };
                auto& go = floatmenu::MenuButton(p, "BtnJump", "이동", {0.81f, 0.74f}, {180, 60}, floatmenu::kAccent);
                go.AddListener([f = &field] { f->Submit(); });

                Bind(floatmenu::MenuButton(p, "BtnCloudSave", "클라우드 저장", {kCols[0], 0.52f}, kBtn), root,
                     [](FMenu_Dev& m) { m.OnClick_CloudSave(); });
                Bind(floatmenu::MenuButton(p, "BtnBackupSave", "백업 슬롯 저장", {kCols[1], 0.52f}, kBtn), root,
                     [](FMenu_Dev& m) { m.OnClick_LocalBackupSave(); });
                Bind(floatmenu::MenuButton(p, "BtnTestReward", "보상 보드 시험", {kCols[2], 0.52f}, kBtn), root,
                     [](FMenu_Dev& m) { m.OnClick_TestRewardPopup(); });
                const Color video{64, 150, 120, 255};
                Bind(floatmenu::MenuButton(p, "BtnTestVideoA", "광고 A 시험", {kCols[0], 0.33f}, kBtn, video), root,
                     [](FMenu_Dev& m) { m.OnClick_TestVideoNetworkA(); });
                Bind(floatmenu::MenuButton(p, "BtnTestVideoB", "광고 B 시험", {kCols[1], 0.33f}, kBtn, video), root,
                     [](FMenu_Dev& m) { m.OnClick_TestVideoNetworkB(); });
                Bind(floatmenu::MenuButton(p, "BtnTestVideoC", "광고 C 시험", {kCols[2], 0.33f}, kBtn, video), root,
                     [](FMenu_Dev& m) { m.OnClick_TestVideoNetworkC(); });
                // This press goes straight to Mng_UI, so it needs neither FMenu_Dev nor Bind.
                floatmenu::MenuButton(p, "BtnMoney", "돈 받기", {0.5f, 0.13f}, kBtn, {90, 90, 160, 255})
                    .AddListener([] {
                        if (auto* ui = Mng_UI::Instance()) ui->OnPressed_BtnMoney();
                    });
                LBCrawler::Place(p, {kCols[0], 0.13f}, kBtn);
                root.AddComponent<FMenu_Dev>(&field);
            }};
}

// Blanks and a single plus are stripped by hand because from_chars accepts neither in front of a
// number. " +12 " gives 12, while "++3" is refused, since one plus remains.
std::optional<int> FMenu_Dev::ParseWaveToJump(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int wave = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), wave);
    // from_chars stops at the first character that doesn't belong to the number, so end must reach
    // the end of the text: "12a" reads 12 and is refused. A number too large for int sets ec, and
    // 0 or -3 fails the lower bound.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || wave < 1) return std::nullopt;
    return wave;
}

void FMenu_Dev::OnFilled_InputFieldJump(std::string_view waveToJump) {
    const auto wave = ParseWaveToJump(waveToJump);
    // Bad input never reaches the director: it is logged and, if the popup exists, kBadWaveText is
    // shown.
    if (!wave) {
        Trace::Warning("Not a wave to jump to : '{}'", waveToJump);
        if (auto* board = UILocator::S_noCallbackPopup()) board->ActivateBoard(kBadWaveText, false);
        return;
    }
    auto* director = Mng_Wave::Instance();
    if (!director) {
        Trace::Warning("There is no wave director to jump with");
        return;
    }
    Trace::Msg("Jump to the boss of field wave {}", *wave);
    director->JumpToRequestedFieldBoss(*wave);
}

// Does nothing when the game manager or its save service is absent; the backup save below keeps
// the same rule.
void FMenu_Dev::OnClick_CloudSave() {
    auto* mg = Mng_Game::Instance();
    if (mg && mg->Saves()) mg->Saves()->RequestAzureCloudSave(nullptr);
}

void FMenu_Dev::OnClick_LocalBackupSave() {
    auto* mg = Mng_Game::Instance();
    if (mg && mg->Saves()) mg->Saves()->SaveLocal(SaveService::kBackupSaveKey, true);
}

void FMenu_Dev::OnClick_TestRewardPopup() {
    auto* boards = RewardPopupSelector::Instance();
    if (!boards) {
        Trace::Warning("There is no reward board to test");
        return;
    }
    // Two boards are requested back to back, each with its own random amount, so the selector gets
    // the second request without waiting for the first board to be closed.
    for (int i = 0; i < 2; ++i) {
        const RewardBox box(0, game().random().Range(1, 50), std::nullopt);
        boards->ActivateOneBtnBoard(kTestRewardTitle, box);
    }
}

// The three video tests differ in the network alone; without an ad manager a press does nothing.
void FMenu_Dev::OnClick_TestVideoNetworkA() {
    if (auto* ads = Mng_Ads::Instance()) ads->ShowTestVideo_NetworkA();
}
void FMenu_Dev::OnClick_TestVideoNetworkB() {
    if (auto* ads = Mng_Ads::Instance()) ads->ShowTestVideo_NetworkB();
}
void FMenu_Dev::OnClick_TestVideoNetworkC() {
    if (auto* ads = Mng_Ads::Instance()) ads->ShowTestVideo_NetworkC();
}

}  // namespace ew
