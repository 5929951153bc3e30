/*
 * Lays out the settings panel and carries out its buttons. The prefab creates the widgets, gathers
 * those the menu needs later in a Refs bundle and passes it to the component, which is added last.
 * Awake then decides which buttons this device shows and loads the web addresses, and OnEnable
 * rewrites the account line. Most presses are handed on to the audio players, the browser, a popup
 * or the menu controller; a missing target ends in a warning or in no action, not in a failure.
 */
#include "ui/FMenu_Setting.h"

#include <fmt/format.h>

#include "core/EscapeKeyHandler.h"
#include "core/GameServicesIdentity.h"
#include "core/Mng_Game.h"
#include "online/CouponPopup.h"
#include "online/DCPopup.h"
#include "online/PlayCenter.h"
#include "online/RemoteSetting.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/AudioPlayer.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/FloatMenuFrame.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Vec2 kSize{900, 420};
constexpr Vec2 kBtn{260, 72};
// Anchor fractions that form a grid of three by three; the buttons below are placed by column and
// row index.
constexpr float kCols[] = {0.19f, 0.5f, 0.81f};
// Rows under the title bar, top to bottom.
constexpr float kRows[] = {0.70f, 0.44f, 0.18f};

// A switch with its picture on the left of its caption.
Btn_Galaxy& Toggle(GameObject& panel, const char* name, const char* caption, const char* sprite, Vec2 at) {
    auto& b = floatmenu::MenuButton(panel, name, caption, at, kBtn, {64, 150, 120, 255});
    // The caption moves aside for the picture, whose centre is at 0.18 * 260, about 47 units from
    // the button's left edge.
    if (auto* cap = b.gameObject().GetComponentInChildren<UIText>()) cap->anchoredPosition = {28, 0};
    // IconOf finds the picture by this name, so the two must stay the same.
    auto& icon = uibuild::Image(b.gameObject(), "Icon", Color::White(), {0.18f, 0.5f}, {46, 46});
    icon.sprite = sprite;
    return b;
}
}  // namespace

