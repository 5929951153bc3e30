/*
 * Turns a save record into one line of JSON-like text, in the narrow form that LoadDataJsonUtility
 * searches key by key. ToJson passes a single output string through the Add methods, each
 * appending one key and its value and no separator, so the caller places the commas and outer
 * braces. An optional without a value becomes null, which keeps it distinct from an empty list,
 * map or string. Text is copied without escaping, and IsSafeDialectString tells whether a string
 * fits that rule.
 */
#include "savedata/SaveDataJsonUtility.h"

#include <charconv>
#include <cmath>

#include "platform/Trace.h"

namespace ew {
namespace {

void Key(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

template <typename Int>
void Number(std::string& out, Int v) {
    // The longest 64-bit values, such as -9223372036854775808, take 20 characters, so the
    // conversion always fits and its error code needs no check.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void Float(std::string& out, float v) {
    // NaN and the infinities have no JSON number form and are stored as 0, so they do not survive
    // a round trip. Negative zero compares equal to 0.0f and also loses its sign here.
    if (!std::isfinite(v) || v == 0.0f) {
        out += '0';
        return;
    }
    // Fixed notation with no precision asks for the shortest digits that
    // still round-trip; the largest float needs 39 integer digits plus sign.
    char buf[64];
    // Tiny values are the long case in fixed notation: 1e-45 becomes "0." and 45 decimals, 47
    // characters, still within the buffer. An ordinary 0.1f gives just 0.1.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    out.append(buf, r.ptr);
}

// Takes a pointer and a count so that whole vectors and single grid rows share it. With n at 0 the
// pointer is never read and the result is [].
void IntList(std::string& out, const std::int32_t* v, std::size_t n) {
    out += '[';
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ',';
        Number(out, v[i]);
    }
    out += ']';
}

// `{"key":value,...}` with the keys in the map's order, or null.
template <typename V, typename WriteValue>
void Dictionary(std::string& out, std::string_view key, const std::optional<std::map<std::int32_t, V>>& value,
                WriteValue write) {
    Key(out, key);
    if (!value) {
        out += "null";
        return;
    }
    out += '{';
    bool first = true;
    // A std::map iterates in ascending key order, so equal maps give identical text whatever order
    // they were filled in.
    for (const auto& [k, v] : *value) {
        if (!first) out += ',';
        first = false;
        // JSON object names must be strings, so the integer key is quoted: key 7 with value true
        // becomes "7":true.
        out += '"';
        Number(out, k);
        out += "\":";
        write(out, v);
    }
    out += '}';
}

}  // namespace

// The value must already be free of quotes and backslashes, since it is copied as it stands and a
// quote inside would end it early. No value gives null, an empty one gives "".
void SaveDataJsonUtility::AddString(std::string& out, std::string_view key, std::optional<std::string_view> value) {
    Key(out, key);
    if (!value) {
        out += "null";
        return;
    }
    out += '"';
    out += *value;
    out += '"';
}

void SaveDataJsonUtility::AddBoolValue(std::string& out, std::string_view key, bool value) {
    Key(out, key);
    out += value ? "true" : "false";
}

void SaveDataJsonUtility::AddIntValue(std::string& out, std::string_view key, std::int32_t value) {
    Key(out, key);
    Number(out, value);
}

void SaveDataJsonUtility::AddLongValue(std::string& out, std::string_view key, std::int64_t value) {
    Key(out, key);
    Number(out, value);
}

void SaveDataJsonUtility::AddFloatValue(std::string& out, std::string_view key, float value) {
    Key(out, key);
    Float(out, value);
}

void SaveDataJsonUtility::AddIntArray(std::string& out, std::string_view key,
                                      const std::optional<std::vector<std::int32_t>>& value) {
    Key(out, key);
    if (!value) {
        out += "null";
        return;
    }
    IntList(out, value->data(), value->size());
}

// Two rows {1,2} and {3,4} become {"r_0":[1,2],"r_1":[3,4]}. The row names only number the rows;
// the reader goes by text order, so the order written here is what restores the grid.
void SaveDataJsonUtility::AddIntMltArray(std::string& out, std::string_view key,
                                         const std::optional<Container_SaveData::Grid2>& value) {
    Key(out, key);
    if (!value) {
        out += "null";
        return;
    }
    out += '{';
    for (std::size_t i = 0; i < value->size(); ++i) {
        if (i) out += ',';
        out += "\"r_";
        Number(out, i);
        out += "\":";
        IntList(out, (*value)[i].data(), (*value)[i].size());
    }
    out += '}';
}

// Items are stored as their enum numbers, so renumbering the enum would change the meaning of
// saves already written. This overload has no null form; an empty list gives [].
void SaveDataJsonUtility::AddList(std::string& out, std::string_view key, const DropItemList& value) {
    Key(out, key);
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (i) out += ',';
        Number(out, static_cast<std::int32_t>(value[i]));
    }
    out += ']';
}

