#pragma once
#include "ui/CounterDisplay.h"

namespace ew {

// The wallet's coins, where coin loot flies to.
class CoinDisplay : public CounterDisplay {
public:
    CoinDisplay(UIText* text, GameObject* ui) : CounterDisplay(ObservableState::NumCoinChange, text, ui) {}
    static CoinDisplay* Instance();

protected:
    std::int64_t Count() const override;
};

}  // namespace ew
