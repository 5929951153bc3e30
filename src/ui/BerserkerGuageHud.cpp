/*
 * Builds the gauge object, a dark rounded frame with a horizontal filler and a text on top, and
 * gives the filler to the BerserkerGuage component that goes on the same object. TextOf finds the
 * text again by its child name.
 */
#include "ui/BerserkerGuageHud.h"

#include "combat/BerserkerGuage.h"
#include "platform/UI.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Vec2 kSize{360, 30};
constexpr Color kFrame{40, 30, 36, 200};
constexpr Color kFiller{226, 52, 40, 255};
}  // namespace

// Under the wave and kill texts, in the middle of the screen's top.
Prefab BerserkerGuageHud::MakePrefab() {
    return {"BerserkerGuage", [](GameObject& root) {
                auto& frame = root.AddComponent<UIImage>();
                frame.color = kFrame;
                frame.cornerRadius = kSize.y / 2;
                frame.SetAnchor({0.5f, 0.80f});
                frame.sizeDelta = kSize;
                // The filler is 6 smaller than the frame both ways, 354 by 24, which leaves a rim
                // of 3 on each side. Its radius of 12 is half its height, so the ends stay round.
                auto& filler = uibuild::Image(root, "Filler", kFiller, {0.5f, 0.5f}, kSize - Vec2{6, 6});
                filler.cornerRadius = (kSize.y - 6) / 2;
                filler.fillMethod = UIImage::FillMethod::Horizontal;
                filler.fillAmount = 0;
                auto& text = uibuild::Text(root, "TxtBerserker", "0/0", 24, {0.5f, 0.5f}, kSize, Color::White());
                text.outline = true;
                root.AddComponent<BerserkerGuage>(&filler);
            }};
}

// Relies on the child name given in MakePrefab, and returns null if there is no such child.
UIText* BerserkerGuageHud::TextOf(GameObject& gauge) {
    GameObject* t = gauge.FindChild("TxtBerserker");
    return t ? t->GetComponent<UIText>() : nullptr;
}

}  // namespace ew
