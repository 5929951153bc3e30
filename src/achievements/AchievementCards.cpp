/*
 * Turns the text of the card asset into AchievementCards, or refuses all of it at the first
 * problem. Read takes each entry through Card, which hands the level rule to Rule and the lists of
 * words to Texts, and then checks what only the whole list can show: ids and platform names used
 * twice. KindFollows and MaxAchvmntLvl supply the checks that tie a card's fields to one another.
 * The result lives in one object per game, which Shipped and ShippedLoadError both look into.
 */
#include "achievements/AchievementCards.h"

// assets/achievements/cards.json, one object:
//
//   "about": free text for the authors.
//   "cards": the cards in menu order, each
//     {"id": >0, unique, the card's key in saves,
//      "kind": Base | Cumulative | DungeonClear | CataComplete,
//      "state": the ObservableState name the card follows (the kind decides which are allowed),
//      "rule": {"type": "Fixed", "init": n, "maxLevel": n, "perLevel": n}
//            | {"type": "Variable", "init": n, "thresholds": [ascending]}
//            | {"type": "Cata", "init": n}   (CataComplete cards, and only they),
//      "titles": one per star count from none (at least one),
//      "goal", "unit": the goal's words, "reward": jewels per claimed level,
//      "levelsPerStar": claimed levels per star,
//      "unlocks": the platform achievements ("achievement_01" .. "achievement_56"),
//                 one per star in order, each named by one card only}.
//
// Unknown keys are refused, so a misspelt field is not silently dropped.

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

#include "data/AssetReader.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

bool KindFollows(AchievementKind kind, ObservableState state) {
    using S = ObservableState;
    // These lists match the monitors that each kind's RegisterInObserverMonitor can register with;
    // a state allowed here but unknown there gives a card that hears of nothing but saves.
    // NumBecomeBerserker stands under two kinds: a Base card takes the number sent as its new
    // quantity, a Cumulative card adds it up.
    switch (kind) {
        case AchievementKind::Base:
            return state == S::GrowBodyLevelUp || state == S::NumBecomeBerserker || state == S::BerserkerDurLevelUp ||
                   state == S::PlayerAtkSpdLvlUp;
        case AchievementKind::Cumulative:
            return state == S::NumSlimeKill || state == S::NumSkeletonKill || state == S::NumBecomeBerserker ||
                   state == S::AnyItemUse || state == S::DungeonEntered;
        case AchievementKind::DungeonClear: return state == S::DungeonCleared;
        case AchievementKind::CataComplete: return state == S::NumSoulPieceChange;
    }
    return false;
}

// A Variable rule has one level per threshold, so three thresholds give 3. The 4 for Cata goes
// with the four grade names CataComplete_Achv shows as goals, and the two have to change together.
int MaxAchvmntLvl(const AchievementRuleDef& r) {
    switch (r.type) {
        case AchievementRuleDef::Type::Fixed: return r.maxAchvmntLvl;
        case AchievementRuleDef::Type::Variable: return static_cast<int>(r.thresholds.size());
        case AchievementRuleDef::Type::Cata: return 4;
    }
    return 0;
}

namespace {
constexpr int kNumPlatformAchievements = 56;
constexpr int kMaxQty = 1'000'000'000;

// The kinds as the file names them.
constexpr std::pair<const char*, AchievementKind> kKinds[] = {{"Base", AchievementKind::Base},
                                                               {"Cumulative", AchievementKind::Cumulative},
                                                               {"DungeonClear", AchievementKind::DungeonClear},
                                                               {"CataComplete", AchievementKind::CataComplete}};

bool KindFromName(const std::string& name, AchievementKind& out) {
    for (auto& [n, k] : kKinds)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

const char* KindName(AchievementKind kind) {
    for (auto& [n, k] : kKinds)
        if (k == kind) return n;
    return "?";
}

bool StateFromName(const std::string& name, ObservableState& out) {
    // Tries each value from 0 to AdditionalHpLvlUp against ToString. A state placed after
    // AdditionalHpLvlUp is not found unless this bound moves with it.
    for (int v = 0; v <= static_cast<int>(ObservableState::AdditionalHpLvlUp); ++v)
        if (ToString(static_cast<ObservableState>(v)) == name) {
            out = static_cast<ObservableState>(v);
            return true;
        }
    return false;
}

bool IsPlatformName(const std::string& name) {
    // The prefix has 12 characters and two digits follow, hence 14; testing the size first keeps
    // name[12] and name[13] in range. 'achievement_07' gives 0 * 10 + 7 = 7 and passes, while
    // 'achievement_7' is too short and 'achievement_57' is out of range.
    if (name.size() != 14 || !name.starts_with("achievement_")) return false;
    const char a = name[12], b = name[13];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    const int n = (a - '0') * 10 + (b - '0');
    return n >= 1 && n <= kNumPlatformAchievements;
}

// Refuses control characters such as line breaks and tabs. Where char is signed, the UTF-8 bytes
// of Korean text are negative and would count as below 0x20 without the cast. An empty string
// passes, so Texts tests for that itself.
bool OneLine(const std::string& s) {
    return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}
}  // namespace

// Each step reports through Fail and returns false, and Read then drops everything, so a
// half-filled card never gets out.
class AchievementCardReader : public AssetReader {
public:
    explicit AchievementCardReader(std::string* error) : AssetReader(error) { SetFile(AchievementCards::kAsset); }

