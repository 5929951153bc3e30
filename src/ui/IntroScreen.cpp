/*
 * Lays out the title screen on its own canvas and returns pointers to the parts that change or
 * react. Build adds no press handlers and hides nothing, so its caller has to wire the buttons and
 * decide when the terms panel and the developer buttons are visible.
 */
#include "ui/IntroScreen.h"

#include "platform/UI.h"
#include "platform/UIBuild.h"

namespace ew {

IntroScreen IntroScreen::Build(Game& game) {
    auto& canvas = uibuild::Canvas(game, "Canvas", 0);
    auto& bg = canvas.AddComponent<UIImage>();
    bg.StretchToParent();
    bg.color = {40, 28, 54, 255};
    auto& title = uibuild::Text(canvas, "Title", "엠버윙", 120, {0.5f, 0.62f}, {900, 160}, {255, 196, 92, 255});
    title.outline = true;
    uibuild::Text(canvas, "Subtitle", "드래곤의 불꽃으로 몬스터를 물리치세요", 32, {0.5f, 0.47f}, {1000, 60},
                  Color::White());
    // Starts empty, as does the loading text below; both are filled through the returned pointers.
    auto& process = uibuild::Text(canvas, "TxtProcess", "", 34, {0.5f, 0.18f}, {1100, 60}, Color::White());
    auto& loading = uibuild::Text(canvas, "TxtLoading", "", 28, {0.5f, 0.1f}, {600, 40}, Color::White());

    // The whole screen is the start button.
    auto& screenBtnObj = uibuild::Child(canvas, "ScreenBtn");
    // A bare button without picture or caption, stretched over the canvas so that the title stays
    // visible.
    auto& screenBtn = screenBtnObj.AddComponent<UIButton>();
    screenBtn.StretchToParent();

    // The terms panel, over everything, shown on the first touch until agreed.
    auto& terms = uibuild::Image(canvas, "UserAgreements", {20, 14, 30, 255}, {0.5f, 0.5f}, {900, 520});
    // The texts and the button below are children of this panel, so switching its object switches
    // them too. Their anchors are fractions of the panel, not of the screen: 0.15 puts the agree
    // button's centre 0.15 * 520 = 78 units above the panel's lower edge.
    terms.cornerRadius = 24;
    uibuild::Text(terms.gameObject(), "Title", "이용약관 동의", 44, {0.5f, 0.86f}, {800, 70}, {255, 196, 92, 255});
    auto& body = uibuild::Text(terms.gameObject(), "Body",
                               "게임 진행 상황은 이 기기에 저장됩니다.\n"
                               "공정한 플레이를 해치는 변조가 확인되면\n클라우드 저장이 제한될 수 있습니다.\n"
                               "동의하시면 아래 버튼을 눌러 주세요.",
                               28, {0.5f, 0.52f}, {820, 240}, Color::White());
    body.alignment = UIText::Align::MiddleCenter;
    auto agree = uibuild::Button(terms.gameObject(), "BtnAgree", "동의합니다", {0.5f, 0.15f}, {320, 84},
                                 {214, 96, 40, 255}, 34);

    // Developer shortcuts, shown only in developer builds.
    auto devNew = uibuild::Button(canvas, "DevNewGameBtn", "새 게임", {0.92f, 0.92f}, {180, 60}, {90, 90, 90, 255}, 26);
    auto devErase = uibuild::Button(canvas, "DevEraseDCFlag", "기기변경 해제", {0.92f, 0.82f}, {180, 60},
                                    {90, 90, 90, 255}, 22);

    // These are plain pointers into the canvas's objects, valid only as long as those objects
    // live.
    IntroScreen parts;
    parts.process = &process;
    parts.loading = &loading;
    parts.screenBtn = &screenBtn;
    parts.userAgreements = &terms.gameObject();
    parts.btnAgree = agree.button;
    parts.devNewGameBtn = devNew.button;
    parts.devEraseDCFlag = devErase.button;
    return parts;
}

}  // namespace ew