// The object must stay flat: the reader's FindObjectStringContents ends an object at the first
// closing brace, so a nested object would cut it short. The item list is harmless there because it
// uses square brackets.
void SaveDataJsonUtility::AddDropResult(std::string& out, std::string_view key, const std::optional<DropResult>& value) {
    Key(out, key);
    if (!value) {
        out += "null";
        return;
    }
    const DropResult& d = *value;
    out += '{';
    AddIntValue(out, "theUnitTypeOfDead", static_cast<std::int32_t>(d.theUnitTypeOfDead));
    out += ',';
    AddIntValue(out, "theSkinNameForDead", static_cast<std::int32_t>(d.theSkinNameForDead));
    out += ',';
    AddLongValue(out, "num_Coin", d.num_Coin);
    out += ',';
    AddLongValue(out, "num_arenaCoin", d.num_arenaCoin);
    out += ',';
    AddIntValue(out, "num_Jewel", d.num_Jewel);
    out += ',';
    AddList(out, "itemNames", d.itemNames);
    out += ',';
    AddIntValue(out, "num_SoulPiece", d.num_SoulPiece);
    out += '}';
}

// Elements are quoted but not escaped, so each must satisfy the same rule as the value of
// AddString.
void SaveDataJsonUtility::AddList(std::string& out, std::string_view key,
                                  const std::optional<std::vector<std::string>>& value) {
    Key(out, key);
    if (!value) {
        out += "null";
        return;
    }
    out += '[';
    for (std::size_t i = 0; i < value->size(); ++i) {
        if (i) out += ',';
        out += '"';
        out += (*value)[i];
        out += '"';
    }
    out += ']';
}

void SaveDataJsonUtility::AddDictionary(std::string& out, std::string_view key,
                                        const std::optional<std::map<std::int32_t, bool>>& value) {
    Dictionary(out, key, value, [](std::string& o, bool v) { o += v ? "true" : "false"; });
}

void SaveDataJsonUtility::AddDictionary(std::string& out, std::string_view key,
                                        const std::optional<std::map<std::int32_t, std::int32_t>>& value) {
    Dictionary(out, key, value, [](std::string& o, std::int32_t v) { Number(o, v); });
}

// Writes from front to back, so the order in which the queue would be consumed is kept. A
// non-finite element becomes 0 but keeps its place.
void SaveDataJsonUtility::AddQueue(std::string& out, std::string_view key, const std::optional<std::deque<float>>& value) {
    Key(out, key);
    if (!value) {
        out += "null";
        return;
    }
    out += '[';
    bool first = true;
    for (float v : *value) {
        if (!first) out += ',';
        first = false;
        Float(out, v);
    }
    out += ']';
}

// True when the text can be put between quotes unescaped and leave the surrounding structure
// readable. Empty text passes, as do commas, colons and spaces.
bool SaveDataJsonUtility::IsSafeDialectString(std::string_view text) {
    for (char c : text) {
        // Bytes of multi-byte UTF-8 characters are 0x80 and above. Where char is signed they would
        // be negative, fall below 0x20 and have every Korean name rejected.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
        // A quote or backslash would disturb where the string ends. Brackets and braces matter
        // even inside quotes, because the reader matches patterns instead of parsing a tree and
        // could take one for the end of a list or object.
        switch (c) {
            case '"':
            case '\\':
            case '[':
            case ']':
            case '{':
            case '}':
                return false;
            default:
                break;
        }
    }
    return true;
}

