#pragma once
#include <string>

#include "platform/WorldText.h"

namespace ew {

// A number that pops up in the world and fades; the renderer draws it. Loot
// rises from where it was credited. A hit's number hangs in its target's
// stack: the newest at the top, just under the health bar, the ones before
// pushed down out of its way, drifting further down and stepping back as
// they age, so the bar above stays readable however fast the hits come.
class FloatingText : public WorldText {
public:
    // Loot: rises from `worldPos`.
    void Show(Vec2 worldPos, std::string t, Style s);
    // A hit on `target` (only compared, never followed): the top of the text
    // at `top`, at the head of that target's stack.
    void ShowInStack(const void* target, Vec2 top, std::string t, Style s);
    void Update() override;

    const void* StackTarget() const { return _target; }
    // A newer number of its target took the top: this one goes a line of
    // `height` further down and steps back.
    void PushDown(float height);
    // Leaves its stack at once, for a newer one when the stack is full.
    void Retire();

    // A stack slides down at this speed (world units a second) as it ages.
    static constexpr float kDrift = 0.35f;

private:
    void Place();
    const void* _target = nullptr;
    Vec2 _top;
    float _depth = 0, _shownDepth = 0;
    int _rank = 0;  // newer numbers above it
};

}  // namespace ew
