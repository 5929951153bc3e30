#pragma once
// Standard-alphabet base64 with padding, as the save slots and the arena
// record list are stored.
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ew {

std::string Base64Encode(std::string_view bytes);

// Anything that is not canonical padded base64 (wrong length, a stray or
// misplaced character, white space, padding in the middle, non-zero bits
// under the padding) gives the empty text, so a damaged slot reads as empty.
std::string Base64Decode(std::string_view text);

// None gives none. Constrained so that a plain string still picks the
// overloads above unambiguously.
template <typename T>
concept OptionalText = std::same_as<std::remove_cvref_t<T>, std::optional<std::string>> ||
                       std::same_as<std::remove_cvref_t<T>, std::optional<std::string_view>>;

template <OptionalText T>
std::optional<std::string> Base64Encode(const T& text) {
    if (!text) return std::nullopt;
    return Base64Encode(std::string_view(*text));
}

template <OptionalText T>
std::optional<std::string> Base64Decode(const T& text) {
    if (!text) return std::nullopt;
    return Base64Decode(std::string_view(*text));
}

}  // namespace ew
