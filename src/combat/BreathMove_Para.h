#pragma once
#include "combat/BreathMove.h"

namespace ew {

// A breath on the parabola y = g·x² + a·x + b through its start and its
// target, g being gradientPara.
class BreathMove_Para : public BreathMove {
public:
    static constexpr float HORIZONTAL_OFFSET = 0.2f;
    static constexpr float GRADIENT_PARABOLIC = -0.1f;
    static constexpr float GRADIENT_PARABOLIC_HIGH = -0.13f;
    // Share of the speed spent along x; the rest lets the breath keep up with
    // the curve where it is steep.
    static constexpr float X_SPEED_SHARE = 0.8f;

    float gradientPara = GRADIENT_PARABOLIC;

    void Init(Vec2 pos_Start, Vec2 pos_TargetCenter, const BreathSetting& breathSetting) override;
    float GetYFromEquation(float x) const { return _b_Equation + _a_Equation * x + gradientPara * x * x; }
    // a and b for the parabola from `start` to pos_Target. Without a parabola
    // between them (both at the same x) the breath flies straight instead.
    void Assign_a_b_Equation(Vec2 start);
    // The centre moved sideways by a uniform amount in [-0.2, 0.2].
    Vec2 GetHorizontalOffsetPointFrom(Vec2 center);

    float A_Equation() const { return _a_Equation; }
    float B_Equation() const { return _b_Equation; }
    bool IsFlyingStraight() const { return _isFlyingStraight; }

    void Update() override;

private:
    void DropBecauseNotANumber();

    float _a_Equation = 0;
    float _b_Equation = 0;
    bool _isFlyingStraight = false;
};

}  // namespace ew
