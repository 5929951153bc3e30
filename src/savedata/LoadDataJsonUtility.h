#pragma once
// Reads the save dialect key by key. The text is never parsed as a tree: each
// key is found on its own (the quoted key must occur somewhere, and the first
// match of the key's expression is taken), which is why the writer keeps to a
// narrow form.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "savedata/Container_SaveData.h"

namespace ew {

// A save text that cannot be used. what() is the offending key, or one of the
// fixed messages ("versionNumber is null or empty", "dropResultUnrewarded has no field").
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadDataJsonUtility {
public:
    // Null for an empty text (after a warning in the engine log); throws
    // SaveFormatError for anything unusable. A record is only ever handed out
    // whole, so a failed read cannot leave half a save applied.
    static std::unique_ptr<Container_SaveData> FromJson(std::string_view text);

    // Each returns false with a zero or none value when the key does not occur,
    // true with the value when it does, and throws SaveFormatError carrying the
    // key when the key occurs but its value has the wrong form.
    static bool TryFindSimpleStringValue(std::string_view text, std::string_view key, std::optional<std::string>& value);
    static bool TryFindBoolValue(std::string_view text, std::string_view key, bool& value);
    static bool TryFindIntValue(std::string_view text, std::string_view key, std::int32_t& value);
    static bool TryFindLongValue(std::string_view text, std::string_view key, std::int64_t& value);
    static bool TryFindFloatValue(std::string_view text, std::string_view key, float& value);
    static bool TryFindIntArray(std::string_view text, std::string_view key, std::optional<std::vector<std::int32_t>>& value);
    static bool TryFindFloatArray(std::string_view text, std::string_view key, std::optional<std::vector<float>>& value);
    // Every grid comes back with two columns: shorter rows are filled with 0,
    // longer ones are an error. Rows are taken in text order; their r_<n> names are not used.
    static bool TryFindIntMltArray(std::string_view text, std::string_view key,
                                   std::optional<Container_SaveData::Grid2>& value);
    static bool TryFindIntBoolDict(std::string_view text, std::string_view key,
                                   std::optional<std::map<std::int32_t, bool>>& value);
    static bool TryFindSkinIntDict(std::string_view text, std::string_view key,
                                   std::optional<std::map<std::int32_t, std::int32_t>>& value);
    static bool TryFindSimpleStringList(std::string_view text, std::string_view key,
                                        std::optional<std::vector<std::string>>& value);
    // Reads "dropResultUnrewarded": false when the key is absent, true with
    // none for null, true with the reward otherwise.
    static bool TryFindVerifyDropResult(std::string_view text, std::optional<DropResult>& value);

    // The object text of a key: "{}" for an empty object, the text from its
    // "{" to the first "}", "null", or none when the key has no object value.
    static std::optional<std::string> FindObjectStringContents(std::string_view text, std::string_view key);
    static std::optional<std::vector<ItemName>> ConvertToItemNameList(const std::optional<std::vector<std::int32_t>>& codes);
};

}  // namespace ew
