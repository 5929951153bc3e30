// Arbitrary bytes as a gateway request body. The reader never throws or
// crashes; a request it accepts has an integer opCode among its fields, and
// its raw data is exactly the tail of the body before the last '}'.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Envelope.h"

// libFuzzer calls this once, before the first input. With EW_FUZZ_WRITE_SEEDS naming a directory,
// it writes a starting corpus there and exits, so nothing is fuzzed in that run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("EW_FUZZ_WRITE_SEEDS")) {
        const char* seeds[] = {
            R"({"opCode":1,"_id":"abc","_alias":"용사","aSpd":1,"anger":1,"bDur":1,"bPool":1,"cDmg":1,"grwB":250,"hp":40,"pen":3,"petSkinID":0,"resi":2,"skinID":9})",
            R"({"opCode":11,"rank": 79990})",
            R"({"opCode":102,"_id": "abc"})",
            R"({"opCode":101,"_id":"abc","data":{ "gold" :12 , name:"}}{" }})",
            R"({"opCode":201,"_id":"abc","alias":"용사","data":{"k":[1,{"x":"y"}]}})",
            R"({"opCode":901,"_id":"abc","reason":"deserialization","data":broken "text})",
        };
        int i = 0;
        for (const char* s : seeds) std::ofstream(std::string(dir) + "/seed" + std::to_string(i++) + ".json") << s;
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto read = ew::server::EnvelopeReader::Read(body);
    if (!read.envelope) {
        if (read.error.empty()) {
            std::fprintf(stderr, "a refusal without a reason\n");
            std::abort();
        }
        return 0;
    }
    const auto& env = *read.envelope;
    const auto op = env.fields.find("opCode");
    // A float such as 101.0 or a string such as "101" is not an integer here, so accepting either
    // as the opCode would abort too.
    if (op == env.fields.end() || !op->is_number_integer() || op->get<std::int64_t>() != env.opCode) {
        std::fprintf(stderr, "accepted without its integer opCode\n");
        std::abort();
    }
    if (env.data) {
        const std::size_t close = body.rfind('}');
        // In `{"opCode":101,"data":{"k":1}}` the last `}` is at index 28 and the data is 7 bytes
        // long, so it must equal the 7 bytes from index 21. The size test comes first because the
        // subtraction is unsigned and would wrap if the data were longer than what precedes the
        // brace.
        if (close == std::string_view::npos || close < env.data->size() ||
            body.substr(close - env.data->size(), env.data->size()) != *env.data) {
            std::fprintf(stderr, "data is not the body's tail before its last '}'\n");
            std::abort();
        }
    }
    return 0;
}
