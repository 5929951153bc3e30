#pragma once
// Opening a web address in the system's browser. Only http and https
// addresses ever reach a backend: the addresses come from configuration, and
// anything else (a file, a custom scheme, a command) is refused here.
#include <string>
#include <string_view>
#include <vector>

namespace ew {

// An http:// or https:// address with a host and nothing a browser or a
// launcher would read as something else: no blanks, no control characters.
bool IsWebAddress(std::string_view address);

class Browser {
public:
    virtual ~Browser() = default;
    // True when the address was handed to the browser; a refused address is
    // logged and never reaches the backend.
    bool OpenURL(std::string_view address);

protected:
    // Called only with addresses that IsWebAddress accepts.
    virtual bool OpenWebAddress(const std::string& address) = 0;
};

// Headless runs and tests: remembers what it was asked to open.
class NullBrowser : public Browser {
public:
    const std::vector<std::string>& Opened() const { return _opened; }

protected:
    bool OpenWebAddress(const std::string& address) override;

private:
    std::vector<std::string> _opened;
};

}  // namespace ew
