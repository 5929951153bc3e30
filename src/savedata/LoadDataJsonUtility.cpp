#include "savedata/LoadDataJsonUtility.h"

#include <re2/re2.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/Trace.h"

namespace ew {
namespace {

// The expressions of the dialect; {0} is the key. Braces are escaped so that
// no engine can read them as a repetition.
constexpr std::string_view kStringValue = R"re("{0}"\s*:\s*(".*?"|null))re";
constexpr std::string_view kBoolValue = R"re("{0}"\s*:\s*(true|false))re";
constexpr std::string_view kIntValue = R"re("{0}"\s*:\s*([+-]?[0-9]+))re";
constexpr std::string_view kFloatValue = R"re("{0}"\s*:\s*([+-]?[0-9\.]+))re";
constexpr std::string_view kIntArray = R"re("{0}"\s*:\s*(\[.*?\]|null))re";
constexpr std::string_view kFloatArray = R"re("{0}"\s*:\s*(\[.*?\]))re";
constexpr std::string_view kObject = R"re("{0}"\s*:\s*((\{\s*\})|(\{.*?\})|(null)))re";
constexpr std::string_view kStringList = R"re("{0}"\s*:\s*\[(.*?)\])re";
constexpr std::string_view kNullValue = R"re("{0}"\s*:\s*null)re";
constexpr std::string_view kStringEntry = R"re(".*?"|null)re";
constexpr std::string_view kGridRow = R"re("r_\d+"\s*:\s*(\[.*?\]))re";
constexpr std::string_view kIntBoolEntry = R"re("([+-]?\d+)"\s*:\s*(true|false))re";
constexpr std::string_view kIntIntEntry = R"re("([+-]?\d+)"\s*:\s*([+-]?\d+))re";

// Compiled expressions by final pattern. The same few dozen keys come back on
// every load, and compiling costs far more than matching; the cap keeps keys
// from outside text (server replies) from growing it without end.
std::shared_ptr<const RE2> Compiled(const std::string& pattern) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const RE2>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(pattern); it != cache.end()) return it->second;
    if (cache.size() >= 512) cache.clear();
    RE2::Options options;
    // Latin-1 so that "." takes any byte but a line feed, whatever the text's encoding.
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    auto re = std::make_shared<const RE2>(pattern, options);
    cache.emplace(pattern, re);
    return re;
}

std::shared_ptr<const RE2> ForKey(std::string_view expression, std::string_view key) {
    std::string pattern(expression);
    const std::string quoted = RE2::QuoteMeta(re2::StringPiece(key.data(), key.size()));
    pattern.replace(pattern.find("{0}"), 3, quoted);
    return Compiled(pattern);
}

std::string_view View(const re2::StringPiece& p) { return {p.data(), p.size()}; }

bool KeyOccurs(std::string_view text, std::string_view key, std::size_t* at = nullptr) {
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted += '"';
    quoted += key;
    quoted += '"';
    // The text is full of quotes, so a search that starts from the first
    // character (a quote) would stop at every one of them.
    const auto it = std::search(text.begin(), text.end(), std::boyer_moore_horspool_searcher(quoted.begin(), quoted.end()));
    const std::size_t pos = it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
    if (at) *at = pos;
    return pos != std::string_view::npos;
}

// First match of the key's expression. Every match starts with the quoted
// key, so the search may begin at its first occurrence.
bool FirstMatch(std::string_view text, std::size_t from, std::string_view expression, std::string_view key,
                re2::StringPiece* groups, int numGroups) {
    auto re = ForKey(expression, key);
    if (!re->ok()) return false;
    return re->Match(re2::StringPiece(text.data(), text.size()), from, text.size(), RE2::UNANCHORED, groups,
                     numGroups);
}

[[noreturn]] void Fail(std::string_view message) { throw SaveFormatError(std::string(message)); }