    std::optional<AchievementCards> Read(std::string_view text) {
        json root;
        if (!ParseObject(std::string(text), root) || !OnlyKeys(root, "", {"about", "cards"})) return std::nullopt;
        const json* cards = Field(root, "", "cards");
        if (!cards) return std::nullopt;
        if (!cards->is_array() || cards->empty()) {
            Fail("cards", "must be a list of at least one card");
            return std::nullopt;
        }
        AchievementCards out;
        std::set<int> ids;
        std::set<std::string> unlocks;
        for (std::size_t i = 0; i < cards->size(); ++i) {
            // Until the id is read, a message can only name the card by its place, counted from 0.
            // Card then widens the label to the form '3 (id 12)'.
            _index = std::to_string(i);
            SetRecord(_index);
            AchievementCardDef card;
            if (!Card((*cards)[i], card)) return std::nullopt;
            SetRecord(fmt::format("{} (id {})", i, card.id));
            // insert gives false in .second when the value is already there. Ids must differ
            // because a saved entry finds its card by id alone.
            if (!ids.insert(card.id).second) {
                Fail("id", "is used by an earlier card");
                return std::nullopt;
            }
            // The set spans the whole list, so a name repeated within one card is refused as well.
            for (const auto& name : card.unlocks)
                if (!unlocks.insert(name).second) {
                    Fail("unlocks", fmt::format("'{}' is unlocked by an earlier card or star", name));
                    return std::nullopt;
                }
            out.cards.push_back(std::move(card));
        }
        return out;
    }

private:
    bool Card(const json& c, AchievementCardDef& out) {
        if (!c.is_object()) return Fail("", "must be an object");
        // The id is read before the key check, so that a message about an unknown key can already
        // name it.
        if (!Num(c, "", "id", out.id, 1, kMaxQty)) return false;
        SetRecord(fmt::format("{} (id {})", RecordIndex(), out.id));
        if (!OnlyKeys(c, "", {"id", "kind", "state", "rule", "titles", "goal", "unit", "reward", "levelsPerStar", "unlocks"}))
            return false;
        std::string name;
        if (!Str(c, "", "kind", name)) return false;
        if (!KindFromName(name, out.kind)) return Fail("kind", fmt::format("'{}' is not a card kind", name));
        if (!Str(c, "", "state", name)) return false;
        if (!StateFromName(name, out.state)) return Fail("state", fmt::format("'{}' is not an event", name));
        if (!KindFollows(out.kind, out.state))
            return Fail("state", fmt::format("a {} card cannot follow {}", KindName(out.kind), name));
        if (!Rule(c, out)) return false;
        if (!Texts(c, "titles", out.titles, 1)) return false;
        if (!Str(c, "", "goal", out.goal) || !Str(c, "", "unit", out.goalUnit)) return false;
        if (!OneLine(out.goal)) return Fail("goal", "must be one line");
        if (!OneLine(out.goalUnit)) return Fail("unit", "must be one line");
        if (!Num(c, "", "reward", out.rewardPerLvl, 0, 100000)) return false;
        if (!Num(c, "", "levelsPerStar", out.lvlsPerStar, 1, kMaxQty)) return false;
        if (!Texts(c, "unlocks", out.unlocks, 0)) return false;
        for (const auto& u : out.unlocks)
            if (!IsPlatformName(u)) return Fail("unlocks", fmt::format("'{}' is not one of achievement_01 .. achievement_56", u));
        const int maxLvl = MaxAchvmntLvl(out.rule);
        // Whole stars only: 10 levels at 3 per star make 3 stars, and the tenth level leads to
        // none. Fewer unlocks than stars are accepted. lvlsPerStar is at least 1 by now, so the
        // division cannot be by zero.
        const int stars = maxLvl / out.lvlsPerStar;
        if (static_cast<int>(out.unlocks.size()) > stars)
            return Fail("unlocks", fmt::format("names {} achievements but the card has {} stars", out.unlocks.size(), stars));
        return true;
    }

