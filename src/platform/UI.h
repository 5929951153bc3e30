#pragma once
// UI elements on the 1280x720 reference canvas (origin lower-left, y up).
// Headless they are plain state that tests read and drive; the desktop
// renderer draws the same state.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace ew {

inline constexpr float kCanvasWidth = 1280.0f;
inline constexpr float kCanvasHeight = 720.0f;

// Marks the root of a UI tree; canvases draw in sortOrder, then creation order.
class UICanvas : public Component {
public:
    int sortOrder = 0;
};

class UIElement : public Component {
public:
    // Anchors are fractions of the parent element's rect (the canvas for a
    // root); equal anchors place a fixed-size box, spread anchors stretch it.
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    // Takes touches that land on it, so they do not reach the battlefield.
    bool raycastTarget = false;

    void SetAnchor(Vec2 a) { anchorMin = anchorMax = a; }
    void StretchToParent() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    Rect CanvasRect() const;
    // Visible on screen: active in the hierarchy and enabled.
    bool Shown() const { return IsActiveAndEnabled(); }
};

class UIText : public UIElement {
public:
    enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                       LowerCenter, LowerRight };
    std::string text;   // may carry <size=N>, <color=#rrggbb>, <b> tags
    float fontSize = 32;
    Color color = Color::Black();
    Align alignment = Align::MiddleCenter;
    bool outline = false;
    Color outlineColor = Color::Black();
    // Written into the text's own storage, and not at all when it reads the
    // same: a label refreshed with its current text costs nothing.
    void SetText(std::string_view t) {
        if (text != t) text.assign(t);
    }
    // The text without rich-text tags, for tests and logs.
    std::string PlainText() const;
};

class UIImage : public UIElement {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial };
    std::string sprite;  // named look; the renderer draws names it knows, a plain box otherwise
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    float cornerRadius = 0;
    void SetFill(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
};

// Fires on press-down, the moment the finger lands, as the game's buttons do.
class UIButton : public UIElement {
public:
    UIButton() { raycastTarget = true; }
    bool interactable = true;
    std::vector<std::function<void()>> onPress;
    void AddListener(std::function<void()> f) { onPress.push_back(std::move(f)); }
    void RemoveAllListeners() { onPress.clear(); }
    // Presses it as a touch would; false when it is hidden or not interactable.
    bool Press();
};

class UISlider : public UIElement {
public:
    UISlider() { raycastTarget = true; }
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    std::function<void(float)> onValueChanged;
    float Value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { _value = Clamp(v); }

private:
    float Clamp(float v) const;
    float _value = 0;
};

class UIInputField : public UIElement {
public:
    UIInputField() { raycastTarget = true; }
    bool interactable = true;
    int characterLimit = 0;  // in code points; 0 = none
    std::function<void(const std::string&)> onValueChanged, onEndEdit;
    const std::string& Text() const { return _text; }
    void SetText(std::string t);
    void Append(const std::string& utf8);
    void Backspace();
    void Submit();
    bool Focused() const { return _focused; }
    void SetFocused(bool f) { _focused = f; }

private:
    std::string _text;
    bool _focused = false;
};

// A scrollable region: `contentSize` is the full content, the element's rect the view.
class UIScrollContent : public UIElement {
public:
    UIScrollContent() { raycastTarget = true; }
    Vec2 contentSize{0, 0};
    bool vertical = true, horizontal = false;
    Vec2 normalizedPosition{0, 1};  // (0,1) = top-left shown
    void ScrollBy(Vec2 canvasDelta);
};

// Every shown UI element, in draw order (back to front).
std::vector<UIElement*> CollectUI(Game& game);
// Hands a touch to the topmost UI element under it; true when one took it.
bool DispatchTouchToUI(Game& game, Vec2 canvasPos);
UIInputField* FocusedInputField(Game& game);

}  // namespace ew
