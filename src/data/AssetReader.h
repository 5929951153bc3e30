/*
 * Offers a derived reader typed access to parsed JSON. The reader sets the file and record first,
 * then calls the field checks, which write to an output and return true, or go through Fail and
 * return false. The caller must stop at a false result, since a later failure would overwrite the
 * message.
 */
#pragma once
// Shared checks for reading authored JSON files: every failure names the
// file, the record and the field, and the first one stops the read.
#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "data/Enums.h"
#include "platform/Math.h"

namespace ew {

class AssetReader {
public:
    using json = nlohmann::json;

protected:
    // The string is borrowed and must outlive the reader; null means failures are returned without
    // a message.
    explicit AssetReader(std::string* error) : _error(error) {}

    // `file` is relative to assets/.
    void SetFile(std::string file) {
        // The record is cleared too, or an error in the new file would name a record of the
        // previous one.
        _file = std::move(file);
        _record.clear();
    }
    void SetRecord(std::string record) { _record = std::move(record); }

    // Returns false in every case so that a check can end with "return Fail(...)". File a.json,
    // record 3 and field spd give "assets/a.json: record 3: field 'spd': is missing". An empty
    // record or field is left out of the text.
    bool Fail(const std::string& field, const std::string& what) {
        if (!_error) return false;
        std::string where = "assets/" + _file;
        if (!_record.empty()) where += ": record " + _record;
        *_error = field.empty() ? fmt::format("{}: {}", where, what) : fmt::format("{}: field '{}': {}", where, field, what);
        return false;
    }

    // A parsed top-level object, or a failure naming the file.
    bool ParseObject(const std::string& text, json& out) {
        // The last argument turns exceptions off; a syntax error comes back as a discarded value
        // instead.
        out = json::parse(text, nullptr, false);
        if (out.is_discarded() || !out.is_object()) return Fail("", "not a JSON object (syntax error)");
        return true;
    }

    // Every key of `obj` must be one we know: an unknown key is nearly always a typo.
    bool OnlyKeys(const json& obj, const std::string& prefix, std::initializer_list<const char*> keys) {
        // Only looks for extra keys; a known key that is absent passes here and is reported by
        // Field when it is required.
        for (auto& [k, v] : obj.items()) {
            bool known = false;
            for (const char* key : keys) known |= k == key;
            if (!known) return Fail(prefix + k, "unknown field");
        }
        return true;
    }

    // The pointer refers into obj, so it is valid only while obj lives unchanged. Null for an
    // absent optional field comes without an error message.
    const json* Field(const json& obj, const std::string& prefix, const char* key, bool required = true) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(prefix + key, "is missing");
            return nullptr;
        }
        return &*it;
    }

    bool Str(const json& obj, const std::string& prefix, const char* key, std::string& out) {
        const json* v = Field(obj, prefix, key);
        if (!v) return false;
        if (!v->is_string()) return Fail(prefix + key, "must be a text");
        out = v->get<std::string>();
        return true;
    }

    // A number in [lo, hi] (or (lo, hi] with exclusiveLo); whole for integral T.
    template <typename T>
    bool Num(const json& obj, const std::string& prefix, const char* key, T& out, double lo, double hi,
             bool required = true, bool exclusiveLo = false) {
        const json* v = Field(obj, prefix, key, required);
        // An absent optional field is a success that leaves out untouched, so the caller's default
        // stands. For a required one Field has already reported the failure.
        if (!v) return !required;
        if (!v->is_number()) return Fail(prefix + key, "must be a number");
        if constexpr (std::is_integral_v<T>) {
            // Goes by how the number is written: 3.0 is stored as a float and refused for an
            // integral T.
            if (!v->is_number_integer()) return Fail(prefix + key, "must be a whole number");
            // A larger unsigned value would not survive the conversion to int64 further down.
            if (v->is_number_unsigned() &&
                v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Fail(prefix + key, "is too large");
        }
        double d = v->get<double>();
        // Both ends are allowed unless exclusiveLo is set: with lo 0 and hi 5, 0 then fails and 5
        // still passes.
        if (d < lo || d > hi || (exclusiveLo && d == lo))
            return Fail(prefix + key, fmt::format("{} is out of range ({}{} .. {})", d, exclusiveLo ? ">" : "", lo, hi));
        // The cast to T is not checked by itself, so callers must pass limits that T can hold.
        if constexpr (std::is_integral_v<T>) out = static_cast<T>(v->get<std::int64_t>());
        else out = static_cast<T>(d);
        return true;
    }

    bool Bool(const json& obj, const std::string& prefix, const char* key, bool& out, bool required) {
        const json* v = Field(obj, prefix, key, required);
        if (!v) return !required;
        if (!v->is_boolean()) return Fail(prefix + key, "must be true or false");
        out = v->get<bool>();
        return true;
    }

    template <typename E>
    bool Enum(const json& obj, const std::string& prefix, const char* key, E& out) {
        std::string name;
        if (!Str(obj, prefix, key, name)) return false;
        // Needs a FromString overload for E, which decides which names are known.
        if (!FromString(name, out)) return Fail(prefix + key, fmt::format("'{}' is not a known name", name));
        return true;
    }

    bool VecValue(const json& v, const std::string& field, Vec2& out) {
        // The size is tested before the elements, so v[0] and v[1] exist when they are read.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return Fail(field, "must be [x, y]");
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }
    bool Vec(const json& obj, const std::string& prefix, const char* key, Vec2& out) {
        const json* v = Field(obj, prefix, key);
        return v && VecValue(*v, prefix + key, out);
    }

    bool ColorValue(const json& v, const std::string& field, Color& out) {
        if (!v.is_string()) return Fail(field, "must be a colour \"#rrggbb\"");
        std::string s = v.get<std::string>();
        unsigned r, g, b;
        char tail;
        // The tail catches leftovers: "#12345g" reads 12, 34 and 5, then 'g' as a fourth item, and
        // fails. "#ff8000" reads exactly three and gives 255, 128, 0.
        if (s.size() != 7 || s[0] != '#' || std::sscanf(s.c_str() + 1, "%2x%2x%2x%c", &r, &g, &b, &tail) != 3)
            return Fail(field, fmt::format("'{}' is not a colour \"#rrggbb\"", s));
        // The text carries no alpha, so the colour is always opaque.
        out = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
        return true;
    }

    std::string* _error;
    std::string _file, _record;
};

}  // namespace ew
