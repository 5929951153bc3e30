/*
 * Checks two save records field by field and reports the first field that differs. The main
 * comparison walks the fields in record order: plain values are compared with !=, and collections
 * go to the overload for their type. On a difference, both values are put in an engine warning,
 * collections first being turned into short text, and the walk stops. String lists also trace
 * their contents, so a mismatch there leaves more detail than the one warning.
 */
#include "savedata/Container_SaveData.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/Trace.h"

namespace ew {
namespace {

// Compact text of the collections for the difference messages; these lines are
// read by developers only, so they favour brevity over any fixed format.
std::string Text(const std::vector<std::int32_t>& v) { return fmt::format("[{}]", fmt::join(v, ",")); }

std::string Text(const Container_SaveData::Grid2& g) {
    std::string s = "{";
    // The comma goes before each row but the first, so rows [3,5] and [4,1] print as
    // {[3,5],[4,1]}.
    for (std::size_t i = 0; i < g.size(); ++i) s += fmt::format("{}[{},{}]", i ? "," : "", g[i][0], g[i][1]);
    return s + "}";
}

std::string Text(const DropItemList& v) {
    std::vector<std::int32_t> codes;
    // Items are printed as their numeric codes, through the integer list overload.
    for (ItemName n : v) codes.push_back(static_cast<std::int32_t>(n));
    return Text(codes);
}

std::string Text(const DropResult& d) {
    // Doubled braces are how fmt writes a literal brace.
    return fmt::format("{{unit {}, skin {}, coin {}, arenaCoin {}, jewel {}, items {}, soulPiece {}}}",
                       static_cast<std::int32_t>(d.theUnitTypeOfDead), static_cast<std::int32_t>(d.theSkinNameForDead),
                       d.num_Coin, d.num_arenaCoin, d.num_Jewel, Text(d.itemNames), d.num_SoulPiece);
}

std::string Text(const std::map<std::int32_t, bool>& m) {
    std::string s = "{";
    // The text starts as "{", so a size above 1 means an entry has already been written and a
    // comma is due.
    for (const auto& [k, v] : m) s += fmt::format("{}{}:{}", s.size() > 1 ? "," : "", k, v);
    return s + "}";
}

std::string Text(const std::map<std::int32_t, std::int32_t>& m) {
    std::string s = "{";
    for (const auto& [k, v] : m) s += fmt::format("{}{}:{}", s.size() > 1 ? "," : "", k, v);
    return s + "}";
}

std::string Text(const std::vector<std::string>& v) { return fmt::format("[{}]", fmt::join(v, ",")); }

std::string Text(const std::deque<float>& q) { return fmt::format("[{}]", fmt::join(q, ",")); }

// Overloads for containers of standard types must be declared above this template. The call inside
// it finds later ones only through the namespaces of the argument's type.
template <typename T>
std::string Text(const std::optional<T>& v) {
    return v ? Text(*v) : std::string("null");
}

template <typename A, typename B>
bool BothNoneOrBothSome(const A& a, const B& b) {
    // Once this holds, testing one side for a value is enough before both are dereferenced.
    return a.has_value() == b.has_value();
}

}  // namespace

bool Container_SaveData::Compare(const std::optional<std::vector<std::int32_t>>& a,
                                 const std::optional<std::vector<std::int32_t>>& b) {
    if (!BothNoneOrBothSome(a, b)) return false;
    // Two nones are equal, but none and an empty list are not, because the check above has already
    // refused that pair.
    return !a || *a == *b;
}

bool Container_SaveData::Compare(const std::optional<Grid2>& a, const std::optional<Grid2>& b) {
    if (!BothNoneOrBothSome(a, b)) return false;
    return !a || *a == *b;
}

bool Container_SaveData::Compare(const DropItemList& a, const DropItemList& b) { return a == b; }

bool Container_SaveData::Compare(const std::optional<DropResult>& a, const std::optional<DropResult>& b) {
    if (!BothNoneOrBothSome(a, b)) return false;
    // Past this line both rewards hold a value, so the fields can be read directly.
    if (!a) return true;
    return a->theUnitTypeOfDead == b->theUnitTypeOfDead && a->theSkinNameForDead == b->theSkinNameForDead &&
           a->num_Coin == b->num_Coin && a->num_arenaCoin == b->num_arenaCoin && a->num_Jewel == b->num_Jewel &&
           Compare(a->itemNames, b->itemNames) && a->num_SoulPiece == b->num_SoulPiece;
}

bool Container_SaveData::Compare(const std::optional<std::map<std::int32_t, bool>>& a,
                                 const std::optional<std::map<std::int32_t, bool>>& b) {
    if (!BothNoneOrBothSome(a, b)) return false;
    return !a || *a == *b;
}

bool Container_SaveData::Compare(const std::optional<std::map<std::int32_t, std::int32_t>>& a,
                                 const std::optional<std::map<std::int32_t, std::int32_t>>& b) {
    if (!BothNoneOrBothSome(a, b)) return false;
    return !a || *a == *b;
}

bool Container_SaveData::Compare(const std::optional<std::vector<std::string>>& a,
                                 const std::optional<std::vector<std::string>>& b) {
    if (!BothNoneOrBothSome(a, b)) return false;
    if (!a) return true;
    // The sizes must match before the loops below, which read both lists with one index.
    if (a->size() != b->size()) {
        Trace::Msg("string list count is different");
        for (std::size_t i = 0; i < a->size(); ++i) Trace::Msg("{0} : {1}", i, (*a)[i]);
        for (std::size_t i = 0; i < b->size(); ++i) Trace::Msg("{0} : {1}", i, (*b)[i]);
        return false;
    }
    // Position counts: the same strings in another order are a difference.
    for (std::size_t i = 0; i < a->size(); ++i) {
        if ((*a)[i] == (*b)[i]) continue;
        Trace::Msg("string list item is different : {} - {}", (*a)[i], (*b)[i]);
        // Both lists are traced side by side in full, so the differing entry can be seen in its
        // surroundings.
        for (std::size_t j = 0; j < a->size(); ++j) Trace::Msg("{0} : {1} vs. {2}", j, (*a)[j], (*b)[j]);
        return false;
    }
    return true;
}

bool Container_SaveData::Compare(const std::optional<std::deque<float>>& a, const std::optional<std::deque<float>>& b) {
    if (!BothNoneOrBothSome(a, b)) return false;
    if (!a) return true;
    // With equal sizes, [0.1,0.5] and [0.5,0.1] count as the same pool. The values themselves are
    // compared exactly, with no tolerance.
    if (a->size() != b->size()) return false;
    // The machine draws from the pool as a bag, so only membership matters.
    return std::all_of(a->begin(), a->end(), [&](float v) { return std::find(b->begin(), b->end(), v) != b->end(); });
}

bool Container_SaveData::Compare(const Container_SaveData& a, const Container_SaveData& b) {
    Trace::Msg("**** Compare Container_SaveData started!!!!****");
    // Returns false so that a caller can log and leave in one statement. The generic parameters
    // take both raw values and text already rendered.
    auto wrong = [](std::string_view field, const auto& x, const auto& y) {
        EngineLog::Warning("{} wrong : {}, {}", field, x, y);
        return false;
    };
// The field name is used both as a member and, through #f, as the label in the warning. The
// field's type must support != and be printable by the log.
#define EW_CMP_PLAIN(f) \
    if (a.f != b.f) return wrong(#f, a.f, b.f)
// Text is built only after a difference is found, so equal collections cost no formatting. A new
// collection type needs both a Compare and a Text overload.
#define EW_CMP_COLL(f) \
    if (!Compare(a.f, b.f)) return wrong(#f, Text(a.f), Text(b.f))

    if (a.versionNumber != b.versionNumber) {
        EngineLog::Warning("version number wrong : {}, {}", a.versionNumber, b.versionNumber);
        return false;
    }
    EW_CMP_PLAIN(isTermAgreed);
    EW_CMP_PLAIN(numCoin);
    EW_CMP_PLAIN(numJewel);
    EW_CMP_PLAIN(numBattleCoin);
    EW_CMP_PLAIN(savedGameMode);
    EW_CMP_PLAIN(savedDungeonName);
    EW_CMP_COLL(savedHelperCollectable);
    EW_CMP_PLAIN(curWaveCount);
    EW_CMP_PLAIN(killCount);
    EW_CMP_PLAIN(bossTrial);
    // The clock keeps ticking between the save and its read-back, so whole seconds are what count.
    if (std::trunc(a.timeLeft_Boss) != std::trunc(b.timeLeft_Boss)) return wrong("timeLeft_Boss", a.timeLeft_Boss, b.timeLeft_Boss);
    // Unlike the clock above, the boss's health must match exactly.
    EW_CMP_PLAIN(healthLeft_Boss);
    EW_CMP_PLAIN(skinName_Boss);
    EW_CMP_COLL(items);
    EW_CMP_COLL(skinsThatIHave);
    EW_CMP_COLL(petsThatIHave);
    EW_CMP_PLAIN(curSkin);
    EW_CMP_PLAIN(curPetSkin);
    EW_CMP_COLL(skills);
    EW_CMP_COLL(dropResultUnrewarded);
    EW_CMP_COLL(completedTutList);
    EW_CMP_COLL(dungeonStoryInfo);
    EW_CMP_COLL(dyingStoryInfos);
    EW_CMP_PLAIN(hasMetSkeletonDragonBefore);
    EW_CMP_PLAIN(hasKilledSkeletonDragonBefore);
    EW_CMP_PLAIN(hasHitDarkLadyBefore);
    EW_CMP_COLL(achvmntList);
    EW_CMP_PLAIN(accumlatedClickCount);
    EW_CMP_PLAIN(accumCnt_ItemCheap);
    EW_CMP_PLAIN(accumCnt_ItemExpn);
    // The dungeon visit logs come just before this field in the record but are skipped, as they
    // are never written to a save and so could not survive a read-back.
    EW_CMP_COLL(usedCouponNumbers);
    EW_CMP_PLAIN(isFBLiked);
    EW_CMP_PLAIN(isFBShared);
    EW_CMP_PLAIN(isRateUsClicked);
    EW_CMP_PLAIN(isSheHackedBefore);
    EW_CMP_PLAIN(isDeviceRooted);
    EW_CMP_COLL(unluckyPlayerRecord);
    EW_CMP_PLAIN(pvp_winningStreak);
    EW_CMP_PLAIN(pvp_losingStreak);
    EW_CMP_PLAIN(pvp_numBattle);
    EW_CMP_PLAIN(pvp_lastOpponentRank);
    // Resolves to the deque overload, so a pool read back in another order still passes.
    EW_CMP_COLL(diceResultPool_soulpieceMC);
#undef EW_CMP_PLAIN
#undef EW_CMP_COLL

    Trace::Msg("**** Success!!! Compare Container_SaveData!!!!****");
    return true;
}

}  // namespace ew
