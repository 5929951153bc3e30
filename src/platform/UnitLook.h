#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/Object.h"

namespace ew {

// What the renderer draws for a shown unit (a dragon, a monster, a pet): its
// authored body, and the pose the Animator on the same object puts it in. The
// game says which of its animator states is which pose, so the renderer never
// reads the game's state names.
class UnitLook : public Component {
public:
    // The authored look: a body family the renderer draws procedurally, its
    // size in world units and its colours (body, secondary, accent).
    struct Body {
        std::string family;
        Vec2 size{1, 1};
        Color colors[3];
    };
    enum class Pose { Idle, Fire, Blown, Swallowed, Hit, Die };
    struct PoseNow {
        Pose pose = Pose::Idle;
        float time = 0;      // seconds in the animator's current state
        float duration = 0;  // that state's length (0: a loop)
    };

    explicit UnitLook(Body body) : body(std::move(body)) {}
    Body body;
    bool visible = true;
    int sortingLayer = 0;  // 0 "Default"; 1 "Character" (in front of the scenery)
    int order = 0;
    // A monster: a blow or a swallow carries it off the field, and it fades
    // away where it was when its object goes.
    bool leavesField = false;

    // What play changes goes back to how the unit was built; its body and poses stay.
    void OnReuse() override {
        visible = true;
        sortingLayer = 0;
        order = 0;
        leavesField = false;
    }

    // A state never named here is a rest (Idle).
    void SetPose(const std::string& animatorState, Pose pose) { _poses[animatorState] = pose; }
    // Nothing without an Animator on the object: the unit stands still.
    std::optional<PoseNow> CurrentPose() const;

private:
    std::map<std::string, Pose> _poses;
};

}  // namespace ew
