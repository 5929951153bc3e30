#pragma once
#include <functional>

#include "platform/Object.h"

namespace ew {

// A circle or box area that reports when an overlap with another area begins.
// The other side's tag is its object's tag.
class TriggerArea : public Component {
public:
    enum class Shape { Circle, Box };

    TriggerArea() : _id(NextId()) {}
    static TriggerArea& MakeCircle(GameObject& obj, float radius, Vec2 offset = {});
    static TriggerArea& MakeBox(GameObject& obj, Vec2 size, Vec2 offset = {});

    Shape shape = Shape::Circle;
    float radius = 0.5f;
    Vec2 size{1, 1};
    Vec2 offset;
    // Called on this area when another area starts to overlap it.
    std::function<void(TriggerArea& other)> onEnter;

    // The area as it lies in the world this frame: centre, and radius (circle)
    // or half extents (box), with the object's scale applied.
    struct WorldShape {
        Vec2 center;
        bool isCircle = true;
        float radius = 0;
        Vec2 half;
    };
    WorldShape ComputeWorldShape() const;
    static bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

    Vec2 WorldCenter() const;
    bool Overlaps(const TriggerArea& other) const;
    const std::string& Tag() const;
    std::uint64_t Id() const { return _id; }

    void Awake() override;
    void OnDestroy() override;
    // A new number, as a new area has: no contact of its earlier life carries over.
    void OnReuse() override { _id = NextId(); }
    void NotifyEnter(TriggerArea& other);

private:
    static std::uint64_t NextId();
    std::uint64_t _id;
};

}  // namespace ew
