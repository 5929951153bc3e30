#pragma once
#include "data/Enums.h"
#include "data/VisualTemplate.h"
#include "platform/Object.h"

namespace ew {

// What a shown unit looks like: its template and colours. The renderer draws
// the body from this and animates it from the Animator on the same object.
class UnitLook : public Component {
public:
    UnitLook(CharSkinName skin, const UnitVisual* visual) : skin(skin), visual(visual) {}
    CharSkinName skin;
    const UnitVisual* visual;
    bool visible = true;
    int sortingLayer = 0;  // 0 "Default"; 1 "Character" (in front of the scenery)
    int order = 0;
};

}  // namespace ew
