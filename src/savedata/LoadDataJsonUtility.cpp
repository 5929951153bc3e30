/*
 * Rebuilds a save record from its text. Each field is looked up by its quoted key, its value is
 * cut out by the matchers in DialectMatch, and the piece is converted to the field's type. The
 * finders return whether the key occurs, reset their output first, and throw SaveFormatError when
 * the key is there but its value is malformed. FromJson applies them to the whole record, decides
 * which keys are required and checks a few ranges. Empty input gives a null pointer instead of an
 * exception.
 */
#include "savedata/LoadDataJsonUtility.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Trace.h"
#include "savedata/DialectMatch.h"

namespace ew {
namespace {

using Value = DialectMatch::Value;

// Being noreturn, it lets callers go on to use a value right after the check that would have
// failed.
[[noreturn]] void Fail(std::string_view message) { throw SaveFormatError(std::string(message)); }

// Where the quoted key first occurs, or npos: every match of its expression
// starts at one of its occurrences, so the search for the value starts there.
std::size_t KeyAt(std::string_view text, std::string_view key) {
    // Starts at 1 because a quote must stand before the key. Quotes on both sides keep "items"
    // from matching inside a longer name. Nesting is not looked at, so a key should not share its
    // name with a field of an inner object.
    for (std::size_t p = text.find(key, 1); p != std::string_view::npos; p = text.find(key, p + 1))
        if (text[p - 1] == '"' && p + key.size() < text.size() && text[p + key.size()] == '"') return p - 1;
    return std::string_view::npos;
}

// A key's value: `occurs` is false when the quoted key is nowhere in the text,
// `value` is empty when the value is null. A key that occurs with no value of
// the kind after it is a format error carrying the key.
struct Found {
    bool occurs = false;
    std::optional<std::string_view> value;
};

// `nullToo`: the kind's expression has no null of its own, but null is a value.
Found Find(std::string_view text, std::string_view key, Value kind, bool nullToo = false) {
    // Three outcomes: the key is absent, the key has a value or null, or the call throws. An
    // absent key is not an error here, which leaves the caller to decide whether the field is
    // required.
    const std::size_t at = KeyAt(text, key);
    if (at == std::string_view::npos) return {};
    auto v = DialectMatch::KeyValue(text, at, key, kind);
    bool isNull = false;
    // Assigning the null match to v also keeps the failure below from firing.
    if (!v && nullToo) isNull = (v = DialectMatch::KeyValue(text, at, key, Value::Null)).has_value();
    if (!v) Fail(key);
    // Where null is an alternative of the expression itself, the other
    // alternative starts with a quote or a bracket, so the word tells them apart.
    if ((kind == Value::String || kind == Value::IntArray) && *v == "null") isNull = true;
    // A null becomes an empty value with occurs still true, so callers can tell it from a missing
    // key.
    return {true, isNull ? std::nullopt : v};
}

// The same for an object's text; an empty object, whatever blanks it holds, reads as "{}".
Found FindObject(std::string_view text, std::string_view key) {
    // Shares the rule of Find: absent is reported, null is empty, and a key followed by something
    // other than an object or null throws.
    const std::size_t at = KeyAt(text, key);
    if (at == std::string_view::npos) return {};
    const auto object = DialectMatch::KeyObject(text, at, key);
    if (!object) Fail(key);
    switch (object->kind) {
        case DialectMatch::Object::Kind::Null: return {true, std::nullopt};
        // This view points at a literal with static storage, not into the caller's text, so it
        // stays valid either way.
        case DialectMatch::Object::Kind::Empty: return {true, std::string_view("{}")};
        case DialectMatch::Object::Kind::Body: break;
    }
    return {true, object->text};
}

std::string_view TrimBlank(std::string_view s) {
    // Takes the vertical tab as well, which the matchers do not count as space.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Strips quotes from both ends for as long as there are any. The matched strings hold no inner
// quote, so only the enclosing pair goes, and two bare quotes become the empty text.
std::string_view TrimQuotes(std::string_view s) {
    while (!s.empty() && s.front() == '"') s.remove_prefix(1);
    while (!s.empty() && s.back() == '"') s.remove_suffix(1);
    return s;
}

// The number parser takes no "+", so one is taken off here; false when what
// is left could not be a number of its own ("+-1", "++1", "+").
bool StripPlus(std::string_view& s) {
    // Text without a leading plus, a negative number included, passes unchanged, so "+5" becomes
    // "5" and "-5" stays as it is.
    if (s.empty() || s.front() != '+') return true;
    s.remove_prefix(1);
    return !s.empty() && s.front() != '+' && s.front() != '-';
}

// Whole-text integer with an optional sign; anything else, or a value out of
// the type's range, is an error carrying the key.
template <typename Int>
Int ParseInt(std::string_view s, std::string_view key) {
    // Needed because list pieces keep the blanks around them: "[1, 2]" yields " 2", which the
    // parser would not accept.
    s = TrimBlank(s);
    if (!StripPlus(s)) Fail(key);
    Int v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The pointer test refuses trailing text, such as "12x", where parsing stops after two
    // characters. The error code covers empty text and overflow: 3000000000 fails as a 32-bit
    // value but fits in 64 bits.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) Fail(key);
    return v;
}

float ParseFloat(std::string_view s, std::string_view key) {
    s = TrimBlank(s);
    if (!StripPlus(s)) Fail(key);
    float v{};
    // The matcher lets through any run of digits and dots, so "1.2.3" gets this far. Parsing stops
    // after "1.2", and the pointer test refuses it.
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The writer never writes NaN or an infinity, so such a value is damage.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) Fail(key);
    return v;
}

// Splits "[1,2,3]" at every bracket and comma, dropping empty pieces.
template <typename F>
void ForEachListPiece(std::string_view list, F&& each) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= list.size(); ++i) {
        // The end of the text also closes a piece, and testing it first keeps list[i] from being
        // read out of range.
        if (i == list.size() || list[i] == '[' || list[i] == ',' || list[i] == ']') {
            // "[1,,2]" gives just "1" and "2", and "[]" gives nothing. A piece made of blanks is
            // not empty, so it reaches the number parser and is refused there.
            if (i > start) each(list.substr(start, i - start));
            start = i + 1;
        }
    }
}

