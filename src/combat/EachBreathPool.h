#pragma once
#include <vector>

#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

class BreathMove;
class StatMonitor;

// One pool of ready-made breaths of one side, serving some flight paths. The
// pool size bounds how many of its breaths can be in flight at once; a breath
// is free while it is inactive.
class EachBreathPool : public Component {
public:
    static constexpr int FIRST_DRAWING_ORDER = -4;

    // Straight-line paths fly on linear breaths, the others on parabolic ones.
    static bool FliesOnParabola(BreathProperty path) {
        return path == BreathProperty::Parabolic || path == BreathProperty::Parabolic_High;
    }

    // A pool object under `parent` holding `size` inactive breaths tagged
    // `tag`, of the kind its first path flies on.
    static EachBreathPool& Create(GameObject& parent, std::vector<BreathProperty> paths, int size, const char* tag);

    // Hands every breath its side's three stat blocks (the pet block may be
    // absent) and sets the drawing orders -4, -5, ...: earlier breaths of
    // the pool are drawn above later ones.
    void Init(const StatMonitor* skillStatMonitor, const StatMonitor* socketStatMonitor,
              const StatMonitor* petStatMonitor);
    bool DoesThisContain(BreathProperty breathProperty) const;
    // The first free breath in pool order; nullptr (logged) when all are in flight.
    BreathMove* SelectAvailableBreath() const;
    void DeactivateAllBreaths();

    const std::vector<BreathProperty>& BreathProperties() const { return _arr_BreathProperty; }
    const std::vector<BreathMove*>& Breaths() const { return _arr_BreathMove; }
    int InFlightCount() const;

private:
    std::vector<BreathProperty> _arr_BreathProperty;
    std::vector<BreathMove*> _arr_BreathMove;
};

}  // namespace ew
