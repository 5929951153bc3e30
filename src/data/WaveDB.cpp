/*
 * Works out which monster or boss stands on a wave, with its health and coins, for the endless
 * field and for the story dungeons. The field values are computed once from fixed rows and growth
 * rules, then stored rounded, one pool per wave. The dungeon values are read from a JSON text
 * straight into one vector per dungeon, and a failed read empties them all again. The getters then
 * clamp or wrap the wave number and answer with a fallback where a dungeon has no waves. Unit
 * records are looked up on demand in a unit table and remembered in the pool.
 */
#include "data/WaveDB.h"

#include "data/AssetReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "data/AssetReader.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {
namespace {

// The knot tables below write up to wave 5500, so the field length must not be smaller. The hard
// coin knots start on 501, so a normal run ending before 500 would leave waves worth 0 coins.
constexpr int kFieldLength = FieldWavePoolWrapper::FIELD_WAVE_LENGTH;
constexpr int kNormalRunEnd = WaveDB::MAX_WAVECOUNT_NORMAL_FIELD;

// Every table value is positive, so half-up and half-away-from-zero agree.
std::int64_t Round(double v) { return std::llround(v); }

// The three field tables are indexed by wave: element 0 is unused, so the
// rules below read in wave numbers.
using WaveTable = std::vector<double>;

// A wave whose value is fixed. Arrays of knots must be sorted by rising wave, since the gap
// between neighbours is used as a divisor, and the values must be above 0 because their ratio is
// taken.
struct Knot {
    int wave;
    double value;
};

// Geometric growth between two knots: every wave in between adds the same
// percentage, and each knot keeps its exact value. The running value is never
// restarted from a rounded one, so rounding does not compound.
void Interpolate(WaveTable& t, const Knot& from, const Knot& to) {
    double acc = from.value;
    t[static_cast<std::size_t>(from.wave)] = from.value;
    // The n-th root of the whole growth over n waves. From 2000 to 2375 the coins grow about 2.113
    // times in 375 waves, which gives a ratio of about 1.002 per wave.
    const double ratio = std::pow(to.value / from.value, 1.0 / (to.wave - from.wave));
    // For neighbouring waves such as 2375 and 2376 the loop does not run, so the drop between them
    // stays a single step.
    for (int w = from.wave + 1; w < to.wave; ++w) {
        acc *= ratio;
        t[static_cast<std::size_t>(w)] = acc;
    }
    t[static_cast<std::size_t>(to.wave)] = to.value;
}

// ---- coins of one kill ------------------------------------------------------
//
// Normal run: the first nine waves are authored, then the value grows by the
// authored factor of each stretch. Those factors alone land on every telling
// row of the normal run (8800 on 50, 14083735 on 500, …), so no row is pinned.
//
// Hard run: the anchors every 625 waves and the telling rows (wave 2375
// included) are knots, and between two knots the coins grow geometrically. A
// stretch without a telling row therefore climbs straight towards the next
// anchor (at most 0.25 % a wave); 2375 -> 2376 falls back to the anchor and
// 3000 -> 3001 jumps up to it, as authored.

double CoinFactor(int wave) {
    struct Stretch {
        int lastWave;
        double factor;
    };
    // Sorted by last wave, which belongs to its stretch, and the first match wins: wave 14 still
    // grows by 1.3, wave 15 by 1.2. Putting a later stretch first would hide the ones after it.
    static constexpr Stretch kStretches[] = {{14, 1.3},    {20, 1.2},   {22, 1.15},  {40, 1.1},
                                             {50, 1.08},   {60, 1.05},  {90, 1.03},  {150, 1.02},
                                             {450, 1.015}, {470, 1.01}, {500, 1.005}};
    for (const Stretch& s : kStretches)
        if (wave <= s.lastWave) return s.factor;
    return 1.005;
}

constexpr Knot kHardCoinKnots[] = {
    {501, 15000000.0},     {1000, 33197097.0},    {1126, 45000000.0},    {1751, 200000000.0},  {2000, 327695222.0},
    {2375, 692435576.0},   {2376, 650000000.0},   {3000, 2250415622.0},  {3001, 2500000000.0}, {3626, 6000000000.0},
    {4251, 13500000000.0}, {5000, 33060753050.0}, {5500, 60186535612.0},
};

// Returns unrounded coins by wave number. Wave 9 has 50, so wave 10 gets 65, wave 11 gets 84.5 and
// wave 12 gets 109.85, which is later stored as 110. Growing from a rounded 85 would have given
// 111.
WaveTable BuildCoins() {
    WaveTable coins(kFieldLength + 1, 0.0);
    static constexpr double kFirst[] = {1, 3, 5, 8, 14, 20, 28, 38, 50};
    int w = 1;
    for (double c : kFirst) coins[static_cast<std::size_t>(w++)] = c;
    double acc = kFirst[std::size(kFirst) - 1];
    for (; w <= kNormalRunEnd; ++w) {
        acc *= CoinFactor(w);
        coins[static_cast<std::size_t>(w)] = acc;
    }
    // Each inner knot ends one stretch and starts the next, so it is written twice with the same
    // value.
    for (std::size_t k = 0; k + 1 < std::size(kHardCoinKnots); ++k)
        Interpolate(coins, kHardCoinKnots[k], kHardCoinKnots[k + 1]);
    return coins;
}

// ---- health of a normal monster ---------------------------------------------
//
// The curve is 431.36 × wave² × m(wave). The telling rows fix m on their waves
// (1 up to wave 10, 1.1 from 11 to 20, 1.25 on 50, … 7 on 500, 10 on 501);
// between two rows m changes by the same factor every wave, so the curve runs
// smoothly through every row. Health is kept unrounded until it is stored:
// the boss of a wave has the rounded product of that unrounded health and the
// wave's multiplier, which is what the telling boss rows are (2157 = 431.36 × 5).
//
// The breather: every wave whose number ends in 4 or 9 has 90 % of the health
// of the wave before it, so one wave in five is weaker than its predecessor and
// the wave after it is stronger again. No telling row falls on such a wave.

constexpr double kHPBase = 431.36;

// These are health values, not multipliers; BuildNormalHP divides the base and the squared wave
// back out. For wave 50, 1348000 / (431.36 × 2500) gives 1.25. The rows must stay sorted by wave.
constexpr Knot kNormalHPRows[] = {
    {1, 431.36},
    {2, 1725.44},
    {3, 2696.0},
    {5, 10784.0},
    {10, 43136.0},
    {11, 57414.016},
    {20, 189798.4},
    {50, 1348000.0},
    {100, 6039040.0},
    {200, 56076800.0},
    {300, 213523200.0},
    {500, 754880000.0},
    {501, 1082717913.6},
    {1000, 8183980000.0},
    {2000, 73203862347.92},
    {3000, 274743182280.44},
    {5000, 1847049150789.78},
    {5500, 2754922868350.78},
};

constexpr bool IsBreatherWave(int wave) { return wave % 5 == 4; }

// Evaluated while compiling, so adding a row on a wave such as 54 stops the build instead of
// silently losing its value.
constexpr bool NoTellingRowIsABreather() {
    for (const Knot& k : kNormalHPRows)
        if (IsBreatherWave(k.wave)) return false;
    return true;
}
static_assert(NoTellingRowIsABreather(), "a telling row would be overwritten by the breather rule");

WaveTable BuildNormalHP() {
    WaveTable hp(kFieldLength + 1, 0.0);
    auto m = [](const Knot& k) { return k.value / (kHPBase * k.wave * k.wave); };
    for (std::size_t k = 0; k + 1 < std::size(kNormalHPRows); ++k) {
        const Knot& a = kNormalHPRows[k];
        const Knot& b = kNormalHPRows[k + 1];
        const double ma = m(a), mb = m(b);
        hp[static_cast<std::size_t>(a.wave)] = a.value;
        for (int w = a.wave + 1; w < b.wave; ++w) {
            // The share of the way from row a to row b. Wave 35 lies halfway between 20 and 50, so
            // its m is the geometric mean of 1.1 and 1.25, about 1.173, and its health is about
            // 619600.
            const double t = static_cast<double>(w - a.wave) / (b.wave - a.wave);
            hp[static_cast<std::size_t>(w)] = kHPBase * w * w * ma * std::pow(mb / ma, t);
        }
        hp[static_cast<std::size_t>(b.wave)] = b.value;
    }
    // Has to run after the whole curve is filled, because it replaces values the curve has set.
    // The wave before a breather is never one itself, so the 90 % does not compound: wave 4 gets
    // 0.9 × 2696 = 2426.4.
    for (int w = 1; w <= kFieldLength; ++w)
        if (IsBreatherWave(w)) hp[static_cast<std::size_t>(w)] = 0.9 * hp[static_cast<std::size_t>(w - 1)];
    return hp;
}

// ---- unit lookups -----------------------------------------------------------

const UnitDB* RunningUnitTable() {
    // Tests for a running game before asking for the locator. Callers must accept null, which here
    // means that no table can be reached, not that the unit is unknown.
    if (!Game::CurrentOrNull()) return nullptr;
    const DBLocator* locator = DBLocator::Instance();
    return locator ? locator->UnitTable() : nullptr;
}

// Returns the first match as a pointer into the vector, so it is valid only while that vector is
// left unchanged.
const UnitInfo* FindIn(const std::vector<UnitInfo>& infos, CharSkinName skin) {
    for (const UnitInfo& u : infos)
        if (u.TheSkinName() == skin) return &u;
    return nullptr;
}

constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// ---- FieldWavePool ----------------------------------------------------------

const UnitInfo* FieldWavePool::TheUnitInfoToRefer() const {
    const UnitDB* db = RunningUnitTable();
    return db ? TheUnitInfoToRefer(*db) : nullptr;
}

const UnitInfo* FieldWavePool::TheUnitInfoToRefer(const UnitDB& db) const {
    // The cached record belongs to one table, recognised by its address, so asking with another
    // table looks it up again. A lookup that found nothing is not kept as an answer and is
    // repeated on the next call. The cached pointer must not be used after its table is gone.
    if (_resolvedFrom != &db || !_theUnitInfoToRefer) {
        _theUnitInfoToRefer = db.GetEnemyDBSlot(theSkinName);
        _resolvedFrom = &db;
    }
    return _theUnitInfoToRefer;
}

std::string FieldWavePool::ToString() const {
    return fmt::format("mobName : {0} / coinDrop : {1} / hpNormal : {2} / hpBossNormal : {3} / hpBossCollectable : {4}",
                       ew::ToString(theSkinName), coinDrop, hpNormal, hpBossNormal, hpBossCollectable);
}

// ---- FieldWavePoolWrapper ---------------------------------------------------

const std::array<CharSkinName, FieldWavePoolWrapper::kSkinSequenceLength>& FieldWavePoolWrapper::SkinNameSequence() {
    using S = CharSkinName;
    static constexpr std::array<CharSkinName, kSkinSequenceLength> kSequence = {
        S::Slime,           S::Skeleton,    S::Goblin,         S::Skeleton_Warrior, S::Goblin_Warrior, S::Slime_Girl,
        S::Skeleton_Knight, S::Orc,         S::Elemental_Fire, S::Goblin_Mage,      S::Elemental_Ice,  S::Skeleton_Mage,
        S::Elemental_Light, S::Orc_Voodoo,  S::Slime_Poison,   S::Skeleton_King,    S::Slime_Ghost,    S::Lich,
        S::Elemental_Water, S::Orc_Warrior, S::Slime_King,     S::Lich_Lord,
    };
    return kSequence;
}

// Turns the tables, which are indexed by wave, into pools where index 0 is wave 1. Lookups into
// the pools therefore subtract 1.
FieldWavePoolWrapper::FieldWavePoolWrapper() {
    // The raw tables only live for the build; the pools keep what is needed.
    const WaveTable coins = BuildCoins();
    const WaveTable hp = BuildNormalHP();
    const auto& sequence = SkinNameSequence();
    fieldWavePools.reserve(kFieldLength);
    for (int w = 1; w <= kFieldLength; ++w) {
        // Kept unrounded for the boss product. Wave 4 has 2426.4, so its boss gets 12132, while
        // five times the stored 2426 would be 12130.
        const double normal = hp[static_cast<std::size_t>(w)];
        // The monsters follow the sequence by wave and start over after its last name, so wave 1
        // is Slime and the order does not depend on health or coins.
        fieldWavePools.emplace_back(sequence[static_cast<std::size_t>(w - 1) % sequence.size()],
                                    Round(coins[static_cast<std::size_t>(w)]), Round(normal),
                                    Round(normal * WaveDB::BossHPMultiplier(w)));
    }
}

// ---- DungeonWavePool --------------------------------------------------------

const UnitInfo* DungeonWavePool::TheUnitInfoToRefer() const {
    const UnitDB* db = RunningUnitTable();
    return db ? TheUnitInfoToRefer(*db) : nullptr;
}

const UnitInfo* DungeonWavePool::TheUnitInfoToRefer(const UnitDB& db) const {
    if (_resolvedFrom != &db || !_theUnitInfoToRefer) {
        // The Dark Lady is a single record outside the dragon list, so she is taken directly;
        // other bosses are searched among the dragons.
        _theUnitInfoToRefer = theSkinName == CharSkinName::DarkLady ? &db.DarkLady() : db.GetDragonDBSlot(theSkinName);
        _resolvedFrom = &db;
    }
    return _theUnitInfoToRefer;
}

// ---- the dungeon file -------------------------------------------------------

// Reads the authored dungeon waves. Every check names the file, the record and
// the field; the first failure stops the read and leaves no dungeon filled.
class WaveDBReader : AssetReader {
public:
    static constexpr std::size_t kMaxWelcomeChars = 80;

