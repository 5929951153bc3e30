#include "combat/FloatingText.h"

#include <algorithm>

#include "platform/Game.h"

namespace ew {

namespace {
float LifetimeOf(WorldText::Style s) { return s == WorldText::Style::Critical ? 1.0f : 0.8f; }
}  // namespace

void FloatingText::Show(Vec2 worldPos, std::string t, Style s) {
    text = std::move(t);
    style = s;
    age = 0;
    lifetime = LifetimeOf(s);
    fade = 1;
    _target = nullptr;
    gameObject().SetWorldPosition(worldPos);
    gameObject().SetActive(true);
}

void FloatingText::ShowInStack(const void* target, Vec2 top, std::string t, Style s) {
    text = std::move(t);
    style = s;
    age = 0;
    lifetime = LifetimeOf(s);
    fade = 1;
    _target = target;
    _top = top;
    _depth = _shownDepth = 0;
    _rank = 0;
    Place();
    gameObject().SetActive(true);
}

void FloatingText::PushDown(float height) {
    _depth += height;
    ++_rank;
    // Each newer number above it takes a little of its ink.
    fade = std::max(0.3f, 1.0f - 0.17f * static_cast<float>(_rank));
}

void FloatingText::Retire() {
    _target = nullptr;
    gameObject().SetActive(false);
}

void FloatingText::Place() {
    // The object's point is the middle of the text.
    gameObject().SetWorldPosition(_top - Vec2{0, _shownDepth + kDrift * age + Height(style) / 2});
}

void FloatingText::Update() {
    float dt = game().clock().deltaTime;
    age += dt;
    if (_target) {
        // A pushed number slides to its new line quickly, never above it:
        // it only ever moves away from the bar.
        _shownDepth += (_depth - _shownDepth) * std::min(1.0f, 25.0f * dt);
        Place();
    } else {
        gameObject().transform().position += Vec2{0, 1.2f * dt};
    }
    if (age >= lifetime) Retire();
}

}  // namespace ew
