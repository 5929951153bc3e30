#pragma once
#include "platform/Browser.h"

namespace ew {

// The desktop's browser: SDL hands the address to the system's launcher
// directly, with no shell in between, so nothing in it is ever run.
class SdlBrowser final : public Browser {
protected:
    bool OpenWebAddress(const std::string& address) override;
};

}  // namespace ew
