#include "platform/TriggerArea.h"

#include <algorithm>
#include <cmath>

#include "platform/Game.h"

namespace ew {

std::uint64_t TriggerArea::NextId() {
    static std::uint64_t next = 1;
    return next++;
}

TriggerArea& TriggerArea::MakeCircle(GameObject& obj, float r, Vec2 off) {
    auto& t = obj.AddComponent<TriggerArea>();
    t.shape = Shape::Circle;
    t.radius = r;
    t.offset = off;
    return t;
}

TriggerArea& TriggerArea::MakeBox(GameObject& obj, Vec2 sz, Vec2 off) {
    auto& t = obj.AddComponent<TriggerArea>();
    t.shape = Shape::Box;
    t.size = sz;
    t.offset = off;
    return t;
}

void TriggerArea::Awake() { game().RegisterTrigger(this); }
void TriggerArea::OnDestroy() { game().UnregisterTrigger(this); }

const std::string& TriggerArea::Tag() const { return gameObject().Tag(); }

Vec2 TriggerArea::WorldCenter() const {
    Vec2 s = gameObject().WorldScale();
    return gameObject().WorldPosition() + Vec2{offset.x * s.x, offset.y * s.y};
}

namespace {
struct Box {
    Vec2 c, half;
};
bool CircleBox(Vec2 c, float r, const Box& b) {
    float dx = std::max(std::abs(c.x - b.c.x) - b.half.x, 0.0f);
    float dy = std::max(std::abs(c.y - b.c.y) - b.half.y, 0.0f);
    return dx * dx + dy * dy <= r * r;
}
}  // namespace

bool TriggerArea::Overlaps(const TriggerArea& o) const {
    Vec2 sa = gameObject().WorldScale(), sb = o.gameObject().WorldScale();
    Vec2 ca = WorldCenter(), cb = o.WorldCenter();
    auto scaledRadius = [](float r, Vec2 s) { return r * std::max(std::abs(s.x), std::abs(s.y)); };
    auto box = [](const TriggerArea& t, Vec2 c, Vec2 s) {
        return Box{c, {std::abs(t.size.x * s.x) / 2, std::abs(t.size.y * s.y) / 2}};
    };
    if (shape == Shape::Circle && o.shape == Shape::Circle) {
        float r = scaledRadius(radius, sa) + scaledRadius(o.radius, sb);
        return (ca - cb).SqrLength() <= r * r;
    }
    if (shape == Shape::Circle) return CircleBox(ca, scaledRadius(radius, sa), box(o, cb, sb));
    if (o.shape == Shape::Circle) return CircleBox(cb, scaledRadius(o.radius, sb), box(*this, ca, sa));
    Box a = box(*this, ca, sa), b = box(o, cb, sb);
    return std::abs(a.c.x - b.c.x) <= a.half.x + b.half.x && std::abs(a.c.y - b.c.y) <= a.half.y + b.half.y;
}

void TriggerArea::NotifyEnter(TriggerArea& other) {
    if (onEnter) onEnter(other);
    auto& comps = gameObject().Components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->IsBeingDestroyed() || !c->IsActiveAndEnabled()) continue;
        c->OnTriggerEnter(*this, other);
    }
}

}  // namespace ew