std::string_view TrimBlank(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view TrimQuotes(std::string_view s) {
    while (!s.empty() && s.front() == '"') s.remove_prefix(1);
    while (!s.empty() && s.back() == '"') s.remove_suffix(1);
    return s;
}

// The number parser takes no "+", so one is taken off here; false when what
// is left could not be a number of its own ("+-1", "++1", "+").
bool StripPlus(std::string_view& s) {
    if (s.empty() || s.front() != '+') return true;
    s.remove_prefix(1);
    return !s.empty() && s.front() != '+' && s.front() != '-';
}

// Whole-text integer with an optional sign; anything else, or a value out of
// the type's range, is an error carrying the key.
template <typename Int>
Int ParseInt(std::string_view s, std::string_view key) {
    s = TrimBlank(s);
    if (!StripPlus(s)) Fail(key);
    Int v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) Fail(key);
    return v;
}

float ParseFloat(std::string_view s, std::string_view key) {
    s = TrimBlank(s);
    if (!StripPlus(s)) Fail(key);
    float v{};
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
        if (i == list.size() || list[i] == '[' || list[i] == ',' || list[i] == ']') {
            if (i > start) each(list.substr(start, i - start));
            start = i + 1;
        }
    }
}

// Calls each(groups) for every match of a fixed expression inside text.
template <typename F>
void ForEachMatch(std::string_view text, std::string_view expression, int numGroups, F&& each) {
    auto re = Compiled(std::string(expression));
    re2::StringPiece whole(text.data(), text.size());
    re2::StringPiece groups[3];
    std::size_t pos = 0;
    while (pos <= text.size() && re->Match(whole, pos, text.size(), RE2::UNANCHORED, groups, numGroups + 1)) {
        each(groups);
        const std::size_t end = static_cast<std::size_t>(groups[0].data() - text.data()) + groups[0].size();
        pos = end > pos ? end : pos + 1;
    }
}

std::vector<std::int32_t> ParseIntList(std::string_view list, std::string_view key) {
    std::vector<std::int32_t> out;
    ForEachListPiece(list, [&](std::string_view piece) { out.push_back(ParseInt<std::int32_t>(piece, key)); });
    return out;
}

bool ParseBool(std::string_view s) { return s == "true"; }

}  // namespace

bool LoadDataJsonUtility::TryFindSimpleStringValue(std::string_view text, std::string_view key,
                                                   std::optional<std::string>& value) {
    value.reset();
    std::size_t at = 0;
    if (!KeyOccurs(text, key, &at)) {
        EngineLog::Warning("{0} doesn't exist.", key);
        return false;
    }
    re2::StringPiece g[2];
    if (!FirstMatch(text, at, kStringValue, key, g, 2)) Fail(key);
    if (View(g[1]) != "null") value = std::string(TrimQuotes(View(g[1])));
    return true;
}

bool LoadDataJsonUtility::TryFindBoolValue(std::string_view text, std::string_view key, bool& value) {
    value = false;
    std::size_t at = 0;
    if (!KeyOccurs(text, key, &at)) return false;
    re2::StringPiece g[2];
    if (!FirstMatch(text, at, kBoolValue, key, g, 2)) Fail(key);
    value = ParseBool(View(g[1]));
    return true;
}

bool LoadDataJsonUtility::TryFindIntValue(std::string_view text, std::string_view key, std::int32_t& value) {
    value = 0;
    std::size_t at = 0;
    if (!KeyOccurs(text, key, &at)) return false;
    re2::StringPiece g[2];
    if (!FirstMatch(text, at, kIntValue, key, g, 2)) Fail(key);
    value = ParseInt<std::int32_t>(View(g[1]), key);
    return true;
}

bool LoadDataJsonUtility::TryFindLongValue(std::string_view text, std::string_view key, std::int64_t& value) {
    value = 0;
    std::size_t at = 0;
    if (!KeyOccurs(text, key, &at)) return false;
    re2::StringPiece g[2];
    if (!FirstMatch(text, at, kIntValue, key, g, 2)) Fail(key);
    value = ParseInt<std::int64_t>(View(g[1]), key);
    return true;
}

