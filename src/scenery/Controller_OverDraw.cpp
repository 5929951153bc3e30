/*
 * Keeps one hidden sprite object per overlay entry and shows the one whose type was asked for
 * last, with entries and objects matched by index.
 */
#include "scenery/Controller_OverDraw.h"

#include "platform/Game.h"
#include "platform/SpriteRenderer.h"

namespace ew {

Controller_OverDraw* Controller_OverDraw::Instance() { return InstanceOf<Controller_OverDraw>(); }

Controller_OverDraw::Controller_OverDraw()
    : _arr_OverDraw{{OverDrawType::Crack, "OverDraw_Crack"}, {OverDrawType::Princess, "OverDraw_Princess"}} {}

void Controller_OverDraw::Awake() {
    for (const OverDrawDB& e : _arr_OverDraw) {
        GameObject& obj = game().CreateObject(e.theGO, &gameObject());
        auto& sprite = obj.AddComponent<SpriteRenderer>();
        sprite.sprite = e.theGO;
        sprite.size = {18, 10};
        // Over the field, its units and its filters.
        sprite.sortingLayer = 6;
        // Hidden at first, in step with _curOverDraw starting as NoDrawing.
        obj.SetActive(false);
        _objects.push_back(&obj);
    }
}

void Controller_OverDraw::ChangeOverDraw(OverDrawType typeToChange, float posX) {
    // Stored whether or not an entry matches, so CurOverDraw also reports a type that has no
    // picture, and a background snapshot can carry it.
    _curOverDraw = typeToChange;
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        GameObject& obj = *_objects[i];
        const bool mine = _arr_OverDraw[i].theType == typeToChange;
        obj.SetActive(mine);
        if (mine) obj.transform().position.x = posX;
    }
}

// Null before Awake and for a type without an entry.
GameObject* Controller_OverDraw::OverDrawObject(OverDrawType t) const {
    for (std::size_t i = 0; i < _objects.size(); ++i)
        if (_arr_OverDraw[i].theType == t) return _objects[i];
    return nullptr;
}

}  // namespace ew
