/*
 * Checks an address before a browser backend gets it: OpenURL calls the virtual OpenWebAddress
 * only if IsWebAddress accepts, and NullBrowser answers that call by recording the address.
 */
#include "platform/Browser.h"

#include "platform/Trace.h"

namespace ew {

bool IsWebAddress(std::string_view a) {
    std::string_view rest;
    auto startsNoCase = [&](std::string_view scheme) {
        if (a.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        rest = a.substr(scheme.size());
        return true;
    };
    if (!startsNoCase("https://") && !startsNoCase("http://")) return false;
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    if (host.empty()) return false;
    // Unsigned, so bytes from 0x80 up do not turn negative and count as control characters.
    for (unsigned char c : a)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
    return true;
}

bool Browser::OpenURL(std::string_view address) {
    if (!IsWebAddress(address)) {
        EngineLog::Warning("Browser: refused to open '{}': only http(s) addresses are opened", address);
        return false;
    }
    return OpenWebAddress(std::string(address));
}

bool NullBrowser::OpenWebAddress(const std::string& address) {
    EngineLog::Info("Browser: no browser here; would open {}", address);
    // Bounded so a long headless run does not grow without end.
    if (_opened.size() >= 64) _opened.erase(_opened.begin());
    _opened.push_back(address);
    return true;
}

}  // namespace ew