    WaveDBReader(WaveDB& db, std::string* error) : AssetReader(error), _db(db) { SetFile(WaveDB::kDungeonAsset); }

    // Fills the database as it goes: first the arena wallpaper, then one dungeon after another,
    // and last a check that none is absent. A false return can leave earlier dungeons filled, so
    // the caller has to clear them, as ReadDungeons does.
    bool Read(std::string_view text) {
        json root;
        if (!ParseObject(std::string(text), root)) return false;
        if (!OnlyKeys(root, "", {"pvpWallpaper", "dungeons"})) return false;
        if (!Enum(root, "", "pvpWallpaper", _db._pvpWallPaper)) return false;
        auto it = root.find("dungeons");
        if (it == root.end()) return Fail("dungeons", "is missing");
        if (!it->is_array()) return Fail("dungeons", "must be a list");
        for (std::size_t i = 0; i < it->size(); ++i)
            if (!ReadDungeon((*it)[i], i)) return false;
        // The checks from here on concern the whole file, so the name of the last record must not
        // stay attached to their messages.
        _record.clear();
        // Story dungeons are the single-bit values from 1 << 1 to 1 << 29. The slot is used
        // without a null test, so each of these values needs a case in PoolSlot. A new dungeon
        // means changing that switch and the three loops with this range.
        for (int bit = 1; bit <= 29; ++bit) {
            const auto d = static_cast<DungeonName>(1 << bit);
            if (_db.PoolSlot(d)->empty()) return Fail("dungeons", fmt::format("{} is missing", ToString(d)));
        }
        return true;
    }

private:
    bool Positive(const json& obj, const std::string& prefix, const char* key, std::int64_t& out) {
        const json* v = Field(obj, prefix, key);
        if (!v) return false;
        if (!v->is_number()) return Fail(prefix + key, "must be a number");
        if (!v->is_number_integer()) return Fail(prefix + key, "must be a whole number");
        // Must come before the conversion to a signed number. Otherwise 9223372036854775808 would
        // turn negative and the message would show a number that is not in the file.
        if (v->is_number_unsigned() &&
            v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Fail(prefix + key, "is too large");
        out = v->get<std::int64_t>();
        if (out <= 0) return Fail(prefix + key, fmt::format("{} must be above 0", out));
        return true;
    }

    // Counts the bytes that do not continue a UTF-8 sequence, so the limit applies to characters,
    // not bytes: 80 Hangul syllables pass although they take 240 bytes.
    static std::size_t CodePoints(const std::string& s) {
        std::size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    }

    bool ReadDungeon(const json& rec, std::size_t index) {
        // Until the dungeon name has been read, messages can identify the record only by its
        // position; the name is added further down.
        _record = fmt::format("{}", index);
        if (!rec.is_object()) return Fail("dungeon", "the record must be an object");
        if (!OnlyKeys(rec, "", {"dungeon", "waves"})) return false;
        DungeonName dungeon{};
        if (!Enum(rec, "", "dungeon", dungeon)) return false;
        std::vector<DungeonWavePool>* slot = _db.PoolSlot(dungeon);
        if (!slot) return Fail("dungeon", fmt::format("{} is not a story dungeon", ToString(dungeon)));
        _record = fmt::format("{} ({})", index, ToString(dungeon));
        // A filled slot means an earlier record named this dungeon. This works because the slots
        // start empty and a record without waves is refused.
        if (!slot->empty()) return Fail("dungeon", "is listed twice");

        const json* waves = Field(rec, "", "waves");
        if (!waves) return false;
        if (!waves->is_array() || waves->empty()) return Fail("waves", "must be a list of at least one wave");
        // Waves are collected here and moved into the slot only when the last one has passed, so a
        // bad wave never leaves its own dungeon half filled.
        std::vector<DungeonWavePool> read;
        for (std::size_t i = 0; i < waves->size(); ++i) {
            const json& w = (*waves)[i];
            const std::string prefix = fmt::format("waves[{}].", i);
            if (!w.is_object()) return Fail(fmt::format("waves[{}]", i), "must be an object");
            if (!OnlyKeys(w, prefix, {"boss", "wallpaper", "hp", "coins", "welcome"})) return false;
            CharSkinName boss{};
            WallpaperType wallpaper{};
            std::int64_t hp = 0, coins = 0;
            std::string welcome;
            if (!Enum(w, prefix, "boss", boss) || !Enum(w, prefix, "wallpaper", wallpaper) ||
                !Positive(w, prefix, "hp", hp) || !Positive(w, prefix, "coins", coins) ||
                !Str(w, prefix, "welcome", welcome))
                return false;
            // Both are valid skin names, so the enum check lets them through. Whether any other
            // boss is really a dragon needs the unit table and is left to CheckBossesAgainst.
            if (boss == CharSkinName::Unknown || boss == CharSkinName::GoldPig)
                return Fail(prefix + "boss", fmt::format("{} cannot be a dungeon boss", ToString(boss)));
            if (welcome.empty()) return Fail(prefix + "welcome", "is empty");
            if (CodePoints(welcome) > kMaxWelcomeChars)
                return Fail(prefix + "welcome", fmt::format("is longer than {} characters", kMaxWelcomeChars));
            read.emplace_back(boss, wallpaper, hp, std::move(welcome), coins);
        }
        *slot = std::move(read);
        return true;
    }

    WaveDB& _db;
};

// ---- WaveDB -----------------------------------------------------------------

WaveDB::WaveDB() {
    // A missing or bad file does not stop construction. The reason is kept in the error text and
    // logged, and the dungeon getters answer with their fallbacks.
    const auto text = FindAsset(kDungeonAsset);
    if (!text) {
        _error = fmt::format("assets/{}: file is missing", kDungeonAsset);
        Trace::Warning("{}", _error);
        return;
    }
    ReadDungeons(*text);
    if (!_error.empty()) Trace::Warning("{}", _error);
}

WaveDB::WaveDB(std::string_view dungeonsJson) { ReadDungeons(dungeonsJson); }

// Returns null on failure and copies the reason if the caller passed a place for it. On success
// the caller's string is left untouched.
std::unique_ptr<WaveDB> WaveDB::LoadFromText(std::string_view dungeonsJson, std::string* error) {
    auto db = std::make_unique<WaveDB>(dungeonsJson);
    if (!db->Ready()) {
        if (error) *error = db->LoadError();
        return nullptr;
    }
    return db;
}

void WaveDB::ReadDungeons(std::string_view text) {
    WaveDBReader reader(*this, &_error);
    if (reader.Read(text)) return;
    // Ensures that a failed read always leaves a reason behind, even if the reader set none.
    if (_error.empty()) _error = fmt::format("assets/{}: could not be read", kDungeonAsset);
    // Nothing half-read stays: every dungeon answers with the fallbacks.
    for (int bit = 1; bit <= 29; ++bit) PoolSlot(static_cast<DungeonName>(1 << bit))->clear();
    // The reader sets the wallpaper before the dungeons, so a later failure could otherwise leave
    // the file's value in place.
    _pvpWallPaper = WallpaperType::Arena;
}

// Stops at the first boss that is neither the Dark Lady nor in the dragon list. Dungeons without
// waves are skipped, so a database whose read failed passes this check; load errors have to be
// tested separately.
bool WaveDB::CheckBossesAgainst(const UnitDB& units, std::string* error) const {
    for (int bit = 1; bit <= 29; ++bit) {
        const auto d = static_cast<DungeonName>(1 << bit);
        const auto* pools = GetDungeonWavePool(d);
        if (!pools) continue;
        for (std::size_t i = 0; i < pools->size(); ++i) {
            const CharSkinName skin = (*pools)[i].theSkinName;
            if (skin == CharSkinName::DarkLady || FindIn(units.DraInfos(), skin)) continue;
            if (error)
                *error =
                    fmt::format("assets/{}: record {}: field 'waves[{}].boss': {} is not a dragon of the unit table",
                                kDungeonAsset, ToString(d), i, ToString(skin));
            return false;
        }
    }
    return true;
}

// The one place that ties a dungeon to its vector. Field, Arena and Unknown have no case and give
// null, while a story dungeon gives its vector even when that is empty.
std::vector<DungeonWavePool>* WaveDB::PoolSlot(DungeonName dungeon) {
    using D = DungeonName;
    switch (dungeon) {
        case D::Dungeon_Ancient: return &_dungeonAncientWavePools;
        case D::Dungeon_Wyvern: return &_dungeonWyvernWavePools;
        case D::Dungeon_Fish: return &_dungeonFishWavePools;
        case D::Dungeon_Earth: return &_dungeonEarthWavePools;
        case D::Dungeon_Town: return &_dungeonTownWavePools;
        case D::Dungeon_Dark: return &_dungeonDarkPools;
        case D::Dungeon_Shrine: return &_dungeonShrinePools;
        case D::Dungeon_Var: return &_dungeonVarPools;
        case D::Dungeon_WW: return &_dungeonWWWAvePools;
        case D::Dungeon_Dream: return &_dungeonDreamWavePools;
        case D::Dungeon_Napol: return &_dungeonNapolPools;
        case D::Dungeon_Space: return &_dungeonSpacePools;
        case D::Dungeon_ShowMeTheDragon: return &_dungeonShowMeTheDragon;
        case D::Dungeon_DangerousLab: return &_dungeonDangerousLab;
        case D::Dungeon_EvilOmen: return &_dungeonEvilOmen;
        case D::Dungeon_SurpriseAttack: return &_dungeonSurpriseAttack;
        case D::Dungeon_SkyTemple: return &_dungeonSkyTemple;
        case D::Dungeon_Judgement: return &_dungeonJudgement;
        case D::Dungeon_OldHeroes: return &_dungeonOldHeroes;
        case D::Dungeon_Disaster: return &_dungeonDisaster;
        case D::Dungeon_AngelGarden: return &_dungeonAngelGarden;
        case D::Dungeon_GoldLand: return &_dungeonGoldLand;
        case D::Dungeon_Persona: return &_dungeonPersona;
        case D::Dungeon_Express: return &_dungeonExpress;
        case D::Dungeon_TheEndOfSea: return &_dungeonTheEndOfSea;
        case D::Dungeon_Jirit: return &_dungeonJirit;
        case D::Dungeon_BrokenSeal: return &_dungeonBrokenSeal;
        case D::Dungeon_FrozenLand: return &_dungeonFrozenLand;
        case D::Dungeon_Desert: return &_dungeonDesert;
        default: return nullptr;
    }
}

const std::vector<DungeonWavePool>* WaveDB::GetDungeonWavePool(DungeonName dungeon) const {
    // The cast lets const callers share the switch; nothing is changed through it. An empty vector
    // is turned into null, so callers need only one test for missing data.
    const auto* pools = const_cast<WaveDB*>(this)->PoolSlot(dungeon);
    return pools && !pools->empty() ? pools : nullptr;
}

const DungeonWavePool* WaveDB::DungeonEntry(DungeonName dungeon, int waveCount) const {
    const auto* pools = GetDungeonWavePool(dungeon);
    if (!pools) return nullptr;
    const int last = static_cast<int>(pools->size());
    // Wave numbers outside the dungeon go to its nearest end: with three waves, wave 0 gives the
    // first and wave 7 the third.
    return &(*pools)[static_cast<std::size_t>(Clamp(waveCount, 1, last) - 1)];
}

const FieldWavePool& WaveDB::FieldPoolOf(int waveCount) const {
    const int w = waveCount < 1 ? 1 : waveCount;
    // Wraps where the health and coin getters clamp. Past the last field wave the monsters start
    // over with Slime, while hard-mode health and coins stay at their final values.
    return TheFieldWavePools()[static_cast<std::size_t>((w - 1) % kFieldLength)];
}

CharSkinName WaveDB::GetFieldMonster(int waveCount) const { return FieldPoolOf(waveCount).theSkinName; }

int WaveDB::NumOfEnemyPerFieldWave(int waveCount) const {
    bool fastForward = false;
    // Without a running game, or without an answer from the context, the wave counts as normal
    // speed.
    if (Game* g = Game::CurrentOrNull()) fastForward = g->Singleton<WaveDBContext>().isFastForwardMode.Ask().value_or(false);
    return NumOfEnemyPerFieldWave(waveCount, fastForward);
}

int WaveDB::NumOfEnemyPerFieldWave(int waveCount, bool isFastForwardMode) {
    if (isFastForwardMode) return waveCount <= 3 ? 1 : 2;
    // Waves 1 to 5 bring 5 to 9 enemies and later ones 10. Wave 0 and negative waves also give 10,
    // since they fail the range test.
    return waveCount >= 1 && waveCount <= 5 ? waveCount + 4 : 10;
}

int WaveDB::BossHPMultiplier(int waveCount) {
    const int w = Clamp(waveCount, 1, kFieldLength);
    // The order of the tests matters. Wave 500 is also a multiple of 50 and would get 20 instead
    // of 15 if it were tested later. Wave 200 gets 13, wave 250 gets 20, wave 30 gets 10 and wave
    // 31 gets 5.
    if (w <= kNormalRunEnd) {
        if (w == kNormalRunEnd) return 15;
        if (w % 10 != 0) return 5;
        if (w % 50 == 0) return w <= 200 ? 13 : 20;
        return 10;
    }
    // Single waves come before the rule for multiples of 25, which would catch them too. Under
    // that rule wave 650 gets 25, but the multiples from 4375 to 4600 get 10, like ordinary hard
    // waves.
    if (w == 5500) return 50;
    if (w == 5000) return 45;
    if (w == 4250 || w == 525 || w == 550) return 30;
    if (w == 575 || w == 600) return 27;
    if (w % 25 == 0) return w >= 4375 && w <= 4600 ? 10 : 25;
    return 10;
}

std::int64_t WaveDB::GetFieldFullHP(int waveCount, UnitType unitType, bool isHardMode) const {
    // Each mode stays in its own part of the table. Wave 600 in normal mode is answered with wave
    // 500, health 754880000, and wave 20 in hard mode with wave 501, health 1082717914.
    const int w = isHardMode ? Clamp(waveCount, kNormalRunEnd + 1, kFieldLength) : Clamp(waveCount, 1, kNormalRunEnd);
    const FieldWavePool& pool = TheFieldWavePools()[static_cast<std::size_t>(w - 1)];
    switch (unitType) {
        case UnitType::Mob_Normal: return pool.hpNormal;
        case UnitType::Mob_Boss_Normal: return pool.hpBossNormal;
        case UnitType::Mob_Boss_Collectable: return pool.hpBossCollectable;
        default: return kUnknownUnitTypeHP;
    }
}

std::int64_t WaveDB::GetFieldCoinDropAmount(int waveCount, bool isHardMode) const {
    // Comes before the clamp, so wave 0 pays 1 coin in hard mode too instead of the 15000000 of
    // wave 501.
    if (waveCount <= 0) return 1;
    const int w = isHardMode ? Clamp(waveCount, kNormalRunEnd + 1, kFieldLength) : Clamp(waveCount, 1, kNormalRunEnd);
    return TheFieldWavePools()[static_cast<std::size_t>(w - 1)].coinDrop;
}

const UnitInfo* WaveDB::GetUnitInfo(DungeonName dungeon, int waveCount) const {
    if (dungeon == DungeonName::Arena) return nullptr;
    // Field waves wrap and dungeon waves clamp. Both paths use the running game's unit table, so
    // the result is null without a game even when the wave itself exists.
    if (dungeon == DungeonName::Field) return FieldPoolOf(waveCount).TheUnitInfoToRefer();
    const DungeonWavePool* entry = DungeonEntry(dungeon, waveCount);
    return entry ? entry->TheUnitInfoToRefer() : nullptr;
}

int WaveDB::GetLastWaveCountForDungeon(DungeonName dungeon) const {
    const auto* pools = GetDungeonWavePool(dungeon);
    return pools ? static_cast<int>(pools->size()) : kNoDungeonLastWave;
}

WallpaperType WaveDB::GetDungeonWallpaperName(DungeonName dungeon, int waveCount) const {
    const DungeonWavePool* entry = DungeonEntry(dungeon, waveCount);
    return entry ? entry->theWallpaperType : kNoDungeonWallpaper;
}

std::int64_t WaveDB::GetDungeonFullHP(int waveCount) const {
    DungeonName cur = DungeonName::Unknown;
    // With no game or no current dungeon this becomes Unknown, which has no waves, so the call
    // ends in the fallback health.
    if (Game* g = Game::CurrentOrNull()) cur = g->Singleton<WaveDBContext>().curDungeon.Ask().value_or(DungeonName::Unknown);
    return GetDungeonFullHP(cur, waveCount);
}

std::int64_t WaveDB::GetDungeonFullHP(DungeonName dungeon, int waveCount) const {
    const DungeonWavePool* entry = DungeonEntry(dungeon, waveCount);
    return entry ? entry->hpBossCollectable : kNoDungeonHP;
}

std::int64_t WaveDB::GetDungeonCoinDropAmount(DungeonName dungeon, int waveCount) const {
    const DungeonWavePool* entry = DungeonEntry(dungeon, waveCount);
    return entry ? entry->coinDrop : kNoDungeonCoins;
}

// Depends only on the dungeon name, not on the loaded file. The default also covers values that
// are not story dungeons, so Field and Arena give 10 here.
int WaveDB::GetDungeonEntryFee(DungeonName dungeon) {
    switch (dungeon) {
        case DungeonName::Dungeon_Ancient: return 0;
        case DungeonName::Dungeon_Wyvern: return 5;
        default: return 10;
    }
}

}  // namespace ew
