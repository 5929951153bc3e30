#include "SpriteLooks.h"

#include <algorithm>
#include <cmath>

namespace ew {
namespace {

constexpr Color kEyeWhite = Color::White();
constexpr Color kPupil{34, 26, 40, 255};
constexpr Color kBlush{255, 150, 150, 160};

LookPart Oval(float cx, float cy, float w, float h, Color c, bool outlined = true) {
    return {LookPart::Kind::Ellipse, {cx - w / 2, cy - h / 2, w, h}, {}, c, outlined};
}

LookPart Poly(std::vector<Vec2> pts, Color c, bool outlined = true) {
    return {LookPart::Kind::Polygon, {}, std::move(pts), c, outlined};
}

LookPart Pill(float x, float y, float w, float h, Color c) { return {LookPart::Kind::RoundedBox, {x, y, w, h}, {}, c, true}; }

// Big, round and bright: the eye is what makes a silhouette friendly.
void AddEye(std::vector<LookPart>& parts, float cx, float cy, float size) {
    parts.push_back(Oval(cx, cy, size, size * 1.25f, kEyeWhite));
    parts.push_back(Oval(cx + size * 0.18f, cy - size * 0.05f, size * 0.5f, size * 0.72f, kPupil, false));
    parts.push_back(Oval(cx + size * 0.27f, cy + size * 0.2f, size * 0.2f, size * 0.26f, kEyeWhite, false));
}

struct DragonLook {
    bool legs = true;
    bool longBody = false;  // serpents
};

std::vector<LookPart> Dragon(Color body, Color belly, Color wing, DragonLook kind) {
    const Color horn = Shade(belly, 0.4f);
    std::vector<LookPart> parts;
    // Far side first, so the near wing and legs overlap the body.
    parts.push_back(Poly({{0.0f, 0.04f}, {-0.16f, 0.42f}, {0.12f, 0.24f}}, Shade(wing, -0.2f)));
    parts.push_back(Poly({{-0.2f, -0.02f}, {-0.47f, 0.07f}, {-0.2f, -0.24f}}, body));
    parts.push_back(Poly({{-0.5f, 0.12f}, {-0.47f, -0.02f}, {-0.38f, 0.1f}}, wing));  // tail tip
    if (kind.longBody) parts.push_back(Oval(-0.05f, -0.22f, 0.7f, 0.34f, body));
    else parts.push_back(Oval(-0.05f, -0.15f, 0.58f, 0.5f, body));
    parts.push_back(Oval(0.02f, kind.longBody ? -0.26f : -0.21f, 0.36f, kind.longBody ? 0.18f : 0.3f, belly, false));
    if (kind.legs) {
        parts.push_back(Pill(-0.24f, -0.5f, 0.14f, 0.2f, body));
        parts.push_back(Pill(0.05f, -0.5f, 0.14f, 0.2f, body));
    }
    parts.push_back(Poly({{-0.12f, 0.0f}, {-0.38f, 0.45f}, {-0.02f, 0.33f}, {0.08f, 0.1f}}, wing));  // near wing
    parts.push_back(Poly({{0.17f, 0.26f}, {0.17f, 0.47f}, {0.26f, 0.31f}}, horn));
    parts.push_back(Poly({{0.3f, 0.3f}, {0.35f, 0.48f}, {0.39f, 0.28f}}, horn));
    parts.push_back(Oval(0.28f, 0.12f, 0.42f, 0.42f, body));  // head
    parts.push_back(Oval(0.385f, 0.03f, 0.22f, 0.18f, body));  // snout
    parts.push_back(Oval(0.465f, 0.06f, 0.025f, 0.03f, kPupil, false));
    parts.push_back(Oval(0.33f, 0.0f, 0.08f, 0.05f, kBlush, false));
    AddEye(parts, 0.3f, 0.17f, 0.15f);
    return parts;
}

std::vector<LookPart> Slime(Color body, Color shine, Color accent) {
    std::vector<LookPart> parts;
    parts.push_back(Pill(-0.48f, -0.5f, 0.96f, 0.3f, Shade(body, -0.1f)));
    parts.push_back(Oval(0.0f, -0.12f, 0.96f, 0.76f, body));
    parts.push_back(Oval(-0.22f, 0.08f, 0.16f, 0.12f, Shade(shine, 0.5f), false));
    AddEye(parts, -0.12f, -0.08f, 0.16f);
    AddEye(parts, 0.14f, -0.08f, 0.16f);
    parts.push_back(Oval(0.01f, -0.28f, 0.14f, 0.06f, accent, false));
    return parts;
}

// Upright figures: legs, body, head, with a hat, hood or ears by family.
std::vector<LookPart> Humanoid(std::string_view family, Color body, Color cloth, Color accent) {
    std::vector<LookPart> parts;
    const Color skin = family == "skeleton" ? Color{236, 232, 220, 255} : body;
    parts.push_back(Pill(-0.2f, -0.5f, 0.14f, 0.26f, Shade(cloth, -0.2f)));
    parts.push_back(Pill(0.06f, -0.5f, 0.14f, 0.26f, Shade(cloth, -0.2f)));
    if (family == "lady" || family == "lich") parts.push_back(Poly({{-0.3f, -0.42f}, {0.3f, -0.42f}, {0.0f, 0.12f}}, cloth));
    parts.push_back(Pill(-0.24f, -0.3f, 0.48f, 0.4f, cloth));
    if (family == "goblin" || family == "orc") {
        parts.push_back(Poly({{-0.22f, 0.2f}, {-0.44f, 0.36f}, {-0.16f, 0.32f}}, skin));
        parts.push_back(Poly({{0.22f, 0.2f}, {0.44f, 0.36f}, {0.16f, 0.32f}}, skin));
    }
    parts.push_back(Oval(0.0f, 0.22f, 0.48f, 0.44f, skin));
    if (family == "lich") parts.push_back(Poly({{-0.28f, 0.26f}, {0.28f, 0.26f}, {0.0f, 0.5f}}, accent));
    if (family == "lady") parts.push_back(Oval(0.0f, 0.42f, 0.36f, 0.14f, accent));
    if (family == "orc") {
        parts.push_back(Poly({{0.06f, 0.06f}, {0.1f, 0.16f}, {0.14f, 0.06f}}, Color::White()));
        parts.push_back(Poly({{0.18f, 0.06f}, {0.22f, 0.16f}, {0.26f, 0.06f}}, Color::White()));
    }
    AddEye(parts, 0.02f, 0.24f, 0.12f);
    AddEye(parts, 0.17f, 0.24f, 0.12f);
    return parts;
}

// Round beasts: a body, a head and whatever tells the family apart.
std::vector<LookPart> Beast(std::string_view family, Color body, Color belly, Color accent) {
    std::vector<LookPart> parts;
    if (family == "fish") {
        parts.push_back(Poly({{-0.3f, 0.0f}, {-0.5f, 0.3f}, {-0.5f, -0.3f}}, accent));
        parts.push_back(Poly({{-0.1f, 0.2f}, {0.05f, 0.42f}, {0.15f, 0.2f}}, accent));
        parts.push_back(Oval(0.05f, 0.0f, 0.8f, 0.62f, body));
        parts.push_back(Oval(0.08f, -0.14f, 0.5f, 0.24f, belly, false));
        AddEye(parts, 0.24f, 0.06f, 0.14f);
        return parts;
    }
    if (family == "bird") {
        parts.push_back(Pill(-0.08f, -0.5f, 0.06f, 0.2f, accent));
        parts.push_back(Pill(0.06f, -0.5f, 0.06f, 0.2f, accent));
        parts.push_back(Poly({{-0.3f, 0.0f}, {-0.5f, 0.2f}, {-0.46f, -0.1f}}, Shade(body, -0.2f)));
        parts.push_back(Oval(-0.02f, -0.08f, 0.64f, 0.6f, body));
        parts.push_back(Oval(0.04f, -0.16f, 0.36f, 0.32f, belly, false));
        parts.push_back(Poly({{-0.2f, 0.02f}, {0.04f, 0.12f}, {0.0f, -0.16f}}, Shade(body, -0.2f)));
        parts.push_back(Oval(0.2f, 0.22f, 0.36f, 0.34f, body));
        parts.push_back(Poly({{0.34f, 0.26f}, {0.5f, 0.18f}, {0.34f, 0.12f}}, accent));
        AddEye(parts, 0.24f, 0.26f, 0.12f);
        return parts;
    }
    if (family == "mecha") {
        parts.push_back(Pill(-0.3f, -0.5f, 0.18f, 0.22f, Shade(body, -0.25f)));
        parts.push_back(Pill(0.12f, -0.5f, 0.18f, 0.22f, Shade(body, -0.25f)));
        parts.push_back(Pill(-0.38f, -0.32f, 0.76f, 0.5f, body));
        parts.push_back(Pill(-0.22f, 0.14f, 0.5f, 0.32f, belly));
        parts.push_back(Pill(-0.1f, 0.22f, 0.32f, 0.14f, accent));
        parts.push_back(Oval(0.12f, 0.29f, 0.08f, 0.08f, Color::White(), false));
        return parts;
    }
    if (family == "elemental") {
        parts.push_back(Poly({{-0.36f, -0.3f}, {-0.2f, 0.4f}, {0.0f, -0.1f}}, accent));
        parts.push_back(Poly({{0.0f, -0.1f}, {0.18f, 0.48f}, {0.36f, -0.3f}}, accent));
        parts.push_back(Oval(0.0f, -0.14f, 0.72f, 0.68f, body));
        parts.push_back(Oval(0.0f, -0.2f, 0.4f, 0.36f, belly, false));
        AddEye(parts, -0.06f, -0.04f, 0.13f);
        AddEye(parts, 0.12f, -0.04f, 0.13f);
        return parts;
    }
    // pig, pet and whatever else: a round body with a face.
    const bool pig = family == "pig";
    parts.push_back(Pill(-0.26f, -0.5f, 0.14f, 0.18f, Shade(body, -0.15f)));
    parts.push_back(Pill(0.1f, -0.5f, 0.14f, 0.18f, Shade(body, -0.15f)));
    parts.push_back(Oval(-0.04f, -0.12f, 0.74f, 0.6f, body));
    parts.push_back(Oval(0.0f, -0.2f, 0.4f, 0.3f, belly, false));
    parts.push_back(Poly({{0.1f, 0.2f}, {0.16f, 0.44f}, {0.26f, 0.22f}}, pig ? body : accent));
    parts.push_back(Oval(0.24f, 0.12f, 0.44f, 0.42f, body));
    if (pig) parts.push_back(Oval(0.42f, 0.06f, 0.14f, 0.12f, Shade(body, 0.25f)));
    parts.push_back(Oval(0.32f, 0.0f, 0.08f, 0.05f, kBlush, false));
    AddEye(parts, 0.28f, 0.18f, 0.14f);
    return parts;
}

}  // namespace

LookMotion MotionFor(std::string_view state, float stateTime, float duration, double clock, float phase) {
    constexpr float kPi = 3.14159265f;
    LookMotion m;
    // 0..1 through a state that ends; the effects below ease in and out over it.
    const float t = duration > 0 ? std::clamp(stateTime / duration, 0.0f, 1.0f) : 0.0f;
    if (state == "Fire" && duration > 0) {
        m.offset.x = 0.08f * std::sin(kPi * t);
    } else if (state == "Blown" && duration > 0) {
        m.offset.x = -0.35f * std::sin(kPi * t);
        m.offset.y = 0.15f * std::sin(kPi * t);
        m.rotation = 15.0f * std::sin(kPi * t);
    } else if (state == "Hit" && duration > 0) {
        m.flash = 1.0f - t;
        m.offset.x = -0.03f * std::sin(kPi * t);
    } else if (state == "Die" && duration > 0) {
        m.opacity = 1.0f - t;
        m.offset.y = -0.1f * t;
    } else {
        m.offset.y = 0.025f * static_cast<float>(std::sin(2 * kPi * (clock * 0.9 + phase)));
    }
    return m;
}

Color Shade(Color c, float amount) {
    amount = std::clamp(amount, -1.0f, 1.0f);
    auto mix = [&](std::uint8_t v) {
        float target = amount > 0 ? 255.0f : 0.0f;
        return static_cast<std::uint8_t>(std::lround(v + (target - v) * std::abs(amount)));
    };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

std::vector<LookPart> LookForSprite(std::string_view sprite, Color color) {
    // A placeholder has only its one colour: belly and wing are drawn from it.
    if (sprite == "placeholder_dragon") return Dragon(color, Shade(color, 0.55f), Shade(color, -0.28f), {});
    return {};
}

std::vector<LookPart> LookForBody(std::string_view family, const Color (&c)[3]) {
    if (family == "dragon") return Dragon(c[0], c[1], c[2], {});
    if (family == "wyvern") return Dragon(c[0], c[1], c[2], {.legs = false});
    if (family == "serpent") return Dragon(c[0], c[1], c[2], {.legs = false, .longBody = true});
    if (family == "slime") return Slime(c[0], c[1], c[2]);
    if (family == "goblin" || family == "orc" || family == "lady" || family == "lich" || family == "skeleton")
        return Humanoid(family, c[0], c[1], c[2]);
    return Beast(family, c[0], c[1], c[2]);
}

}  // namespace ew
