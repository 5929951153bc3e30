// Arbitrary bytes as a stored arena record list. Decoding never throws and
// never allocates from an unchecked count; a list it accepts re-encodes to the
// very same bytes, since the layout leaves no room for two spellings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "savedata/Base64.h"
#include "savedata/PvpRecordCodec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("EW_FUZZ_WRITE_SEEDS")) {
        std::vector<ew::BattleResult> list;
        for (int i = 0; i < 3; ++i) {
            ew::PvpPacket p("player" + std::to_string(i), "용사", 10 + i, 123, 9, i ? 60 : 0, 150, 2, 3, 4, 5, 6, 7, 8, 9);
            list.emplace_back(i % 2 == 0, i == 1, p);
        }
        std::ofstream(std::string(dir) + "/three.bin", std::ios::binary) << ew::PvpRecordCodec::Encode(list);
        std::ofstream(std::string(dir) + "/empty.bin", std::ios::binary) << ew::PvpRecordCodec::Encode({});
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto list = ew::PvpRecordCodec::Decode(bytes)) {
        if (list->size() > ew::PvpRecordCodec::kMaxEntries || ew::PvpRecordCodec::Encode(*list) != bytes) {
            std::fprintf(stderr, "decoded list does not re-encode to its bytes\n");
            std::abort();
        }
    }
    // The slot holds base64 of these bytes; its decoder sees the same input.
    const std::string decoded = ew::Base64Decode(bytes);
    if (!decoded.empty() && ew::Base64Encode(decoded) != bytes) {
        std::fprintf(stderr, "base64 accepted a non-canonical text\n");
        std::abort();
    }
    return 0;
}
