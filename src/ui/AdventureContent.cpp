/*
 * Reads the adventure menu's JSON into pages of buttons and cards for the places, and looks both
 * up by place. Parse hands the text to a Reader, which goes through the titles, the pages and the
 * cards in that order and stops at the first thing wrong, so the result is a complete content or
 * nothing. Shipped and ShippedLoadError draw on the same holder, whose constructor does the
 * loading, so the content and the error describe one and the same read.
 */
#include "ui/AdventureContent.h"

// assets/ui/adventure.json, one object:
//
//   "fieldFromDungeonTitle", "fieldFromArenaTitle": the field's card titles
//       when coming back from a story dungeon and from the arena.
//   "pages": three lists of buttons, {"destination": <DungeonName>, "rule": <rule>}.
//       Together they hold every story dungeon once and Arena once.
//   <rule>: {"kind": ..., ...} with the fields of its kind and no others:
//       "GrowBody"        "level" (1 and up), "text" optional (built from the level when left out)
//       "Cata"            "text", "count" (1 and up), "grade" (Normal, Rare, Variety or Legend)
//       "Dragon"          "text", "dragon" (the CharSkinName of a collectable dragon)
//       "DungeonCleared"  "text", "dungeon" (a story dungeon other than the button's own)
//       "Shrine"          "text"
//   "cards": {"place": <DungeonName>, "title": ..., "story": [1 to 3 lines], "desc": ...}
//       for every story dungeon and Arena once; the arena's card is a title
//       only (no story, no desc: those are composed at run time).
//
// Every text is one line without control characters: the cards lay out the
// teaser's lines themselves, so a stray line break would push the desc off
// the card. Unknown keys are refused, so a misspelt field is not silently
// dropped.

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>

#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {
namespace {

using json = nlohmann::json;

constexpr std::size_t kMaxStoryLines = 3;

// Returns an empty string for a good line, otherwise the reason: "ab", a tab and "c" give code 9
// at byte 2.
std::string CheckLine(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The unsigned type matters: where char is signed, the bytes of Hangul text would be
        // negative and pass for control characters below 0x20.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return fmt::format("a control character (code {}) at byte {}", static_cast<int>(c), i);
    }
    return {};
}

// The match is exact, including case, and `out` is left alone when the name is unknown.
bool ParseKind(const std::string& s, AdventureRule::Kind& out) {
    static const std::map<std::string, AdventureRule::Kind> kinds = {
        {"GrowBody", AdventureRule::Kind::GrowBody}, {"Cata", AdventureRule::Kind::Cata},
        {"Dragon", AdventureRule::Kind::Dragon},     {"DungeonCleared", AdventureRule::Kind::DungeonCleared},
        {"Shrine", AdventureRule::Kind::Shrine},
    };
    auto it = kinds.find(s);
    if (it == kinds.end()) return false;
    out = it->second;
    return true;
}

// Each reading method returns false once it has stored a reason, and its caller gives up at once.
// That lets the calls be chained with && and ||, and the reason stored is the one for the first
// failure.
class Reader {
public:
    // Both pointers are borrowed and may be null: without units the dragon rules are checked by
    // name only, without error the reason is dropped.
    Reader(const UnitDB* units, std::string* error) : _units(units), _error(error) {}

