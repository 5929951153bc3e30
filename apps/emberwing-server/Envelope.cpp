/*
 * Splits a request body into its leading JSON fields and the raw text of a final "data" value.
 * FindData locates that key without a full parse; Read then cuts the value out unparsed, closes
 * the remaining fields with a brace of its own and gives only those to the JSON parser. A body
 * without "data" is parsed whole. Each refusal comes back as an EnvelopeRead with no envelope and
 * a reason, and parse errors do not throw.
 */
#include "Envelope.h"

namespace ew::server {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

EnvelopeRead Fail(std::string why) { return {std::nullopt, std::move(why)}; }

// Index of the closing quote of the string opening at `open`, or npos.
std::size_t StringEnd(std::string_view s, std::size_t open) {
    for (std::size_t i = open + 1; i < s.size(); ++i) {
        // Skips the escaped character, so \" does not end the string.
        if (s[i] == '\\') ++i;
        else if (s[i] == '"') return i;
    }
    return std::string_view::npos;
}

// A default DataField, with keyAt at npos, means that the object has no "data"; malformed text is
// reported as nullopt instead.
struct DataField {
    std::size_t keyAt = std::string_view::npos;  // the opening quote of "data"
    std::size_t valueAt = 0;                     // just after its colon
};

// Walks the top level of the object for a key "data"; nested objects and
// strings are stepped over, so a "data" inside them is not taken.
std::optional<DataField> FindData(std::string_view s, std::size_t open, std::string& error) {
    int depth = 1;
    bool expectKey = true;
    for (std::size_t i = open + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            const std::size_t end = StringEnd(s, i);
            if (end == std::string_view::npos) {
                error = "unterminated string";
                return std::nullopt;
            }
            if (depth == 1 && expectKey) {
                const std::string_view key = s.substr(i + 1, end - i - 1);
                std::size_t j = end + 1;
                while (j < s.size() && IsBlank(s[j])) ++j;
                if (j >= s.size() || s[j] != ':') {
                    error = "a key without a colon";
                    return std::nullopt;
                }
                if (key == "data") return DataField{i, j + 1};
                // Until the next top-level comma a string is a value, so "data" as a value is not
                // mistaken for the key.
                expectKey = false;
                i = j;
                continue;
            }
            i = end;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // The object closed without the key. Anything after it is left for the parser to
            // refuse.
            if (--depth == 0) return DataField{};
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return DataField{};
}

}  // namespace

EnvelopeRead EnvelopeReader::Read(std::string_view body) {
    if (body.size() > kMaxBody) return Fail("request body above 4 MiB");
    std::size_t open = 0;
    while (open < body.size() && IsBlank(body[open])) ++open;
    if (open >= body.size() || body[open] != '{') return Fail("the body is not a JSON object");

    std::string error;
    const auto found = FindData(body, open, error);
    if (!found) return Fail(error);

    Envelope env;
    std::string strict;
    if (found->keyAt != std::string_view::npos) {
        // The last brace of the body is taken as the request's own, so the value may hold braces
        // and need not be valid JSON.
        const std::size_t close = body.rfind('}');
        // In {"a":{},"data":1 the last brace lies before the value, which shows that the request
        // was never closed.
        if (close == std::string_view::npos || close < found->valueAt) return Fail("data is not closed by '}'");
        for (std::size_t i = close + 1; i < body.size(); ++i)
            if (!IsBlank(body[i])) return Fail("text after the request's closing '}'");
        // In {"opCode":5,"data":{"a":1}} the key is at 12, the value at 19 and the last brace at
        // 26, so data is the 7 characters {"a":1} and the fields become {"opCode":5}.
        env.data = std::string(body.substr(found->valueAt, close - found->valueAt));
        std::string_view before = body.substr(0, found->keyAt);
        while (!before.empty() && IsBlank(before.back())) before.remove_suffix(1);
        // Drops the comma that led to "data", which would be invalid before the added brace. When
        // "data" comes first, only '{' remains and the missing opCode is reported below.
        if (!before.empty() && before.back() == ',') before.remove_suffix(1);
        else if (before.empty() || before.back() != '{') return Fail("data does not follow a field");
        strict.reserve(before.size() + 1);
        strict.append(before).push_back('}');
    } else {
        strict.assign(body);
    }

    env.fields = nlohmann::json::parse(strict, nullptr, /*allow_exceptions=*/false);
    if (env.fields.is_discarded()) return Fail("the fields before data are not JSON");
    if (!env.fields.is_object()) return Fail("the body is not a JSON object");
    const auto op = env.fields.find("opCode");
    if (op == env.fields.end()) return Fail("opCode is missing");
    if (!op->is_number_integer()) return Fail("opCode is not an integer");
    const auto value = op->get<std::int64_t>();
    // The range is checked on the 64-bit value, before the cast to int could cut it.
    if (value < 0 || value > 100000) return Fail("unknown opCode " + std::to_string(value));
    env.opCode = static_cast<int>(value);
    return {std::move(env), {}};
}

}  // namespace ew::server
