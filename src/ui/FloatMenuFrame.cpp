/*
 * Builds the panels and buttons the floating menus share. Build turns the root into a full-screen
 * layer and gives TitledPanel a close action that dismisses the open menu, while other callers of
 * TitledPanel supply their own. The buttons made here go through MenuButton, which puts a
 * Btn_Galaxy on the touch object and leaves the listener to its caller.
 */
#include "ui/FloatMenuFrame.h"

#include "ui/Btn_Galaxy.h"
#include "ui/Controller_FloatMenu.h"
#include "platform/UIBuild.h"

namespace ew::floatmenu {

Frame Build(GameObject& root, std::string title, Vec2 size) {
    auto* layer = root.GetComponent<UIElement>();
    if (!layer) layer = &root.AddComponent<UIElement>();
    layer->StretchToParent();
    return TitledPanel(root, std::move(title), size, 32, [] {
        if (auto* c = Controller_FloatMenu::Instance()) c->DismissCurMenu();
    });
}

Frame TitledPanel(GameObject& parent, std::string title, Vec2 size, float titleFontSize, std::function<void()> onClose) {
    auto& panel = uibuild::Image(parent, "Panel", kPanel, {0.5f, 0}, size);
    panel.pivot = {0.5f, 0.5f};
    // Centres the panel between the two bars, (84 + 646) / 2 = 365 above the parent's bottom. A
    // 470-high panel then spans 130 to 600; one higher than 562 would overlap the bars.
    panel.anchoredPosition = {0, (kBottom + kTop) / 2};
    panel.cornerRadius = 20;
    panel.raycastTarget = true;  // a touch on the panel is not a touch on the battlefield

    auto& bar = uibuild::Image(panel.gameObject(), "TitleBar", kTitleBar, {0.5f, 1}, {size.x, 64});
    bar.pivot = {0.5f, 1};
    bar.cornerRadius = 20;
    // The 160 leaves 80 free on each side. The close button, 56 wide and centred 40 in from the
    // right edge, takes up 12 to 68 of that, so a long title doesn't run under it.
    auto& text = uibuild::Text(bar.gameObject(), "TxtTitle", std::move(title), titleFontSize, {0.5f, 0.5f},
                               {size.x - 160, 56}, Color::White());
    auto& close = MenuButton(bar.gameObject(), "BtnClose", "X", {1, 0.5f}, {56, 48}, kAccent, 28);
    Offset(close, {-40, 0});
    close.AddListener(std::move(onClose));
    return {&panel.gameObject(), &text};
}

// The picture and the touch area are separate elements, so both have to move or presses would land
// beside the picture. The offset replaces the old position, so repeated calls don't add up.
void Offset(Btn_Galaxy& button, Vec2 offset) {
    if (auto* e = button.gameObject().GetComponent<UIImage>()) e->anchoredPosition = offset;
    if (auto* e = button.gameObject().GetComponent<UIButton>()) e->anchoredPosition = offset;
}

Btn_Galaxy& CloseButton(GameObject& parent, Vec2 anchor, Vec2 size, std::string caption) {
    auto& b = MenuButton(parent, "BtnClose", std::move(caption), anchor, size, kQuiet, 26);
    b.AddListener([] {
        if (auto* c = Controller_FloatMenu::Instance()) c->DismissCurMenu();
    });
    return b;
}

Btn_Galaxy& MenuButton(GameObject& parent, std::string name, std::string caption, Vec2 anchor, Vec2 size, Color color,
                       float fontSize) {
    auto parts = uibuild::Button(parent, std::move(name), std::move(caption), anchor, size, color, fontSize);
    return parts.button->gameObject().AddComponent<Btn_Galaxy>();
}

UIImage& WidePanel(GameObject& root, Vec2 size, Color color) {
    auto& area = root.AddComponent<UIElement>();
    area.SetAnchor({0.5f, 0.0f});
    area.pivot = {0.5f, 0.0f};
    // Shifted 80 right of centre, a 1100-wide box reaches 470 to the left and 630 to the right.
    // With the default height of 585 it spans 10 to 595, over the bottom bar but below kTop.
    area.anchoredPosition = {80, 10};
    area.sizeDelta = size;
    auto& panel = uibuild::Image(root, "Panel", color, {0.5f, 0.5f}, size);
    panel.cornerRadius = 18;
    panel.raycastTarget = true;
    return panel;
}

}  // namespace ew::floatmenu
