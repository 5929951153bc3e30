#pragma once
// Small helpers for building UI trees in code, where a scene editor would be.
#include <string>

#include "platform/Game.h"
#include "platform/UI.h"

namespace ew::uibuild {

inline GameObject& Child(GameObject& parent, std::string name) { return parent.game().CreateObject(std::move(name), &parent); }

// A root canvas over the whole screen; higher sort orders draw on top.
inline GameObject& Canvas(Game& game, const char* name, int sortOrder) {
    auto& canvas = game.CreateObject(name);
    canvas.AddComponent<UICanvas>().sortOrder = sortOrder;
    canvas.AddComponent<UIElement>().StretchToParent();
    return canvas;
}

inline UIText& Text(GameObject& parent, std::string name, std::string text, float fontSize, Vec2 anchor, Vec2 size,
                    Color color = Color::Black()) {
    auto& obj = Child(parent, std::move(name));
    auto& t = obj.AddComponent<UIText>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.SetAnchor(anchor);
    t.sizeDelta = size;
    t.color = color;
    return t;
}

inline UIImage& Image(GameObject& parent, std::string name, Color color, Vec2 anchor, Vec2 size) {
    auto& obj = Child(parent, std::move(name));
    auto& i = obj.AddComponent<UIImage>();
    i.color = color;
    i.SetAnchor(anchor);
    i.sizeDelta = size;
    return i;
}

// A button with a background image and a caption child.
struct ButtonParts {
    UIButton* button;
    UIImage* image;
    UIText* caption;
};
inline ButtonParts Button(GameObject& parent, std::string name, std::string caption, Vec2 anchor, Vec2 size,
                          Color color, float fontSize = 32) {
    auto& obj = Child(parent, std::move(name));
    auto& img = obj.AddComponent<UIImage>();
    img.color = color;
    img.cornerRadius = 16;
    img.SetAnchor(anchor);
    img.sizeDelta = size;
    auto& btn = obj.AddComponent<UIButton>();
    btn.SetAnchor(anchor);
    btn.sizeDelta = size;
    auto& cap = Text(obj, "Caption", std::move(caption), fontSize, {0.5f, 0.5f}, size, Color::White());
    return {&btn, &img, &cap};
}

}  // namespace ew::uibuild
