#pragma once
#include <vector>

#include "data/Enums.h"
#include "data/OverDrawDB.h"
#include "platform/Object.h"

namespace ew {

// The one picture drawn over everything (the princess, a crack). Each entry
// is an object whose active flag says whether it is shown.
class Controller_OverDraw : public Component {
public:
    // One entry per picture: Crack and Princess. NoDrawing has none, so
    // changing to it hides every picture.
    Controller_OverDraw();
    explicit Controller_OverDraw(std::vector<OverDrawDB> entries) : _arr_OverDraw(std::move(entries)) {}
    static Controller_OverDraw* Instance();
    void Awake() override;

    OverDrawType CurOverDraw() const { return _curOverDraw; }
    // The entry of that type is shown at horizontal position posX (its height
    // kept); every other entry is hidden.
    void ChangeOverDraw(OverDrawType typeToChange, float posX);
    GameObject* OverDrawObject(OverDrawType t) const;

private:
    std::vector<OverDrawDB> _arr_OverDraw;
    std::vector<GameObject*> _objects;  // one per entry, same order
    OverDrawType _curOverDraw = OverDrawType::NoDrawing;
};

}  // namespace ew
