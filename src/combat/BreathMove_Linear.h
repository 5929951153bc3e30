#pragma once
#include "combat/BreathMove.h"

namespace ew {

// A breath on a straight line: level along the ground line (Linear_Bottom)
// or at the target with a little vertical scatter (Linear_VertOffset).
class BreathMove_Linear : public BreathMove {
public:
    static constexpr float VERT_OFFSET = 0.8f;

    void Init(Vec2 pos_Start, Vec2 pos_TargetCenter, const BreathSetting& breathSetting) override;
    // The centre moved up or down by a uniform amount in [-0.8, 0.8].
    Vec2 GetVerticalOffsetPointFrom(Vec2 center);

    void Update() override;
};

}  // namespace ew
