#pragma once
#include "ui/CounterDisplay.h"

namespace ew {

// The wallet's jewels, where jewel loot flies to.
class JewelDisplay : public CounterDisplay {
public:
    JewelDisplay(UIText* text, GameObject* ui) : CounterDisplay(ObservableState::NumJewelChange, text, ui) {}
    static JewelDisplay* Instance();

protected:
    std::int64_t Count() const override;
};

}  // namespace ew
