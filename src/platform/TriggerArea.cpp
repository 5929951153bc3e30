/*
 * Gives a game object a circle or axis-aligned box area and tests two such areas for overlap. An
 * area registers with its game on Awake and unregisters on OnDestroy. ComputeWorldShape applies
 * the object's position and scale, and ShapesOverlap compares the results. NotifyEnter keeps no
 * record of contacts, so its caller decides when one is new.
 */
#include "platform/TriggerArea.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Game.h"

namespace ew {

// Atomic, as games run on several threads at once; each game still sees its
// areas numbered in the order it made them.
std::uint64_t TriggerArea::NextId() {
    static std::atomic<std::uint64_t> next{1};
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
// Measures from the circle's centre to the nearest point of the box; an axis on which the centre
// lies within the box adds 0. With r 1 at (3,0) and half extents (2,1) at the origin, dx is 1 and
// dy 0, so they touch, which counts.
bool CircleBox(Vec2 c, float r, Vec2 bc, Vec2 half) {
    float dx = std::max(std::abs(c.x - bc.x) - half.x, 0.0f);
    float dy = std::max(std::abs(c.y - bc.y) - half.y, 0.0f);
    return dx * dx + dy * dy <= r * r;
}
}  // namespace

TriggerArea::WorldShape TriggerArea::ComputeWorldShape() const {
    Vec2 s = gameObject().WorldScale();
    WorldShape w;
    w.center = gameObject().WorldPosition() + Vec2{offset.x * s.x, offset.y * s.y};
    w.isCircle = shape == Shape::Circle;
    // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 at scale
    // (2,-3) becomes 1.5.
    w.radius = radius * std::max(std::abs(s.x), std::abs(s.y));
    // A mirrored object has negative scale; without abs its half extents would be negative and
    // overlaps missed.
    w.half = {std::abs(size.x * s.x) / 2, std::abs(size.y * s.y) / 2};
    return w;
}

bool TriggerArea::ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.isCircle && b.isCircle) {
        float r = a.radius + b.radius;
        return (a.center - b.center).SqrLength() <= r * r;
    }
    if (a.isCircle) return CircleBox(a.center, a.radius, b.center, b.half);
    if (b.isCircle) return CircleBox(b.center, b.radius, a.center, a.half);
    return std::abs(a.center.x - b.center.x) <= a.half.x + b.half.x &&
           std::abs(a.center.y - b.center.y) <= a.half.y + b.half.y;
}

// Works out both shapes on each call; a caller testing many pairs can compute each shape once and
// use ShapesOverlap.
bool TriggerArea::Overlaps(const TriggerArea& o) const { return ShapesOverlap(ComputeWorldShape(), o.ComputeWorldShape()); }

void TriggerArea::NotifyEnter(TriggerArea& other) {
    if (onEnter) onEnter(other);
    auto& comps = gameObject().Components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        // Checked right before each call, as onEnter or an earlier component may have disabled or
        // destroyed this one.
        if (c->IsBeingDestroyed() || !c->IsActiveAndEnabled()) continue;
        c->OnTriggerEnter(*this, other);
    }
}

}  // namespace ew
