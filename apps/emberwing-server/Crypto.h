#pragma once
// Secrets and sign-in codes are kept as salted SHA-256 hashes and compared in
// constant time, so a copy of the database signs nobody in.
#include <string>
#include <string_view>

namespace ew::server {

class Crypto {
public:
    // `bytes` random bytes from the system's generator, as lower-case hex.
    static std::string RandomHex(std::size_t bytes);
    static std::string Sha256Hex(std::string_view text);
    static std::string SaltedHash(std::string_view salt, std::string_view secret);
    static bool ConstantTimeEqual(std::string_view a, std::string_view b);
    // A sign-in code "XXXX-XXXX-XXXX" of kCodeAlphabet.
    static std::string NewSignInCode();
    // What a player typed, without blanks and dashes, in upper case; empty
    // when it cannot be a code.
    static std::string NormalizeSignInCode(std::string_view typed);

    static constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
};

}  // namespace ew::server
