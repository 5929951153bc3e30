#pragma once
#include "core/IObserver.h"
#include "platform/Game.h"
#include "platform/Routine.h"

namespace ew {

class Btn_Galaxy;
class UIImage;

// The automatic-use switch on the battle screen. While it is on, every
// registered potion is used again as soon as it can be; once none of the three
// potions can go on (none running, none registered and held) it switches
// itself off at the end of its cycle.
class AutoUse : public Component, public IObserver<> {
public:
    static constexpr float CYCLE_SECONDS = 1.0f;
    static Prefab MakePrefab();
    AutoUse(Btn_Galaxy* btn, UIImage* outline) : _m_Btn(btn), _img_outLine(outline) {}

    // The switch itself is the item stock's, so it holds outside the playground too.
    static bool IsUnderEffect();
    void OnPressed_Btn();
    Btn_Galaxy* Btn() const { return _m_Btn; }

    void Awake() override;
    void OnEnable() override;
    void OnNotify(ObservableState state) override;

private:
    void RefreshLook();
    Routine Cycle();

    Btn_Galaxy* _m_Btn;
    UIImage* _img_outLine;
    RoutineHandle _routine_cycle;
};

}  // namespace ew
