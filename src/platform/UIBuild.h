#pragma once
// Small helpers for building UI trees in code, where a scene editor would be.
#include <string>
#include <string_view>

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

// A dialog: a dimmed cover over the whole screen that swallows touches, and
// a rounded panel in its middle. Returns the cover (show and hide it) and the
// panel (build into it).
struct ModalParts {
    GameObject* board;
    GameObject* panel;
};
inline ModalParts Modal(GameObject& parent, Color dim, Color panelColor, Vec2 panelSize) {
    auto& board = Child(parent, "Board");
    auto& cover = board.AddComponent<UIImage>();
    cover.StretchToParent();
    cover.color = dim;
    cover.raycastTarget = true;
    auto& panelObj = Child(board, "Panel");
    auto& panel = panelObj.AddComponent<UIImage>();
    panel.color = panelColor;
    panel.cornerRadius = 24;
    panel.SetAnchor({0.5f, 0.5f});
    panel.sizeDelta = panelSize;
    panel.raycastTarget = true;
    return {&board, &panelObj};
}

// A text field with a placeholder that shows while the field is empty.
struct InputFieldParts {
    UIInputField* field;
    UIText* placeholder;
};
inline InputFieldParts InputField(GameObject& parent, Vec2 anchor, Vec2 size, int characterLimit, std::string placeholder,
                                  float fontSize, Color hintColor) {
    auto& obj = Child(parent, "InputField");
    auto& field = obj.AddComponent<UIInputField>();
    field.SetAnchor(anchor);
    field.sizeDelta = size;
    field.characterLimit = characterLimit;
    auto& hint = Text(obj, "Placeholder", std::move(placeholder), fontSize, {0.5f, 0.5f}, {size.x - 30, size.y}, hintColor);
    hint.alignment = UIText::Align::MiddleLeft;
    UIText* hintPtr = &hint;
    field.onValueChanged = [hintPtr](const std::string& text) { hintPtr->gameObject().SetActive(text.empty()); };
    return {&field, &hint};
}

// What a typed field holds without the blanks around it: players paste codes
// with a stray space or line break.
inline std::string TrimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace ew::uibuild