// Calls each(entry) for every entry the matcher finds inside text, left to right.
template <typename Match, typename F>
void ForEachEntry(std::string_view text, Match&& match, F&& each) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const auto entry = match(text, pos);
        if (!entry) return;
        each(*entry);
        // Moves on by at least one byte, so the loop ends even if a matcher reports an entry with
        // no length.
        pos = entry->end > pos ? entry->end : pos + 1;
    }
}

// An empty list gives an empty vector. None is decided by the callers, when the value is null.
std::vector<std::int32_t> ParseIntList(std::string_view list, std::string_view key) {
    std::vector<std::int32_t> out;
    ForEachListPiece(list, [&](std::string_view piece) { out.push_back(ParseInt<std::int32_t>(piece, key)); });
    return out;
}

// The matchers pass on only "true" or "false", so anything that is not "true" here is "false".
bool ParseBool(std::string_view s) { return s == "true"; }

}  // namespace

bool LoadDataJsonUtility::TryFindSimpleStringValue(std::string_view text, std::string_view key,
                                                   std::optional<std::string>& value) {
    // A missing key and a null both leave the output empty, and only the return value tells them
    // apart.
    value.reset();
    const Found f = Find(text, key, Value::String);
    if (!f.occurs) {
        EngineLog::Warning("{0} doesn't exist.", key);
        return false;
    }
    // The value is copied into a string of its own, so it does not depend on the save text
    // afterwards.
    if (f.value) value = std::string(TrimQuotes(*f.value));
    return true;
}

bool LoadDataJsonUtility::TryFindBoolValue(std::string_view text, std::string_view key, bool& value) {
    value = false;
    const Found f = Find(text, key, Value::Bool);
    if (!f.occurs) return false;
    // The value can be dereferenced without a test: this kind has no null, and a key without a
    // boolean has already thrown in Find. The integer and float finders rely on the same rule.
    value = ParseBool(*f.value);
    return true;
}

