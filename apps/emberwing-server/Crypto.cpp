/*
 * Makes random tokens and sign-in codes and hashes and compares secrets, using OpenSSL for the
 * randomness, the digest and the comparison. A failing OpenSSL call throws std::runtime_error, so
 * callers never receive a partial value. NewSignInCode and NormalizeSignInCode share one alphabet
 * and one dashed layout, so a typed code can be matched with an issued one.
 */
#include "Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace ew::server {
namespace {

std::string Hex(const unsigned char* bytes, std::size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (std::size_t i = 0; i < n; ++i) {
        // The high half comes first: byte 175 gives 10 and 15, so "af".
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return out;
}

std::vector<unsigned char> RandomBytes(std::size_t n) {
    std::vector<unsigned char> bytes(n);
    // Without this test a failure would hand out the zero-filled buffer as if it were random.
    if (RAND_bytes(bytes.data(), static_cast<int>(n)) != 1) throw std::runtime_error("no random bytes from OpenSSL");
    return bytes;
}

}  // namespace

std::string Crypto::RandomHex(std::size_t bytes) {
    const auto b = RandomBytes(bytes);
    return Hex(b.data(), b.size());
}

std::string Crypto::Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, size);
}

std::string Crypto::SaltedHash(std::string_view salt, std::string_view secret) {
    std::string joined;
    joined.reserve(salt.size() + 1 + secret.size());
    // The separator keeps the parts apart: "ab" with "c" and "a" with "bc" would otherwise hash
    // the same text.
    joined.append(salt).push_back(':');
    joined.append(secret);
    return Sha256Hex(joined);
}

bool Crypto::ConstantTimeEqual(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must match
    // first.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Crypto::NewSignInCode() {
    // 32 letters divide 256, so taking the low five bits is unbiased.
    const auto bytes = RandomBytes(12);
    std::string code;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0) code.push_back('-');
        code.push_back(kCodeAlphabet[bytes[i] & 31]);
    }
    return code;
}

std::string Crypto::NormalizeSignInCode(std::string_view typed) {
    std::string out;
    for (char c : typed) {
        if (c == ' ' || c == '\t' || c == '-' || c == '\n' || c == '\r') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // The alphabet has no I, O, 0 or 1; one of these refuses the whole text.
        if (kCodeAlphabet.find(c) == std::string_view::npos) return {};
        out.push_back(c);
    }
    if (out.size() != 12) return {};
    // The dashes are put back in fixed places, so "abcd efgh jklm" becomes "ABCD-EFGH-JKLM".
    return out.substr(0, 4) + "-" + out.substr(4, 4) + "-" + out.substr(8, 4);
}

}  // namespace ew::server