    std::optional<AdventureContent> Read(std::string_view text) {
        // With exceptions switched off by the last argument, a syntax error gives a discarded
        // value, which the next line tests.
        json root = json::parse(text, nullptr, false);
        if (root.is_discarded() || !root.is_object()) return Fail("", "not a JSON object (syntax error)");
        // Unknown keys are looked for before any field is read, so a misspelt "pagse" is named
        // itself instead of "pages" being reported as missing.
        if (!OnlyKeys(root, "", {"fieldFromDungeonTitle", "fieldFromArenaTitle", "pages", "cards"})) return std::nullopt;
        AdventureContent out;
        if (!ReadLine(root, "fieldFromDungeonTitle", "", true, out.fieldFromDungeonTitle) ||
            !ReadLine(root, "fieldFromArenaTitle", "", true, out.fieldFromArenaTitle) || !ReadPages(root, out) ||
            !ReadCards(root, out))
            return std::nullopt;
        return out;
    }

private:
    // The nullopt_t result can be returned directly from Read. A path is put between the file and
    // the reason, as in "pages[0][2].rule: is missing"; an empty path stands for the whole file.
    std::nullopt_t Fail(const std::string& path, const std::string& what) {
        if (_error) {
            const std::string file = fmt::format("assets/{}", AdventureContent::kAsset);
            *_error = path.empty() ? fmt::format("{}: {}", file, what) : fmt::format("{}: {}: {}", file, path, what);
        }
        return std::nullopt;
    }
    bool Bad(const std::string& path, const std::string& what) {
        Fail(path, what);
        return false;
    }

    // Joining "pages[1][0]" and "rule" gives "pages[1][0].rule"; at the root the key stands alone,
    // without a leading dot.
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    bool OnlyKeys(const json& obj, const std::string& path, std::initializer_list<std::string_view> known,
                  const std::string& whose = "") {
        // Stops at the first key outside the known list. A missing key is no concern here: the
        // method that reads the field reports it.
        for (auto& [key, value] : obj.items()) {
            (void)value;
            if (std::find(known.begin(), known.end(), key) == known.end())
                return Bad(Join(path, key), whose.empty() ? "unknown field" : "unknown field for " + whose);
        }
        return true;
    }

    // A one-line text under `key`; `required` refuses a missing or empty one.
    bool ReadLine(const json& obj, const std::string& key, const std::string& path, bool required, std::string& out) {
        const std::string where = Join(path, key);
        auto it = obj.find(key);
        // An optional text that is absent leaves `out` as it was, and a present but empty one is
        // accepted. The two therefore look the same to whoever uses the field.
        if (it == obj.end()) return required ? Bad(where, "is missing") : true;
        if (!it->is_string()) return Bad(where, "must be a text");
        out = it->get<std::string>();
        if (out.empty() && required) return Bad(where, "is empty");
        if (std::string why = CheckLine(out); !why.empty()) return Bad(where, why);
        return true;
    }

    bool ReadCount(const json& obj, const std::string& key, const std::string& path, int& out) {
        const std::string where = Join(path, key);
        auto it = obj.find(key);
        if (it == obj.end()) return Bad(where, "is missing");
        // A number written with a fraction is refused even when it is whole, such as 2.0.
        if (!it->is_number_integer()) return Bad(where, "must be a whole number");
        // The value is read in 64 bits and checked before it is narrowed, so 3000000000 is refused
        // and not wrapped into a negative int.
        const auto v = it->get<std::int64_t>();
        if (v < 1 || v > INT_MAX) return Bad(where, fmt::format("is {}, must be 1 or more", v));
        out = static_cast<int>(v);
        return true;
    }

    bool ReadPlace(const json& obj, const std::string& key, const std::string& path, DungeonName& out) {
        const std::string where = Join(path, key);
        auto it = obj.find(key);
        if (it == obj.end()) return Bad(where, "is missing");
        // The order of the tests matters: `out` holds a place only once FromString has accepted
        // the name. A valid place of another sort is refused too.
        if (!it->is_string() || !FromString(it->get<std::string>(), out) ||
            (!IsStoryDungeon(out) && out != DungeonName::Arena))
            return Bad(where, "must name a story dungeon or Arena");
        return true;
    }

