#pragma once
#include <string>
#include <vector>

#include "platform/Object.h"

namespace ew {

// The message line over the battlefield. Its display loop is not in the game
// yet: reserved messages are kept in order and logged.
class TextEmitter : public Component {
public:
    static TextEmitter* Instance();
    void ReserveDisplayMsg(const std::string& strToReserve);
    const std::vector<std::string>& Reserved() const { return _reserved; }

private:
    std::vector<std::string> _reserved;
};

}  // namespace ew
