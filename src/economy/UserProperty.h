#pragma once
#include <cstdint>

#include "platform/Object.h"

namespace ew {

// The wallet. Coins are not earned yet; a theft is only counted.
class UserProperty : public Component {
public:
    static UserProperty* Instance();
    void StealCoin() { ++_thefts; }
    int Thefts() const { return _thefts; }

private:
    int _thefts = 0;
};

}  // namespace ew