    bool ReadPages(const json& root, AdventureContent& out) {
        auto it = root.find("pages");
        if (it == root.end()) return Bad("pages", "is missing");
        if (!it->is_array()) return Bad("pages", "must be a list of pages");
        if (it->size() != AdventureContent::kPages)
            return Bad("pages", fmt::format("has {} page(s), the menu has {}", it->size(), AdventureContent::kPages));
        std::map<DungeonName, std::string> seen;  // where each destination's button is
        for (std::size_t p = 0; p < it->size(); ++p) {
            const json& page = (*it)[p];
            const std::string pagePath = fmt::format("pages[{}]", p);
            if (!page.is_array()) return Bad(pagePath, "must be a list of buttons");
            if (page.empty()) return Bad(pagePath, "has no button");
            // The reference into out.pages stays good because no further page is added until this
            // one is finished.
            auto& buttons = out.pages.emplace_back();
            for (std::size_t b = 0; b < page.size(); ++b) {
                const json& rec = page[b];
                const std::string path = fmt::format("{}[{}]", pagePath, b);
                if (!rec.is_object()) return Bad(path, "must be an object");
                if (!OnlyKeys(rec, path, {"destination", "rule"})) return false;
                AdventureButton button;
                // The destination is read before the rule, because a DungeonCleared rule is
                // compared with it.
                if (!ReadPlace(rec, "destination", path, button.destination)) return false;
                // When the place is already there, emplace changes nothing and `at` points to the
                // earlier entry, so the message can tell where the first button is.
                auto [at, fresh] = seen.emplace(button.destination, path);
                if (!fresh)
                    return Bad(path + ".destination",
                               fmt::format("{} already has a button at {}", ToString(button.destination), at->second));
                if (!ReadRule(rec, path + ".rule", button)) return false;
                buttons.push_back(std::move(button));
            }
        }
        // Duplicates were refused above, so finding every place here means each has exactly one
        // button, whichever page it is on.
        for (DungeonName d : kStoryDungeons)
            if (!seen.count(d)) return Bad("pages", fmt::format("{} has no button", ToString(d)));
        if (!seen.count(DungeonName::Arena)) return Bad("pages", "Arena has no button");
        return true;
    }

