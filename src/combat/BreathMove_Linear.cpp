#include "combat/BreathMove_Linear.h"

#include "platform/Game.h"
#include "platform/TriggerArea.h"

namespace ew {

void BreathMove_Linear::Init(Vec2 pos_Start, Vec2 pos_TargetCenter, const BreathSetting& breathSetting) {
    BreathMove::Init(pos_Start, pos_TargetCenter, breathSetting);
    if (!gameObject().ActiveSelf()) return;  // the setting could not fly
    TriggerArea* col = CirCol2D();
    switch (breathSetting.theBreathProperty) {
        case BreathProperty::Linear_Bottom:
            // Level at the height it left; the area sits on the ground line.
            pos_Target = {pos_TargetCenter.x, pos_Start.y};
            if (col) col->offset = {col->offset.x, col->radius};
            break;
        case BreathProperty::Linear_VertOffset:
            pos_Target = GetVerticalOffsetPointFrom(pos_TargetCenter);
            if (col) col->offset.y = 0;
            break;
        default:
            // A path this kind does not know still flies to the target rather
            // than to wherever the previous firing went.
            pos_Target = pos_TargetCenter;
            break;
    }
}

Vec2 BreathMove_Linear::GetVerticalOffsetPointFrom(Vec2 center) {
    return {center.x, center.y + game().random().Range(-VERT_OFFSET, VERT_OFFSET)};
}

void BreathMove_Linear::Update() {
    const Vec2 next = MoveTowards(gameObject().WorldPosition(), pos_Target, speed * game().clock().deltaTime);
    gameObject().SetWorldPosition(next);
    if (Arrived(next)) Deactivate();
}

}  // namespace ew