bool LoadDataJsonUtility::TryFindFloatValue(std::string_view text, std::string_view key, float& value) {
    value = 0;
    std::size_t at = 0;
    if (!KeyOccurs(text, key, &at)) return false;
    re2::StringPiece g[2];
    if (!FirstMatch(text, at, kFloatValue, key, g, 2)) Fail(key);
    value = ParseFloat(View(g[1]), key);
    return true;
}

bool LoadDataJsonUtility::TryFindIntArray(std::string_view text, std::string_view key,
                                          std::optional<std::vector<std::int32_t>>& value) {
    value.reset();
    std::size_t at = 0;
    if (!KeyOccurs(text, key, &at)) return false;
    re2::StringPiece g[2];
    if (!FirstMatch(text, at, kIntArray, key, g, 2)) Fail(key);
    if (View(g[1]) != "null") value = ParseIntList(View(g[1]), key);
    return true;
}

bool LoadDataJsonUtility::TryFindFloatArray(std::string_view text, std::string_view key,
                                            std::optional<std::vector<float>>& value) {
    value.reset();
    std::size_t at = 0;
    if (!KeyOccurs(text, key, &at)) return false;
    re2::StringPiece g[2];
    if (!FirstMatch(text, at, kFloatArray, key, g, 2)) {
        if (FirstMatch(text, at, kNullValue, key, g, 1)) return true;
        Fail(key);
    }
    std::vector<float> out;
    ForEachListPiece(View(g[1]), [&](std::string_view piece) { out.push_back(ParseFloat(piece, key)); });
    value = std::move(out);
    return true;
}

std::optional<std::string> LoadDataJsonUtility::FindObjectStringContents(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    if (!KeyOccurs(text, key, &at)) return std::nullopt;
    re2::StringPiece g[5];
    if (!FirstMatch(text, at, kObject, key, g, 5)) return std::nullopt;
    if (g[2].data()) return std::string("{}");
    if (g[3].data()) return std::string(View(g[3]));
    return std::string("null");
}

