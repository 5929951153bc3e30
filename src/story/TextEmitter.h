#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace ew {

// The message line over the battlefield. Its display loop is not in the game
// yet: reserved messages are kept in order and logged.
class TextEmitter : public Component {
public:
    static constexpr std::size_t kKept = 32;  // the newest messages kept
    static TextEmitter* Instance();
    TextEmitter();
    void ReserveDisplayMsg(std::string_view strToReserve);
    const std::vector<std::string>& Reserved() const { return _reserved; }

private:
    std::vector<std::string> _reserved;
    std::vector<std::string> _spare;  // storage for the messages still to come, so a kill allocates nothing
};

}  // namespace ew