Prefab FMenu_Setting::MakePrefab() {
    return {"FMenu_Setting", [](GameObject& root) {
                auto frame = floatmenu::Build(root, "설정", kSize);
                GameObject& p = *frame.panel;
                // Bound through the menu's object: the menu is added last, once its parts exist.
                auto bind = [&root](Btn_Galaxy& b, void (FMenu_Setting::*handler)()) {
                    b.AddListener([r = &root, handler] {
                        if (auto* m = r->GetComponent<FMenu_Setting>()) (m->*handler)();
                    });
                    return &b;
                };
                Refs refs;
                refs.btnBGM = bind(Toggle(p, "BtnBGM", "배경음악", "icon_music", {kCols[0], kRows[0]}),
                                     &FMenu_Setting::OnPressed_BtnBGM);
                refs.btnSound = bind(Toggle(p, "BtnSound", "효과음", "icon_sound", {kCols[1], kRows[0]}),
                                       &FMenu_Setting::OnPressed_BtnSound);
                // Changing menus needs only the controller, so this listener does without the menu
                // component.
                floatmenu::MenuButton(p, "BtnCredit", "크레딧", {kCols[2], kRows[0]}, kBtn).AddListener([] {
                    if (auto* c = Controller_FloatMenu::Instance()) c->ChangeCurMenuType(FloatMenuType::Credit);
                });
                bind(floatmenu::MenuButton(p, "BtnHomepage", "공식 커뮤니티", {kCols[0], kRows[1]}, kBtn),
                     &FMenu_Setting::OnPressed_BtnHomepageVisit);
                bind(floatmenu::MenuButton(p, "BtnReview", "게임 리뷰", {kCols[1], kRows[1]}, kBtn),
                     &FMenu_Setting::OnPressed_BtnReview);
                bind(floatmenu::MenuButton(p, "BtnCoupon", "쿠폰 입력", {kCols[2], kRows[1]}, kBtn),
                     &FMenu_Setting::OnPressed_BtnCoupon);
                bind(floatmenu::MenuButton(p, "BtnPrivacy", "개인정보 처리방침", {kCols[0], kRows[2]}, kBtn,
                                           floatmenu::kQuiet, 24),
                     &FMenu_Setting::OnClick_PrivacyPolicy);
                bind(floatmenu::MenuButton(p, "BtnTerms", "이용약관", {kCols[1], kRows[2]}, kBtn, floatmenu::kQuiet),
                     &FMenu_Setting::OnClick_Terms);
                bind(floatmenu::MenuButton(p, "BtnQuit", "게임 종료", {kCols[2], kRows[2]}, kBtn, floatmenu::kAccent),
                     &FMenu_Setting::OnPressed_BtnQuit);
                // A small button in the title bar's free corner, `x` from its left end.
                auto titleBarButton = [bar = frame.title->gameObject().Parent()](const char* name, const char* caption,
                                                                                 float x) -> Btn_Galaxy& {
                    auto& b = floatmenu::MenuButton(*bar, name, caption, {0, 0.5f}, {150, 48}, floatmenu::kButton, 24);
                    floatmenu::Offset(b, {x, 0});
                    return b;
                };
                // The phone's own settings.
                auto& advanced = titleBarButton("BtnAdvancedSetting", "고급 설정", 90);
                advanced.AddListener([] {
                    if (auto* c = Controller_FloatMenu::Instance()) c->ChangeCurMenuType(FloatMenuType::Advanced_Setting);
                });
                // Being in this list is what lets Awake hide the button off the phone; the
                // device-change button is left out and stays visible.
                refs.btnsOnlyAndroid.push_back(&advanced.gameObject());
                // Moving the game to another machine needs no phone settings: beside them.
                auto& deviceChange = titleBarButton("BtnDeviceChange", "기기 변경", 250);
                deviceChange.AddListener([r = &root] {
                    if (auto* m = r->GetComponent<FMenu_Setting>()) m->OnClick_DeviceChange();
                });
                refs.account = &uibuild::Text(p, "TxtAccount", "", 22, {0.5f, 0.045f}, {860, 30}, Color{80, 72, 96, 255});
                // The bundle is moved into the menu, so refs must not be read after this line.
                root.AddComponent<FMenu_Setting>(std::move(refs));
            }};
}

FMenu_Setting* FMenu_Setting::Instance() { return InstanceOf<FMenu_Setting>(); }

// On Windows builds the editor environment counts as a phone too, so the phone-only buttons can be
// seen there. On other platforms only a real Android device passes.
bool FMenu_Setting::ShowsPhoneOnlyObjects(RunningEnv env) {
#if defined(_WIN32)
    if (env == RunningEnv::Editor) return true;
#endif
    return env == RunningEnv::Android_RealDevice;
}

// Who the player is on the game services, and the code that signs the same
// account in on another machine: the player reads it here to type it there.
std::string FMenu_Setting::AccountLine(Game& game) {
    // Three outcomes: offline when there is no identity or it is not connected, the alias alone
    // when the service has no sign-in code, and otherwise alias and code together.
    const auto* id = game.FindSingleton<GameServicesIdentity>();
    if (!id || !id->isConnected) return fmt::format("{} : 오프라인", PlayCenter::ServiceName);
    const std::string code = game.gameServices().SignInCode();
    if (code.empty()) return fmt::format("{} : {}", PlayCenter::ServiceName, id->alias);
    return fmt::format("{} : {}   로그인 코드 : {}", PlayCenter::ServiceName, id->alias, code);
}

// Written at each enabling and not once in Awake, so a sign-in made while the menu was closed
// shows the next time it opens.
void FMenu_Setting::OnEnable() {
    if (_txt_account) _txt_account->SetText(AccountLine(game()));
}