bool LoadDataJsonUtility::TryFindIntValue(std::string_view text, std::string_view key, std::int32_t& value) {
    // A missing key leaves zero, not the caller's earlier value. Callers use this to give optional
    // fields a default.
    value = 0;
    const Found f = Find(text, key, Value::Int);
    if (!f.occurs) return false;
    value = ParseInt<std::int32_t>(*f.value, key);
    return true;
}

bool LoadDataJsonUtility::TryFindLongValue(std::string_view text, std::string_view key, std::int64_t& value) {
    value = 0;
    const Found f = Find(text, key, Value::Int);
    if (!f.occurs) return false;
    // The same matcher as for 32-bit values. Only the parser's type, and so the accepted range,
    // differs.
    value = ParseInt<std::int64_t>(*f.value, key);
    return true;
}

bool LoadDataJsonUtility::TryFindFloatValue(std::string_view text, std::string_view key, float& value) {
    value = 0;
    const Found f = Find(text, key, Value::Float);
    if (!f.occurs) return false;
    value = ParseFloat(*f.value, key);
    return true;
}

bool LoadDataJsonUtility::TryFindIntArray(std::string_view text, std::string_view key,
                                          std::optional<std::vector<std::int32_t>>& value) {
    value.reset();
    const Found f = Find(text, key, Value::IntArray);
    // A null list leaves the output empty while the call still returns true, because the key was
    // there.
    if (f.value) value = ParseIntList(*f.value, key);
    return f.occurs;
}

bool LoadDataJsonUtility::TryFindFloatArray(std::string_view text, std::string_view key,
                                            std::optional<std::vector<float>>& value) {
    value.reset();
    // The float list expression has no null alternative, so the flag makes null acceptable here as
    // it is for integer lists.
    const Found f = Find(text, key, Value::FloatArray, true);
    // Covers two cases at once: false for a missing key, true for a null.
    if (!f.value) return f.occurs;
    std::vector<float> out;
    ForEachListPiece(*f.value, [&](std::string_view piece) { out.push_back(ParseFloat(piece, key)); });
    // Assigned only after all pieces have parsed, so an exception leaves the output empty.
    value = std::move(out);
    return true;
}

// Unlike FindObject this does not throw: a missing key and a key with no object after it both give
// none. A null value gives the text "null", so the caller has to tell that word from an object.
std::optional<std::string> LoadDataJsonUtility::FindObjectStringContents(std::string_view text, std::string_view key) {
    const std::size_t at = KeyAt(text, key);
    if (at == std::string_view::npos) return std::nullopt;
    const auto object = DialectMatch::KeyObject(text, at, key);
    if (!object) return std::nullopt;
    switch (object->kind) {
        case DialectMatch::Object::Kind::Empty: return std::string("{}");
        case DialectMatch::Object::Kind::Body: return std::string(object->text);
        case DialectMatch::Object::Kind::Null: break;
    }
    return std::string("null");
}

bool LoadDataJsonUtility::TryFindIntMltArray(std::string_view text, std::string_view key,
                                             std::optional<Container_SaveData::Grid2>& value) {
    value.reset();
    const Found object = FindObject(text, key);
    // Returns true for a null object and false for a missing one, with the output empty in both
    // cases.
    if (!object.value) return object.occurs;
    Container_SaveData::Grid2 grid;
    // Rows are added in text order: r_0 with [1,5] and r_1 with [2,3] become the rows [1,5] and
    // [2,3]. An object without rows gives an empty grid, not none.
    ForEachEntry(*object.value, DialectMatch::GridRow, [&](const DialectMatch::Entry& e) {
        // Starts as zeros, so a row with one value, such as [7], is kept as [7,0].
        std::array<std::int32_t, 2> row{};
        std::size_t col = 0;
        ForEachListPiece(e.first, [&](std::string_view piece) {
            // A third value is an error, and the check comes before the write so that the row is
            // not overrun.
            if (col >= row.size()) Fail(key);
            row[col++] = ParseInt<std::int32_t>(piece, key);
        });
        grid.push_back(row);
    });
    value = std::move(grid);
    return true;
}