    // Needs out.kind to be set already, for the last check. Each type allows its own keys, so
    // thresholds under a Fixed rule are refused rather than ignored.
    bool Rule(const json& c, AchievementCardDef& out) {
        const json* r = Field(c, "", "rule");
        if (!r) return false;
        if (!r->is_object()) return Fail("rule", "must be an object");
        std::string type;
        if (!Str(*r, "rule.", "type", type)) return false;
        AchievementRuleDef& rule = out.rule;
        // A card the saved record does not know yet starts at 0 whatever its
        // rule says; a start above 0 would turn that 0 into another quantity
        // at the next load, and the saved list would not read back as written.
        if (!Num(*r, "rule.", "init", rule.initElementQty, 0, kMaxQty)) return false;
        if (rule.initElementQty != 0) return Fail("rule.init", "must be 0 (a card new to a saved game starts at 0)");
        if (type == "Fixed") {
            rule.type = AchievementRuleDef::Type::Fixed;
            if (!OnlyKeys(*r, "rule.", {"type", "init", "maxLevel", "perLevel"})) return false;
            if (!Num(*r, "rule.", "maxLevel", rule.maxAchvmntLvl, 1, 10000)) return false;
            // The two limits work together: at most 10,000 levels of at most 1,000,000,000 /
            // 10,000 = 100,000 each, so the top level's quantity stays within kMaxQty and fits a
            // 32-bit int.
            if (!Num(*r, "rule.", "perLevel", rule.elementQtyPerAchvmntLvl, 1, kMaxQty / 10000)) return false;
        } else if (type == "Variable") {
            rule.type = AchievementRuleDef::Type::Variable;
            if (!OnlyKeys(*r, "rule.", {"type", "init", "thresholds"})) return false;
            const json* t = Field(*r, "rule.", "thresholds");
            if (!t) return false;
            if (!t->is_array() || t->empty()) return Fail("rule.thresholds", "must be a list of at least one number");
            for (const json& v : *t) {
                // The type test comes first, as get would cut 1.5 down to 1 and throw on a text.
                // The range is tested as long long so that 3,000,000,000 is refused before the
                // narrowing to int below.
                if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > kMaxQty)
                    return Fail("rule.thresholds", fmt::format("must be whole numbers from 1 to {}", kMaxQty));
                const int n = v.get<int>();
                if (!rule.thresholds.empty() && n <= rule.thresholds.back())
                    return Fail("rule.thresholds", "must rise from each to the next");
                rule.thresholds.push_back(n);
            }
        } else if (type == "Cata") {
            rule.type = AchievementRuleDef::Type::Cata;
            if (!OnlyKeys(*r, "rule.", {"type", "init"})) return false;
        } else {
            return Fail("rule.type", fmt::format("'{}' is not Fixed, Variable or Cata", type));
        }
        // Compares two yes-or-no answers, so it catches a Cata rule on another kind as well as a
        // CataComplete card with a Fixed or Variable rule.
        if ((rule.type == AchievementRuleDef::Type::Cata) != (out.kind == AchievementKind::CataComplete))
            return Fail("rule.type", "the Cata rule is for CataComplete cards, and they take no other");
        return true;
    }

    // Appends the list under key to out. atLeast is 1 for titles, as a card without stars still
    // shows one, and 0 for unlocks, which may be an empty list.
    bool Texts(const json& c, const char* key, std::vector<std::string>& out, std::size_t atLeast) {
        const json* v = Field(c, "", key);
        if (!v) return false;
        if (!v->is_array() || v->size() < atLeast)
            return Fail(key, atLeast ? fmt::format("must be a list of at least {} text", atLeast) : "must be a list");
        for (const json& s : *v) {
            if (!s.is_string()) return Fail(key, "must hold texts only");
            out.push_back(s.get<std::string>());
            if (out.back().empty() || !OneLine(out.back())) return Fail(key, "must hold non-empty one-line texts");
        }
        return true;
    }

    std::string RecordIndex() const { return _index; }

    std::string _index;
};

std::optional<AchievementCards> AchievementCards::Parse(std::string_view json, std::string* error) {
    return AchievementCardReader(error).Read(json);
}

// The pointer leads into the cards vector, so it holds only while that vector is unchanged; an
// unknown id gives null.
const AchievementCardDef* AchievementCards::Card(int id) const {
    for (const auto& c : cards)
        if (c.id == id) return &c;
    return nullptr;
}

namespace {
struct ShippedAchievementCards {
    ShippedAchievementCards() {
        // A missing file and a refused one end alike: cards stays empty, error holds the reason
        // and one line is logged.
        auto text = FindAsset(AchievementCards::kAsset);
        std::optional<AchievementCards> read;
        if (!text) error = fmt::format("assets/{}: file is missing", AchievementCards::kAsset);
        else read = AchievementCards::Parse(*text, &error);
        if (read) cards = std::move(*read);
        else EngineLog::Error("achievement cards refused, the achievement menu is empty: {}", error);
    }
    AchievementCards cards;
    std::string error;
};
}  // namespace

// Both go through the same singleton, so whichever is called first reads the file and the other
// finds the result ready.
const AchievementCards& AchievementCards::Shipped(Game& game) { return game.Singleton<ShippedAchievementCards>().cards; }
const std::string& AchievementCards::ShippedLoadError(Game& game) { return game.Singleton<ShippedAchievementCards>().error; }

}  // namespace ew
