#include "combat/FloatingText.h"

#include "platform/Game.h"

namespace ew {

void FloatingText::Show(Vec2 worldPos, std::string t, Style s) {
    text = std::move(t);
    style = s;
    age = 0;
    lifetime = s == Style::Critical ? 1.0f : 0.8f;
    gameObject().SetWorldPosition(worldPos);
    gameObject().SetActive(true);
}

void FloatingText::Update() {
    float dt = game().clock().deltaTime;
    age += dt;
    gameObject().transform().position += Vec2{0, 1.2f * dt};
    if (age >= lifetime) gameObject().SetActive(false);
}

}  // namespace ew