bool LoadDataJsonUtility::TryFindIntBoolDict(std::string_view text, std::string_view key,
                                             std::optional<std::map<std::int32_t, bool>>& value) {
    value.reset();
    const Found object = FindObject(text, key);
    if (!object.value) return object.occurs;
    std::map<std::int32_t, bool> map;
    ForEachEntry(*object.value, DialectMatch::IntBoolEntry, [&](const DialectMatch::Entry& e) {
        // emplace reports false when the key is already there, so a repeated key is a format error
        // and neither value wins. Keys are compared as numbers, which makes "5" and "+5" the same
        // one.
        if (!map.emplace(ParseInt<std::int32_t>(e.first, key), ParseBool(e.second)).second) Fail(key);
    });
    value = std::move(map);
    return true;
}

bool LoadDataJsonUtility::TryFindSkinIntDict(std::string_view text, std::string_view key,
                                             std::optional<std::map<std::int32_t, std::int32_t>>& value) {
    value.reset();
    const Found object = FindObject(text, key);
    if (!object.value) return object.occurs;
    std::map<std::int32_t, std::int32_t> map;
    ForEachEntry(*object.value, DialectMatch::IntIntEntry, [&](const DialectMatch::Entry& e) {
        const auto k = ParseInt<std::int32_t>(e.first, key);
        // Repeated keys are refused here too. Both numbers must fit in 32 bits.
        if (!map.emplace(k, ParseInt<std::int32_t>(e.second, key)).second) Fail(key);
    });
    value = std::move(map);
    return true;
}

bool LoadDataJsonUtility::TryFindSimpleStringList(std::string_view text, std::string_view key,
                                                  std::optional<std::vector<std::string>>& value) {
    value.reset();
    // As with float lists, null has to be allowed through the flag. It gives none, while "[]"
    // gives an empty list.
    const Found f = Find(text, key, Value::StringList, true);
    if (!f.value) return f.occurs;
    std::vector<std::string> list;
    // A bare null among the entries has no quotes to strip and is kept as the text "null".
    ForEachEntry(*f.value, DialectMatch::StringEntry,
                 [&](const DialectMatch::Entry& e) { list.emplace_back(TrimQuotes(e.first)); });
    value = std::move(list);
    return true;
}

std::optional<std::vector<ItemName>> LoadDataJsonUtility::ConvertToItemNameList(
    const std::optional<std::vector<std::int32_t>>& codes) {
    // None is passed through, so the caller decides what a null list means. Otherwise the codes
    // are converted one for one in their order.
    if (!codes) return std::nullopt;
    std::vector<ItemName> out;
    out.reserve(codes->size());
    for (std::int32_t c : *codes) out.push_back(static_cast<ItemName>(c));
    return out;
}

bool LoadDataJsonUtility::TryFindVerifyDropResult(std::string_view text, std::optional<DropResult>& value) {
    constexpr std::string_view key = "dropResultUnrewarded";
    value.reset();
    // The fields below are searched for inside this object's text alone, so a key of the same name
    // elsewhere in the save cannot be taken for one of them.
    const Found found = FindObject(text, key);
    if (!found.value) return found.occurs;
    const std::string_view object = *found.value;
    // FindObject reduces any blank object to exactly "{}", so this one comparison covers those
    // with spaces or line feeds inside.
    if (object == "{}") Fail("dropResultUnrewarded has no field");

    auto required = [&](auto found, std::string_view field) {
        if (!found) Fail(field);
    };
    // Filled apart from the output and moved there at the end, so a field that fails leaves the
    // output empty, not half filled.
    DropResult d;
    // Scratch for the enumeration and count fields. Each finder overwrites it before searching, so
    // nothing carries over from the previous field.
    std::int32_t i32 = 0;
    required(TryFindIntValue(object, "theUnitTypeOfDead", i32), "theUnitTypeOfDead");
    d.theUnitTypeOfDead = static_cast<UnitType>(i32);
    required(TryFindIntValue(object, "theSkinNameForDead", i32), "theSkinNameForDead");
    d.theSkinNameForDead = static_cast<CharSkinName>(i32);
    required(TryFindLongValue(object, "num_Coin", d.num_Coin), "num_Coin");
    // The one field here that may be missing, in which case it reads as zero. A value that is
    // present but malformed still throws.
    TryFindLongValue(object, "num_arenaCoin", d.num_arenaCoin);
    required(TryFindIntValue(object, "num_Jewel", i32), "num_Jewel");
    d.num_Jewel = i32;
    std::optional<std::vector<std::int32_t>> codes;
    // Only the key is required, so a null list passes this check.
    required(TryFindIntArray(object, "itemNames", codes), "itemNames");
    // The reward keeps its items as a plain list: null reads as no items.
    if (auto names = ConvertToItemNameList(codes)) d.itemNames = *names;
    required(TryFindIntValue(object, "num_SoulPiece", i32), "num_SoulPiece");
    d.num_SoulPiece = i32;
    value = std::move(d);
    return true;
}

