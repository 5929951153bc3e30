#pragma once
#include "core/IObserver.h"
#include "platform/Game.h"

namespace ew {

class Btn_Galaxy;

// Keeps the item menu's button usable everywhere but the arena, where items
// are not for sale or use from the menu.
class ItemMenuInteractivity : public Component, public IObserver<> {
public:
    explicit ItemMenuInteractivity(Btn_Galaxy* btnForInteractivity) : _btn_forInteractivity(btnForInteractivity) {}

    void Awake() override;
    void OnNotify(ObservableState state) override;

private:
    void Refresh();
    Btn_Galaxy* _btn_forInteractivity;
};

}  // namespace ew
