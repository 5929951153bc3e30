#include "platform/UI.h"

#include <algorithm>

#include "platform/Game.h"

namespace ew {

Rect UIElement::CanvasRect() const {
    Rect parent{0, 0, kCanvasWidth, kCanvasHeight};
    for (GameObject* p = gameObject().Parent(); p; p = p->Parent())
        if (auto* pe = p->GetComponent<UIElement>()) {
            parent = pe->CanvasRect();
            break;
        }
    float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
    float ay0 = parent.y + anchorMin.y * parent.h, ay1 = parent.y + anchorMax.y * parent.h;
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    // The pivot sits at the anchor reference point plus the offset.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

std::string UIText::PlainText() const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            auto close = text.find('>', i);
            std::string_view tag(text.data() + i + 1, close == std::string::npos ? 0 : close - i - 1);
            bool known = tag.starts_with("size") || tag.starts_with("/size") || tag.starts_with("color") ||
                         tag.starts_with("/color") || tag == "b" || tag == "/b";
            if (close != std::string::npos && known) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool UIButton::Press() {
    if (!Shown() || !interactable) return false;
    // Listeners may change the list (a board that rebinds its buttons): the
    // ones there at the press all run, from a copy whose storage is kept for
    // the next press (a press from inside a listener makes its own).
    // The storage is the thread's (one game runs on one thread), so the first
    // press of a button nobody pressed before costs nothing either.
    thread_local std::vector<std::function<void()>> t_pressCopy;
    std::vector<std::function<void()>> listeners = std::move(t_pressCopy);
    listeners.assign(onPress.begin(), onPress.end());
    for (auto& f : listeners)
        if (f) f();
    listeners.clear();
    if (listeners.capacity() > t_pressCopy.capacity()) t_pressCopy = std::move(listeners);
    return true;
}

float UISlider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void UISlider::SetValue(float v) {
    float c = Clamp(v);
    if (c == _value) return;
    _value = c;
    if (onValueChanged) onValueChanged(_value);
}

namespace {
std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void UIInputField::SetText(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    if (onValueChanged) onValueChanged(_text);
}

void UIInputField::Append(const std::string& utf8) {
    if (!interactable) return;
    if (characterLimit > 0 && CodePoints(_text) + CodePoints(utf8) > static_cast<std::size_t>(characterLimit)) return;
    SetText(_text + utf8);
}

void UIInputField::Backspace() {
    if (!interactable || _text.empty()) return;
    std::string t = _text;
    std::size_t i = t.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
    t.erase(i);
    SetText(std::move(t));
}

void UIInputField::Submit() {
    _focused = false;
    if (onEndEdit) onEndEdit(_text);
}

void UIScrollContent::ScrollBy(Vec2 d) {
    Rect view = CanvasRect();
    if (vertical && contentSize.y > view.h)
        normalizedPosition.y = std::clamp(normalizedPosition.y - d.y / (contentSize.y - view.h), 0.0f, 1.0f);
    if (horizontal && contentSize.x > view.w)
        normalizedPosition.x = std::clamp(normalizedPosition.x - d.x / (contentSize.x - view.w), 0.0f, 1.0f);
}

namespace {
void Collect(GameObject* obj, std::vector<UIElement*>& out) {
    if (!obj->ActiveInHierarchy() || obj->IsBeingDestroyed()) return;
    for (auto& c : obj->Components())
        if (auto* e = dynamic_cast<UIElement*>(c.get()); e && e->Enabled() && !e->IsBeingDestroyed()) out.push_back(e);
    for (auto* child : obj->Children()) Collect(child, out);
}
}  // namespace

std::vector<UIElement*> CollectUI(Game& game) {
    std::vector<std::pair<int, GameObject*>> roots;
    for (auto* r : game.RootObjects()) {
        auto* canvas = r->GetComponent<UICanvas>();
        if (canvas || r->GetComponent<UIElement>()) roots.emplace_back(canvas ? canvas->sortOrder : 0, r);
    }
    std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<UIElement*> out;
    for (auto& [order, r] : roots) Collect(r, out);
    return out;
}

namespace {
// Collected by CollectUI: nothing on the way up is being destroyed, and the
// root is a canvas or an element.
bool UnderAUIRoot(const GameObject& obj) {
    const GameObject* g = &obj;
    for (;; g = g->Parent()) {
        if (g->IsBeingDestroyed()) return false;
        if (!g->Parent()) break;
    }
    return g->GetComponent<UICanvas>() || g->GetComponent<UIElement>();
}

int Depth(const GameObject* g) {
    int d = 0;
    for (; g->Parent(); g = g->Parent()) ++d;
    return d;
}

int ComponentIndex(const Component& c) {
    const auto& comps = c.gameObject().Components();
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &c) return static_cast<int>(i);
    return static_cast<int>(comps.size());
}

// Where CollectUI's stable sort puts a root: by canvas order, then as listed.
std::pair<int, int> RootPlace(const Game& game, const GameObject& root) {
    const auto* canvas = root.GetComponent<UICanvas>();
    const auto& roots = game.RootObjects();
    const auto at = std::find(roots.begin(), roots.end(), &root) - roots.begin();
    return {canvas ? canvas->sortOrder : 0, static_cast<int>(at)};
}

// Whether `a` comes after `b` in CollectUI's order (drawn over it): roots in
// canvas order, then depth first, an object's own elements before its children's.
bool DrawnAfter(const Game& game, const UIElement& a, const UIElement& b) {
    const GameObject* oa = &a.gameObject();
    const GameObject* ob = &b.gameObject();
    if (oa == ob) return ComponentIndex(a) > ComponentIndex(b);
    int da = Depth(oa), db = Depth(ob);
    for (; da > db; --da) oa = oa->Parent();
    if (oa == ob) return true;  // b's object holds a's
    for (; db > da; --db) ob = ob->Parent();
    if (oa == ob) return false;  // a's object holds b's
    while (oa->Parent() != ob->Parent()) {
        oa = oa->Parent();
        ob = ob->Parent();
    }
    if (!oa->Parent()) return RootPlace(game, *oa) > RootPlace(game, *ob);
    return oa->SiblingIndex() > ob->SiblingIndex();
}
}  // namespace

bool DispatchTouchToUI(Game& game, Vec2 pos) {
    // The topmost of CollectUI's elements that takes touches here, found
    // among the shown elements without collecting the tree.
    UIElement* top = nullptr;
    game.ForEachObjectOfType<UIElement>(false, [&](UIElement* e) {
        if (!e->raycastTarget || !e->CanvasRect().Contains(pos) || !UnderAUIRoot(e->gameObject())) return;
        if (!top || DrawnAfter(game, *e, *top)) top = e;
    });
    if (!top) return false;
    game.ForEachObjectOfType<UIInputField>(false, [](UIInputField* f) { f->SetFocused(false); });
    if (auto* b = dynamic_cast<UIButton*>(top)) {
        b->Press();
    } else if (auto* s = dynamic_cast<UISlider*>(top); s && s->interactable) {
        Rect r = s->CanvasRect();
        float t = r.w > 0 ? (pos.x - r.x) / r.w : 0;
        s->SetValue(s->minValue + t * (s->maxValue - s->minValue));
    } else if (auto* f = dynamic_cast<UIInputField*>(top); f && f->interactable) {
        f->SetFocused(true);
    }
    return true;
}

UIInputField* FocusedInputField(Game& game) {
    return game.FindObjectOfType<UIInputField>(false, [](UIInputField* f) { return f->Focused(); });
}

}  // namespace ew
