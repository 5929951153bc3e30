#pragma once
#include <string>
#include <string_view>

namespace ew {

// Quotes and escapes text for a JSON document we compose by hand.
std::string JsonQuote(std::string_view text);

}  // namespace ew
