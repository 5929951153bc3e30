#pragma once
// Writes the save record as one line of the save dialect: fixed key order, no
// white space, strings without escaping. The reader (LoadDataJsonUtility)
// finds each key on its own, so the text must stay in this narrow form.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "savedata/Container_SaveData.h"

namespace ew {

class SaveDataJsonUtility {
public:
    static std::string ToJson(const Container_SaveData& record);

    // Each writes "<key>":<value>; the caller writes the commas and the outer braces.
    static void AddString(std::string& out, std::string_view key, std::optional<std::string_view> value);
    static void AddBoolValue(std::string& out, std::string_view key, bool value);
    static void AddIntValue(std::string& out, std::string_view key, std::int32_t value);
    static void AddLongValue(std::string& out, std::string_view key, std::int64_t value);
    // Shortest plain decimal that reads back to the same float; never an
    // exponent, which the reader's single-float form cannot take. NaN and the
    // infinities are written as 0 for the same reason.
    static void AddFloatValue(std::string& out, std::string_view key, float value);
    static void AddIntArray(std::string& out, std::string_view key, const std::optional<std::vector<std::int32_t>>& value);
    static void AddIntMltArray(std::string& out, std::string_view key, const std::optional<Container_SaveData::Grid2>& value);
    static void AddDropResult(std::string& out, std::string_view key, const std::optional<DropResult>& value);
    static void AddList(std::string& out, std::string_view key, const std::optional<std::vector<std::string>>& value);
    static void AddList(std::string& out, std::string_view key, const DropItemList& value);
    static void AddDictionary(std::string& out, std::string_view key, const std::optional<std::map<std::int32_t, bool>>& value);
    static void AddDictionary(std::string& out, std::string_view key,
                              const std::optional<std::map<std::int32_t, std::int32_t>>& value);
    static void AddQueue(std::string& out, std::string_view key, const std::optional<std::deque<float>>& value);

    // Text the dialect can carry unchanged: no quote, backslash, bracket, brace
    // or control character. The writer writes strings as given, so whoever
    // puts outside text (coupon codes, achievement entries) into a record
    // checks it with this first.
    static bool IsSafeDialectString(std::string_view text);
};

}  // namespace ew