void FMenu_Setting::Awake() {
    auto* mg = Mng_Game::Instance();
    // Without a game manager the environment is unknown, and the phone-only buttons are hidden.
    const bool phone = mg && ShowsPhoneOnlyObjects(mg->GetCurEnv());
    for (GameObject* go : _btnsOnlyAndroid)
        if (go) go->SetActive(phone);
    std::string error;
    // A failure to load the addresses is only logged and the menu goes on working; OpenPage checks
    // each address again when its button is pressed.
    _links = ExternalLinks::Shipped(&error);
    if (!error.empty()) Trace::Warning("The menus' web pages are not available: {}", error);
}

// Accepts a null button and returns null when the picture is missing, so the switches below can
// change the sound even if there is no icon to update.
UIImage* FMenu_Setting::IconOf(Btn_Galaxy* btn) {
    GameObject* icon = btn ? btn->gameObject().FindChild("Icon") : nullptr;
    return icon ? icon->GetComponent<UIImage>() : nullptr;
}

void FMenu_Setting::OnPressed_BtnBGM() {
    BGMPlayer* bgm = AudioPlayer::S_BGMPlayer();
    if (!bgm) {
        Trace::Warning("There is no music player to switch");
        return;
    }
    // The player itself holds the muted state and returns the new one. The icon follows that
    // answer and keeps no state of its own that could drift.
    const bool muted = bgm->SwitchBGM();
    if (auto* icon = IconOf(_btn_BGM)) icon->sprite = muted ? _spr_mutedBGM : _spr_defaultBGM;
}

void FMenu_Setting::OnPressed_BtnSound() {
    auto* audio = AudioPlayer::Instance();
    if (!audio) {
        Trace::Warning("There is no audio player to switch");
        return;
    }
    // Works like the music switch, but through the audio player as a whole, with its own pair of
    // sprites.
    const bool muted = audio->SwitchSoundMode();
    if (auto* icon = IconOf(_btn_Sound)) icon->sprite = muted ? _spr_mutedSound : _spr_defaultSound;
}

// The four page buttons share this check: an empty address is logged under the name in `what`, and
// the browser is not called.
void FMenu_Setting::OpenPage(const std::string& address, const char* what) {
    if (address.empty()) {
        Trace::Warning("No address for the {} page is configured", what);
        return;
    }
    game().browser().OpenURL(address);
}

void FMenu_Setting::OnPressed_BtnHomepageVisit() { OpenPage(_links.homepage, "community"); }
void FMenu_Setting::OnClick_PrivacyPolicy() { OpenPage(_links.privacyPolicy, "privacy policy"); }
void FMenu_Setting::OnClick_Terms() { OpenPage(_links.terms, "terms"); }
void FMenu_Setting::OnPressed_BtnReview() { OpenPage(_links.review, "review"); }

// Only a load that ended in Fail is requested again; with another result, or no remote setting at
// all, the press goes straight on. The popup is opened in either case.
void FMenu_Setting::OnPressed_BtnCoupon() {
    // The coupons travel in the remote setting: without one, fetch it again first.
    if (auto* rs = RemoteSetting::Instance(); rs && rs->M_LoadResult() == RemoteSetting::LoadResult::Fail)
        rs->RequestRemoteSetting(12, 0.5f, 1);
    if (auto* coupon = CouponPopup::Instance()) coupon->ActivateOneBtnBoard();
    else Trace::Warning("There is no coupon popup");
}

void FMenu_Setting::OnPressed_ScreenRotate() {
    using O = Game::ScreenOrientation;
    game().screenOrientation = game().screenOrientation == O::LandscapeLeft ? O::LandscapeRight : O::LandscapeLeft;
}

void FMenu_Setting::OnClick_DeviceChange() {
    if (auto* dc = DCPopup::Instance()) dc->Activate();
    else Trace::Warning("There is no device-change popup");
}

// Nothing is closed here: the escape key's handler puts the question to the player, so both ways
// of quitting share one dialogue. Without the handler the press does nothing.
void FMenu_Setting::OnPressed_BtnQuit() {
    if (auto* esc = EscapeKeyHandler::Instance()) esc->AskToQuit();
}

}  // namespace ew