    bool ReadRule(const json& button, const std::string& path, AdventureButton& out) {
        auto it = button.find("rule");
        if (it == button.end()) return Bad(path, "is missing");
        const json& rule = *it;
        if (!rule.is_object()) return Bad(path, "must be an object");
        auto kindIt = rule.find("kind");
        if (kindIt == rule.end()) return Bad(path + ".kind", "is missing");
        AdventureRule& r = out.rule;
        if (!kindIt->is_string() || !ParseKind(kindIt->get<std::string>(), r.kind))
            return Bad(path + ".kind", "must be GrowBody, Cata, Dragon, DungeonCleared or Shrine");
        // Completes the message about a stray field, as in "unknown field for a Cata rule".
        const std::string whose = "a " + kindIt->get<std::string>() + " rule";
        // Each kind fills only its own fields of the rule; the others keep their defaults and mean
        // nothing for that kind.
        switch (r.kind) {
        case AdventureRule::Kind::GrowBody:
            // The text is optional for this kind alone. It stays empty when left out, while the
            // level is always needed.
            return OnlyKeys(rule, path, {"kind", "level", "text"}, whose) && ReadCount(rule, "level", path, r.lvlRequired) &&
                   ReadLine(rule, "text", path, false, r.text);
        case AdventureRule::Kind::Cata: {
            if (!OnlyKeys(rule, path, {"kind", "text", "count", "grade"}, whose) || !ReadLine(rule, "text", path, true, r.text) ||
                !ReadCount(rule, "count", path, r.numSkinRequired))
                return false;
            auto g = rule.find("grade");
            if (g == rule.end()) return Bad(path + ".grade", "is missing");
            // FromString may accept grades outside the four allowed ones, so the range is tested
            // as well. The comparison relies on Normal to Legend standing together in the enum's
            // order.
            if (!g->is_string() || !FromString(g->get<std::string>(), r.skinGradeRequired) ||
                r.skinGradeRequired < CollectableSkinGrade::Normal || r.skinGradeRequired > CollectableSkinGrade::Legend)
                return Bad(path + ".grade", "must be Normal, Rare, Variety or Legend");
            return true;
        }
        case AdventureRule::Kind::Dragon: {
            if (!OnlyKeys(rule, path, {"kind", "text", "dragon"}, whose) || !ReadLine(rule, "text", path, true, r.text))
                return false;
            auto d = rule.find("dragon");
            if (d == rule.end()) return Bad(path + ".dragon", "is missing");
            // Unknown is refused on its own, since it can be spelt as a name but stands for no
            // dragon.
            if (!d->is_string() || !FromString(d->get<std::string>(), r.dragon) || r.dragon == CharSkinName::Unknown)
                return Bad(path + ".dragon", "must name a skin");
            // Without a unit table any known skin name passes, so the same file can be accepted
            // here and refused once the table is there.
            if (_units) {
                // Only a dragon the player can collect can ever open the button.
                const UnitInfo* info = _units->GetDragonDBSlot(r.dragon);
                if (!info || info->TheSkinGrade() < CollectableSkinGrade::Normal ||
                    info->TheSkinGrade() > CollectableSkinGrade::Legend)
                    return Bad(path + ".dragon",
                               fmt::format("{} is not a collectable dragon of the unit table", ToString(r.dragon)));
            }
            return true;
        }
        case AdventureRule::Kind::DungeonCleared: {
            if (!OnlyKeys(rule, path, {"kind", "text", "dungeon"}, whose) || !ReadLine(rule, "text", path, true, r.text))
                return false;
            auto d = rule.find("dungeon");
            if (d == rule.end()) return Bad(path + ".dungeon", "is missing");
            // Only the name is checked here. That the dungeon has a button of its own follows from
            // the check at the end of ReadPages.
            if (!d->is_string() || !FromString(d->get<std::string>(), r.dungeon) || !IsStoryDungeon(r.dungeon))
                return Bad(path + ".dungeon", "must name a story dungeon");
            // A button that waits for its own clearing would never open.
            if (r.dungeon == out.destination)
                return Bad(path + ".dungeon", fmt::format("{} cannot wait for itself", ToString(r.dungeon)));
            return true;
        }
        case AdventureRule::Kind::Shrine:
            return OnlyKeys(rule, path, {"kind", "text"}, whose) && ReadLine(rule, "text", path, true, r.text);
        }
        // Reached only by a kind that has no case above, so a kind added to ParseKind alone is
        // refused instead of passing unread.
        return Bad(path + ".kind", "unknown kind");
    }