// Key names tie this to the reader, which looks each one up separately, so the order of fields is
// free but the spelling is not. A new key must differ from every other one in the text, including
// those inside dropResultUnrewarded, because the first match wins.
std::string SaveDataJsonUtility::ToJson(const Container_SaveData& r) {
    Trace::Msg("I will serialize save data as Hr.");
    std::string out;
    // Only a starting capacity to save reallocations; longer saves let the string grow.
    out.reserve(4096);
    // From here each field but the last is followed by its own comma. A field added at the end
    // needs one before it, or the text stops being valid JSON.
    out += '{';
    AddString(out, "versionNumber", r.versionNumber);
    out += ',';
    AddBoolValue(out, "isTermAgreed", r.isTermAgreed);
    out += ',';
    AddLongValue(out, "numCoin", r.numCoin);
    out += ',';
    AddLongValue(out, "numJewel", r.numJewel);
    out += ',';
    AddLongValue(out, "numBattleCoin", r.numBattleCoin);
    out += ',';
    AddIntValue(out, "savedGameMode", r.savedGameMode);
    out += ',';
    AddIntValue(out, "savedDungeonName", r.savedDungeonName);
    out += ',';
    AddIntArray(out, "savedHelperCollectable", r.savedHelperCollectable);
    out += ',';
    AddIntValue(out, "curWaveCount", r.curWaveCount);
    out += ',';
    AddIntValue(out, "killCount", r.killCount);
    out += ',';
    AddIntValue(out, "bossTrial", r.bossTrial);
    out += ',';
    AddFloatValue(out, "timeLeft_Boss", r.timeLeft_Boss);
    out += ',';
    AddLongValue(out, "healthLeft_Boss", r.healthLeft_Boss);
    out += ',';
    AddIntValue(out, "skinName_Boss", r.skinName_Boss);
    out += ',';
    AddIntMltArray(out, "items", r.items);
    out += ',';
    AddIntMltArray(out, "skinsThatIHave", r.skinsThatIHave);
    out += ',';
    AddIntMltArray(out, "petsThatIHave", r.petsThatIHave);
    out += ',';
    AddIntValue(out, "curSkin", r.curSkin);
    out += ',';
    AddIntValue(out, "curPetSkin", r.curPetSkin);
    out += ',';
    AddIntMltArray(out, "skills", r.skills);
    out += ',';
    // Writes null when no reward is waiting, which the reader reports as a key that is present
    // with no reward, unlike a missing key.
    AddDropResult(out, "dropResultUnrewarded", r.dropResultUnrewarded);
    out += ',';
    AddIntArray(out, "completedTutList", r.completedTutList);
    out += ',';
    AddIntMltArray(out, "dungeonStoryInfo", r.dungeonStoryInfo);
    out += ',';
    // The field's type picks the AddDictionary overload: bool values are written as words,
    // integers as digits. Changing the map's value type therefore changes the saved form too.
    AddDictionary(out, "dyingStoryInfos", r.dyingStoryInfos);
    out += ',';
    AddBoolValue(out, "hasMetSkeletonDragonBefore", r.hasMetSkeletonDragonBefore);
    out += ',';
    AddBoolValue(out, "hasKilledSkeletonDragonBefore", r.hasKilledSkeletonDragonBefore);
    out += ',';
    AddBoolValue(out, "hasHitDarkLadyBefore", r.hasHitDarkLadyBefore);
    out += ',';
    AddList(out, "achvmntList", r.achvmntList);
    out += ',';
    // The spelling of this key is part of the saved form; under a corrected name the count in
    // existing saves would not be found.
    AddLongValue(out, "accumlatedClickCount", r.accumlatedClickCount);
    out += ',';
    AddIntValue(out, "accumCnt_ItemCheap", r.accumCnt_ItemCheap);
    out += ',';
    AddIntValue(out, "accumCnt_ItemExpn", r.accumCnt_ItemExpn);
    out += ',';
    AddList(out, "usedCouponNumbers", r.usedCouponNumbers);
    out += ',';
    AddBoolValue(out, "isFBLiked", r.isFBLiked);
    out += ',';
    AddBoolValue(out, "isFBShared", r.isFBShared);
    out += ',';
    AddBoolValue(out, "isRateUsClicked", r.isRateUsClicked);
    out += ',';
    AddBoolValue(out, "isSheHackedBefore", r.isSheHackedBefore);
    out += ',';
    AddBoolValue(out, "isDeviceRooted", r.isDeviceRooted);
    out += ',';
    AddDictionary(out, "unluckyPlayerRecord", r.unluckyPlayerRecord);
    out += ',';
    AddIntValue(out, "pvp_winningStreak", r.pvp_winningStreak);
    out += ',';
    AddIntValue(out, "pvp_losingStreak", r.pvp_losingStreak);
    out += ',';
    AddIntValue(out, "pvp_numBattle", r.pvp_numBattle);
    out += ',';
    AddIntValue(out, "pvp_lastOpponentRank", r.pvp_lastOpponentRank);
    out += ',';
    AddQueue(out, "diceResultPool_soulpieceMC", r.diceResultPool_soulpieceMC);
    out += '}';
    Trace::Msg("I completed compose save data as Hr.");
    return out;
}

}  // namespace ew
