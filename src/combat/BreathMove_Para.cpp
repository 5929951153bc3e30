/*
 * Flies a breath along a parabola that is solved once per firing and stepped every frame. Init
 * picks the target and gradient, Assign_a_b_Equation fits the curve or falls back to a straight
 * line, and Update follows whichever was chosen until the breath deactivates itself.
 */
#include "combat/BreathMove_Para.h"

#include <cmath>

#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

void BreathMove_Para::Init(Vec2 pos_Start, Vec2 pos_TargetCenter, const BreathSetting& breathSetting) {
    BreathMove::Init(pos_Start, pos_TargetCenter, breathSetting);
    if (!gameObject().ActiveSelf()) return;  // the setting could not fly
    pos_Target = GetHorizontalOffsetPointFrom(pos_TargetCenter);
    if (breathSetting.theBreathProperty == BreathProperty::Parabolic) gradientPara = GRADIENT_PARABOLIC;
    else if (breathSetting.theBreathProperty == BreathProperty::Parabolic_High) gradientPara = GRADIENT_PARABOLIC_HIGH;
    // Needs pos_Target and gradientPara already set, as both enter the equation.
    Assign_a_b_Equation(pos_Start);
    PointRightAlong({1, 1});
}

Vec2 BreathMove_Para::GetHorizontalOffsetPointFrom(Vec2 center) {
    return {center.x + game().random().Range(-HORIZONTAL_OFFSET, HORIZONTAL_OFFSET), center.y};
}

void BreathMove_Para::Assign_a_b_Equation(Vec2 start) {
    const float x0 = start.x, y0 = start.y, x1 = pos_Target.x, y1 = pos_Target.y;
    const float g = gradientPara;
    _isFlyingStraight = false;
    if (x0 != x1) {
        // Subtracting the curve's equation at one point from that at the other removes b and
        // leaves a; b then follows from the start. From (0, 0) to (10, 0) with g = -0.1, a is 1
        // and b is 0, so the breath peaks at y = 2.5 over x = 5.
        _a_Equation = (y0 - y1) / (x0 - x1) - g * (x1 + x0);
        _b_Equation = y0 - g * x0 * x0 - _a_Equation * x0;
        if (std::isfinite(_a_Equation) && std::isfinite(_b_Equation)) return;
    }
    // No parabola of this gradient joins two points above each other (and
    // nearly so, a or b overflow): a curve would divide by zero and the breath
    // would never arrive, so it goes straight to the target.
    Trace::Msg("breath start and target share x = {}: flying straight", x1);
    _a_Equation = 0;
    _b_Equation = 0;
    _isFlyingStraight = true;
}

void BreathMove_Para::DropBecauseNotANumber() {
    Trace::Warning("parabolic breath left its curve (a = {}, b = {}): dropped", _a_Equation, _b_Equation);
    Deactivate();
}

void BreathMove_Para::Update() {
    const float step = speed * game().clock().deltaTime;
    const Vec2 cur = gameObject().WorldPosition();
    if (_isFlyingStraight) {
        const Vec2 next = MoveTowards(cur, pos_Target, step);
        PointRightAlong(next - cur);
        gameObject().SetWorldPosition(next);
        // Compares both coordinates, since x may equal the target's from the first frame.
        if (next == pos_Target) Deactivate();
        return;
    }
    const float dx = pos_Target.x - cur.x;
    const float xStep = step * X_SPEED_SHARE;
    // Within one step, x takes the target's exact value, because Arrived compares with ==.
    const float x = std::abs(dx) <= xStep ? pos_Target.x : cur.x + std::copysign(xStep, dx);
    const Vec2 onCurve{x, GetYFromEquation(x)};
    if (!std::isfinite(onCurve.x) || !std::isfinite(onCurve.y)) {
        DropBecauseNotANumber();
        return;
    }
    PointRightAlong(onCurve - cur);
    // With a step of 0.2, x advances by at most 0.16; where the curve point lies farther than 0.2
    // away, the breath stops short and aims anew next frame.
    const Vec2 next = MoveTowards(cur, onCurve, step);
    gameObject().SetWorldPosition(next);
    if (Arrived(next)) Deactivate();
}

}  // namespace ew
