#pragma once
// Where the game's servers are. One base address names them all; without one
// the game is offline by design and every request fails at once.
#include <string>

namespace ew {

struct OnlineConfig {
    // http(s) base address without a trailing "/"; empty when offline.
    std::string serverUrl;

    bool IsOnline() const { return !serverUrl.empty(); }
    std::string MainSettingAddress() const { return Join("/ekp_andr_kr"); }
    std::string AltSettingAddressService() const { return Join("/api/ekp/alt_setting_addr"); }
    // The gateway in force until the setting file names one.
    std::string DefaultGatewayAddress() const { return Join("/api/gateway"); }

    // The address to use for `text` (as typed on a command line or stored):
    // an http(s) address loses its trailing "/"; anything else gives none.
    static std::string Normalise(std::string text);

private:
    std::string Join(const char* path) const { return serverUrl.empty() ? std::string() : serverUrl + path; }
};

}  // namespace ew