bool LoadDataJsonUtility::TryFindIntMltArray(std::string_view text, std::string_view key,
                                             std::optional<Container_SaveData::Grid2>& value) {
    value.reset();
    if (!KeyOccurs(text, key)) return false;
    const auto object = FindObjectStringContents(text, key);
    if (!object) Fail(key);
    if (*object == "null") return true;
    Container_SaveData::Grid2 grid;
    ForEachMatch(*object, kGridRow, 1, [&](const re2::StringPiece* g) {
        std::array<std::int32_t, 2> row{};
        std::size_t col = 0;
        ForEachListPiece(View(g[1]), [&](std::string_view piece) {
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
    if (!KeyOccurs(text, key)) return false;
    const auto object = FindObjectStringContents(text, key);
    if (!object) Fail(key);
    if (*object == "null") return true;
    std::map<std::int32_t, bool> map;
    ForEachMatch(*object, kIntBoolEntry, 2, [&](const re2::StringPiece* g) {
        if (!map.emplace(ParseInt<std::int32_t>(View(g[1]), key), ParseBool(View(g[2]))).second) Fail(key);
    });
    value = std::move(map);
    return true;
}

bool LoadDataJsonUtility::TryFindSkinIntDict(std::string_view text, std::string_view key,
                                             std::optional<std::map<std::int32_t, std::int32_t>>& value) {
    value.reset();
    if (!KeyOccurs(text, key)) return false;
    const auto object = FindObjectStringContents(text, key);
    if (!object) Fail(key);
    if (*object == "null") return true;
    std::map<std::int32_t, std::int32_t> map;
    ForEachMatch(*object, kIntIntEntry, 2, [&](const re2::StringPiece* g) {
        const auto k = ParseInt<std::int32_t>(View(g[1]), key);
        if (!map.emplace(k, ParseInt<std::int32_t>(View(g[2]), key)).second) Fail(key);
    });
    value = std::move(map);
    return true;
}

bool LoadDataJsonUtility::TryFindSimpleStringList(std::string_view text, std::string_view key,
                                                  std::optional<std::vector<std::string>>& value) {
    value.reset();
    std::size_t at = 0;
    if (!KeyOccurs(text, key, &at)) return false;
    re2::StringPiece g[2];
    if (!FirstMatch(text, at, kStringList, key, g, 2)) {
        if (FirstMatch(text, at, kNullValue, key, g, 1)) return true;
        Fail(key);
    }
    std::vector<std::string> list;
    ForEachMatch(View(g[1]), kStringEntry, 0,
                 [&](const re2::StringPiece* e) { list.emplace_back(TrimQuotes(View(e[0]))); });
    value = std::move(list);
    return true;
}

std::optional<std::vector<ItemName>> LoadDataJsonUtility::ConvertToItemNameList(
    const std::optional<std::vector<std::int32_t>>& codes) {
    if (!codes) return std::nullopt;
    std::vector<ItemName> out;
    out.reserve(codes->size());
    for (std::int32_t c : *codes) out.push_back(static_cast<ItemName>(c));
    return out;
}

bool LoadDataJsonUtility::TryFindVerifyDropResult(std::string_view text, std::optional<DropResult>& value) {
    constexpr std::string_view key = "dropResultUnrewarded";
    value.reset();
    if (!KeyOccurs(text, key)) return false;
    const auto object = FindObjectStringContents(text, key);
    if (!object) Fail(key);
    if (*object == "null") return true;
    if (*object == "{}") Fail("dropResultUnrewarded has no field");

    auto required = [&](auto found, std::string_view field) {
        if (!found) Fail(field);
    };
    DropResult d;
    std::int32_t i32 = 0;
    required(TryFindIntValue(*object, "theUnitTypeOfDead", i32), "theUnitTypeOfDead");
    d.theUnitTypeOfDead = static_cast<UnitType>(i32);
    required(TryFindIntValue(*object, "theSkinNameForDead", i32), "theSkinNameForDead");
    d.theSkinNameForDead = static_cast<CharSkinName>(i32);
    required(TryFindLongValue(*object, "num_Coin", d.num_Coin), "num_Coin");
    TryFindLongValue(*object, "num_arenaCoin", d.num_arenaCoin);
    required(TryFindIntValue(*object, "num_Jewel", i32), "num_Jewel");
    d.num_Jewel = i32;
    std::optional<std::vector<std::int32_t>> codes;
    required(TryFindIntArray(*object, "itemNames", codes), "itemNames");
    // The reward keeps its items as a plain list: null reads as no items.
    if (auto names = ConvertToItemNameList(codes)) d.itemNames = std::move(*names);
    required(TryFindIntValue(*object, "num_SoulPiece", i32), "num_SoulPiece");
    d.num_SoulPiece = i32;
    value = std::move(d);
    return true;
}

std::unique_ptr<Container_SaveData> LoadDataJsonUtility::FromJson(std::string_view text) {
    Trace::Msg("I will deserialize hr saved string : {}", text);
    if (text.empty()) {
        EngineLog::Warning("saved string is null or empty");
        return nullptr;
    }
    auto r = std::make_unique<Container_SaveData>();
    auto required = [](bool found, std::string_view key) {
        if (!found) Fail(key);
    };

    std::optional<std::string> version;
    required(TryFindSimpleStringValue(text, "versionNumber", version), "versionNumber");
    if (!version || version->empty()) Fail("versionNumber is null or empty");
    r->versionNumber = std::move(*version);
    TryFindBoolValue(text, "isTermAgreed", r->isTermAgreed);
    required(TryFindLongValue(text, "numCoin", r->numCoin), "numCoin");
    if (r->numCoin < 0) Fail("numCoin");
    required(TryFindLongValue(text, "numJewel", r->numJewel), "numJewel");
    if (r->numJewel < 0) Fail("numJewel");
    TryFindLongValue(text, "numBattleCoin", r->numBattleCoin);
    // A load always resumes in combat: whatever was on screen at save time is gone.
    r->savedGameMode = static_cast<std::int32_t>(GameMode_Dragon::CombatMode);
    TryFindIntValue(text, "savedDungeonName", r->savedDungeonName);
    required(TryFindIntArray(text, "savedHelperCollectable", r->savedHelperCollectable), "savedHelperCollectable");
    required(TryFindIntValue(text, "curWaveCount", r->curWaveCount), "curWaveCount");
    required(TryFindIntValue(text, "killCount", r->killCount), "killCount");
    required(TryFindIntValue(text, "bossTrial", r->bossTrial), "bossTrial");
    {
        const auto t = static_cast<std::uint32_t>(r->bossTrial);
        // Exactly one state bit, as the boss-trial enumeration has them.
        if (r->bossTrial <= 0 || r->bossTrial > 128 || (t & (t - 1)) != 0) Fail("bossTrial");
    }
    required(TryFindFloatValue(text, "timeLeft_Boss", r->timeLeft_Boss), "timeLeft_Boss");
    required(TryFindLongValue(text, "healthLeft_Boss", r->healthLeft_Boss), "healthLeft_Boss");
    required(TryFindIntValue(text, "skinName_Boss", r->skinName_Boss), "skinName_Boss");
    required(TryFindIntMltArray(text, "items", r->items), "items");
    required(TryFindIntMltArray(text, "skinsThatIHave", r->skinsThatIHave), "skinsThatIHave");
    TryFindIntMltArray(text, "petsThatIHave", r->petsThatIHave);
    TryFindIntValue(text, "curSkin", r->curSkin);
    TryFindIntValue(text, "curPetSkin", r->curPetSkin);
    required(TryFindIntMltArray(text, "skills", r->skills), "skills");
    TryFindVerifyDropResult(text, r->dropResultUnrewarded);
    required(TryFindIntArray(text, "completedTutList", r->completedTutList), "completedTutList");
    required(TryFindIntMltArray(text, "dungeonStoryInfo", r->dungeonStoryInfo), "dungeonStoryInfo");
    required(TryFindIntBoolDict(text, "dyingStoryInfos", r->dyingStoryInfos), "dyingStoryInfos");
    required(TryFindBoolValue(text, "hasMetSkeletonDragonBefore", r->hasMetSkeletonDragonBefore),
             "hasMetSkeletonDragonBefore");
    required(TryFindBoolValue(text, "hasKilledSkeletonDragonBefore", r->hasKilledSkeletonDragonBefore),
             "hasKilledSkeletonDragonBefore");
    required(TryFindBoolValue(text, "hasHitDarkLadyBefore", r->hasHitDarkLadyBefore), "hasHitDarkLadyBefore");
    required(TryFindSimpleStringList(text, "achvmntList", r->achvmntList), "achvmntList");
    required(TryFindLongValue(text, "accumlatedClickCount", r->accumlatedClickCount), "accumlatedClickCount");
    required(TryFindIntValue(text, "accumCnt_ItemCheap", r->accumCnt_ItemCheap), "accumCnt_ItemCheap");
    required(TryFindIntValue(text, "accumCnt_ItemExpn", r->accumCnt_ItemExpn), "accumCnt_ItemExpn");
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
    std::optional<std::vector<float>> dice;
    TryFindFloatArray(text, "diceResultPool_soulpieceMC", dice);
    if (dice) r->diceResultPool_soulpieceMC.emplace(dice->begin(), dice->end());

    Trace::Msg("I successfully deserialized hr saved data");
    return r;
}

}  // namespace ew