std::unique_ptr<Container_SaveData> LoadDataJsonUtility::FromJson(std::string_view text) {
    Trace::Msg("I will deserialize hr saved string : {}", text);
    // A caller has two failures to handle: a null pointer for empty text and SaveFormatError for
    // text that cannot be read.
    if (text.empty()) {
        EngineLog::Warning("saved string is null or empty");
        return nullptr;
    }
    // Owned from the start, so the partly filled record is released when a later field throws.
    auto r = std::make_unique<Container_SaveData>();
    // Makes a missing key an error. Finders called without it accept a missing key, but a
    // malformed value throws from inside the finder in either case.
    auto required = [](bool found, std::string_view key) {
        if (!found) Fail(key);
    };

    std::optional<std::string> version;
    required(TryFindSimpleStringValue(text, "versionNumber", version), "versionNumber");
    // The key may be present with null or with empty text, and neither is accepted as a version.
    if (!version || version->empty()) Fail("versionNumber is null or empty");
    r->versionNumber = std::move(*version);
    TryFindBoolValue(text, "isTermAgreed", r->isTermAgreed);
    required(TryFindLongValue(text, "numCoin", r->numCoin), "numCoin");
    // The parser takes a sign, so a negative balance has to be refused separately. Zero is
    // allowed.
    if (r->numCoin < 0) Fail("numCoin");
    required(TryFindLongValue(text, "numJewel", r->numJewel), "numJewel");
    if (r->numJewel < 0) Fail("numJewel");
    TryFindLongValue(text, "numBattleCoin", r->numBattleCoin);
    // A load always resumes in combat: whatever was on screen at save time is gone.
    r->savedGameMode = static_cast<std::int32_t>(GameMode_Dragon::CombatMode);
    TryFindIntValue(text, "savedDungeonName", r->savedDungeonName);
    // Required means that the key must occur. Its value may still be null, which leaves the field
    // as none.
    required(TryFindIntArray(text, "savedHelperCollectable", r->savedHelperCollectable), "savedHelperCollectable");
    required(TryFindIntValue(text, "curWaveCount", r->curWaveCount), "curWaveCount");
    required(TryFindIntValue(text, "killCount", r->killCount), "killCount");
    required(TryFindIntValue(text, "bossTrial", r->bossTrial), "bossTrial");
    {
        // A number with one bit set shares no bits with the number below it: 16 & 15 is 0 and
        // passes, 12 & 11 is 8 and is refused. The sign test comes first in the condition, so zero
        // and negative values never reach the bit test, and 128 is the highest value accepted.
        const auto t = static_cast<std::uint32_t>(r->bossTrial);
        // Exactly one state bit, as the boss-trial enumeration has them.
        if (r->bossTrial <= 0 || r->bossTrial > 128 || (t & (t - 1)) != 0) Fail("bossTrial");
    }
    required(TryFindFloatValue(text, "timeLeft_Boss", r->timeLeft_Boss), "timeLeft_Boss");
    required(TryFindLongValue(text, "healthLeft_Boss", r->healthLeft_Boss), "healthLeft_Boss");
    required(TryFindIntValue(text, "skinName_Boss", r->skinName_Boss), "skinName_Boss");
    required(TryFindIntMltArray(text, "items", r->items), "items");
    required(TryFindIntMltArray(text, "skinsThatIHave", r->skinsThatIHave), "skinsThatIHave");
    // Optional, unlike the dragons above: without the key the field stays none.
    TryFindIntMltArray(text, "petsThatIHave", r->petsThatIHave);
    TryFindIntValue(text, "curSkin", r->curSkin);
    TryFindIntValue(text, "curPetSkin", r->curPetSkin);
    required(TryFindIntMltArray(text, "skills", r->skills), "skills");
    // The result is ignored, so a save without a pending reward is accepted. A reward that is
    // present but lacks a required field still throws and ends the whole load.
    TryFindVerifyDropResult(text, r->dropResultUnrewarded);
    required(TryFindIntArray(text, "completedTutList", r->completedTutList), "completedTutList");
    required(TryFindIntMltArray(text, "dungeonStoryInfo", r->dungeonStoryInfo), "dungeonStoryInfo");
    required(TryFindIntBoolDict(text, "dyingStoryInfos", r->dyingStoryInfos), "dyingStoryInfos");
    required(TryFindBoolValue(text, "hasMetSkeletonDragonBefore", r->hasMetSkeletonDragonBefore),
             "hasMetSkeletonDragonBefore");
    required(TryFindBoolValue(text, "hasKilledSkeletonDragonBefore", r->hasKilledSkeletonDragonBefore),
             "hasKilledSkeletonDragonBefore");
    required(TryFindBoolValue(text, "hasHitDarkLadyBefore", r->hasHitDarkLadyBefore), "hasHitDarkLadyBefore");
    // The finder clears the empty list a new record starts with, so a null here leaves none and
    // "[]" an empty list.
    required(TryFindSimpleStringList(text, "achvmntList", r->achvmntList), "achvmntList");
    required(TryFindLongValue(text, "accumlatedClickCount", r->accumlatedClickCount), "accumlatedClickCount");
    required(TryFindIntValue(text, "accumCnt_ItemCheap", r->accumCnt_ItemCheap), "accumCnt_ItemCheap");
    required(TryFindIntValue(text, "accumCnt_ItemExpn", r->accumCnt_ItemExpn), "accumCnt_ItemExpn");
    // From here on no key is required, and each missing one leaves false, zero or none.
    TryFindSimpleStringList(text, "usedCouponNumbers", r->usedCouponNumbers);
    TryFindBoolValue(text, "isFBLiked", r->isFBLiked);
    TryFindBoolValue(text, "isFBShared", r->isFBShared);
    TryFindBoolValue(text, "isRateUsClicked", r->isRateUsClicked);
    TryFindBoolValue(text, "isSheHackedBefore", r->isSheHackedBefore);
    TryFindBoolValue(text, "isDeviceRooted", r->isDeviceRooted);
    TryFindSkinIntDict(text, "unluckyPlayerRecord", r->unluckyPlayerRecord);
    TryFindIntValue(text, "pvp_winningStreak", r->pvp_winningStreak);
    TryFindIntValue(text, "pvp_losingStreak", r->pvp_losingStreak);
    TryFindIntValue(text, "pvp_numBattle", r->pvp_numBattle);
    TryFindIntValue(text, "pvp_lastOpponentRank", r->pvp_lastOpponentRank);
    // The finder fills a vector while the record keeps a deque, so the values go through this
    // temporary.
    std::optional<std::vector<float>> dice;
    TryFindFloatArray(text, "diceResultPool_soulpieceMC", dice);
    // Copied front to back, which keeps the drawing order. A missing or null pool leaves the field
    // as none, and an empty list gives an empty pool.
    if (dice) r->diceResultPool_soulpieceMC.emplace(dice->begin(), dice->end());

    Trace::Msg("I successfully deserialized hr saved data");
    return r;
}

}  // namespace ew
