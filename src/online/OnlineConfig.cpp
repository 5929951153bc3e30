/*
 * Reduces a server address to a form that paths beginning with "/" can follow.
 */
#include "online/OnlineConfig.h"

#include "platform/HttpClient.h"

namespace ew {

std::string OnlineConfig::Normalise(std::string text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    return IsHttpAddress(text) ? text : std::string();
}

}  // namespace ew