    bool ReadCards(const json& root, AdventureContent& out) {
        auto it = root.find("cards");
        if (it == root.end()) return Bad("cards", "is missing");
        if (!it->is_array()) return Bad("cards", "must be a list of cards");
        // Works as in ReadPages: it maps each place to the path of its card, first to catch a
        // second card, then to find the places left without one.
        std::map<DungeonName, std::string> seen;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& rec = (*it)[i];
            const std::string path = fmt::format("cards[{}]", i);
            if (!rec.is_object()) return Bad(path, "must be an object");
            if (!OnlyKeys(rec, path, {"place", "title", "story", "desc"})) return false;
            AdventureCard card;
            if (!ReadPlace(rec, "place", path, card.place)) return false;
            auto [at, fresh] = seen.emplace(card.place, path);
            if (!fresh)
                return Bad(path + ".place", fmt::format("{} already has a card at {}", ToString(card.place), at->second));
            if (!ReadLine(rec, "title", path, true, card.title)) return false;
            if (card.place == DungeonName::Arena) {
                // The arena's desc is the top player's line, and it tells no story.
                if (rec.contains("story")) return Bad(path + ".story", "the arena's card has no teaser");
                if (rec.contains("desc")) return Bad(path + ".desc", "the arena's desc is composed at run time");
            } else if (!ReadLine(rec, "desc", path, true, card.desc) || !ReadStory(rec, path + ".story", card.story)) {
                return false;
            }
            out.cards.push_back(std::move(card));
        }
        // A place without a card refuses the whole content, so after a successful read Card finds
        // an entry for every story dungeon.
        for (DungeonName d : kStoryDungeons)
            if (!seen.count(d)) return Bad("cards", fmt::format("{} has no card", ToString(d)));
        if (!seen.count(DungeonName::Arena)) return Bad("cards", "Arena has no card");
        return true;
    }

    bool ReadStory(const json& card, const std::string& path, std::string& out) {
        auto it = card.find("story");
        if (it == card.end()) return Bad(path, "is missing");
        if (!it->is_array()) return Bad(path, "must be a list of lines");
        // A list of 1 to 3 lines passes; an empty one is refused like one of 4.
        if (it->empty() || it->size() > kMaxStoryLines)
            return Bad(path, fmt::format("has {} line(s), a card shows 1 to {}", it->size(), kMaxStoryLines));
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& line = (*it)[i];
            const std::string where = fmt::format("{}[{}]", path, i);
            if (!line.is_string()) return Bad(where, "must be a text");
            const std::string s = line.get<std::string>();
            if (s.empty()) return Bad(where, "is empty");
            // Each line is checked before it is joined, so the only line breaks in the result are
            // the ones added below.
            if (std::string why = CheckLine(s); !why.empty()) return Bad(where, why);
            // The break goes before every line but the first: "A" and "B" become "A", a break and
            // "B", with none at the end. Lines are appended, so `out` has to come in empty, as it
            // does from a new card.
            if (i > 0) out += '\n';
            out += s;
        }
        return true;
    }

    const UnitDB* _units;
    std::string* _error;
};

// Does the loading in its constructor. Both members are already default-built when the body runs,
// so a refusal only has to leave the content as it is.
struct ShippedHolder {
    ShippedHolder() {
        // The unit table may itself have been refused; then the dragon rules go unchecked.
        const UnitDB* units = nullptr;
        if (auto* locator = DBLocator::Instance()) units = locator->UnitTable();
        auto text = FindAsset(AdventureContent::kAsset);
        std::optional<AdventureContent> read;
        // Parse never runs without a file, so the reason has to be written here.
        if (!text) error = fmt::format("assets/{}: file is missing", AdventureContent::kAsset);
        else read = AdventureContent::Parse(*text, units, &error);
        // Only a complete read replaces the empty content, so users of it never see half a menu.
        if (read) content = std::move(*read);
        else EngineLog::Error("adventure menu content refused, the menu and the loader's cards stay empty: {}", error);
    }
    AdventureContent content;
    // Stays empty after a good read, since only a missing file or a refusal writes to it.
    std::string error;
};

}  // namespace

// Returns null when the place has no card, which is so for every place after a refused load. The
// pointer leads into `cards` and holds only as long as that list is unchanged.
const AdventureCard* AdventureContent::Card(DungeonName place) const {
    auto it = std::find_if(cards.begin(), cards.end(), [&](const AdventureCard& c) { return c.place == place; });
    return it == cards.end() ? nullptr : &*it;
}

// Searches the pages in order. Read allows one button per destination, so for parsed content the
// first match is the only one.
const AdventureButton* AdventureContent::Button(DungeonName destination) const {
    for (const auto& page : pages)
        for (const auto& b : page)
            if (b.destination == destination) return &b;
    return nullptr;
}

// Inside this function `json` is the text passed in and hides the type alias of the same name. The
// units and the error string are used only during the call.
std::optional<AdventureContent> AdventureContent::Parse(std::string_view json, const UnitDB* units, std::string* error) {
    return Reader(units, error).Read(json);
}

// Both accessors return references into the game's holder, so nothing is copied. Whichever is
// called first brings about the load, and later calls get the same objects.
const AdventureContent& AdventureContent::Shipped(Game& game) { return game.Singleton<ShippedHolder>().content; }
const std::string& AdventureContent::ShippedLoadError(Game& game) { return game.Singleton<ShippedHolder>().error; }

}  // namespace ew
