#pragma once
// The gateway's request reader. A request is a JSON object whose last field
// may be `data`, taken raw: a save text is written in the save format's own
// dialect and a corruption report carries whatever text was found, so
// neither need be JSON. The fields before it are strict JSON.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ew::server {

struct Envelope {
    int opCode = 0;
    // Every field before `data` (all of them when there is none).
    nlohmann::json fields;
    // From the character after "data": to the body's last '}', exclusive.
    std::optional<std::string> data;
};

struct EnvelopeRead {
    std::optional<Envelope> envelope;
    // Why the body is not a request, for the 400 reply.
    std::string error;
};

class EnvelopeReader {
public:
    static constexpr std::size_t kMaxBody = 4 * 1024 * 1024;
    static EnvelopeRead Read(std::string_view body);
};

}  // namespace ew::server
