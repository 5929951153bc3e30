/*
 * Reads the episode JSON into the text tables, all or nothing. Parse gives the text to a Reader,
 * which compares the root's keys with Rules, then walks the tables in rule order, checks each
 * record and joins its pages into one string with "$" between them. The first problem ends the
 * read with one message and no texts. Shipped and ShippedLoadError look into the same holder, so
 * the texts and the reason for their absence come from one read.
 */
#include "story/EpisodeTexts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {
namespace {

using json = nlohmann::json;

// How many pages each episode has. The stagings and the requesters count on
// these numbers (the prologue's callback waits for the last of its pages), so
// a text with a page more or less is refused rather than shown.
struct PageRule {
    std::int32_t sub;
    // Both ends count. Equal ends ask for an exact number, and 0 with 0 means the record must
    // exist with an empty page list.
    int minPages, maxPages;
};
// Ties a JSON key to the member it fills, so one ReadTable serves all the tables. The rule's pages
// also list the sub-numbers the table must hold, each exactly once.
struct TableRule {
    const char* key;
    std::vector<TxtDB_Episode> EpisodeTexts::*table;
    std::vector<PageRule> pages;
};

// Makes rules with equal ends: {0, 3} becomes sub 0 with 3 to 3 pages.
std::vector<PageRule> Exactly(std::initializer_list<std::pair<std::int32_t, int>> subsAndPages) {
    std::vector<PageRule> out;
    for (auto [sub, n] : subsAndPages) out.push_back({sub, n, n});
    return out;
}

// Built on the first call and shared after that. The dungeon table gets 42 rules, 0 to 43 without
// 14 and 15, so a record with either of those numbers is refused as belonging to no episode.
const std::vector<TableRule>& Rules() {
    static const std::vector<TableRule> rules = [] {
        std::vector<PageRule> dungeon;
        for (std::int32_t sub = 0; sub <= 43; ++sub) {
            if (sub == 14 || sub == 15) continue;
            // 20 follows 19 in one request and only hands the reader back to the field.
            if (sub == 20) dungeon.push_back({sub, 0, 0});
            else dungeon.push_back({sub, 1, 8});
        }
        return std::vector<TableRule>{
            {"prologue", &EpisodeTexts::prologue, Exactly({{0, 3}, {1, 4}, {2, 3}, {3, 1}, {4, 3}, {5, 2}, {6, 1}, {7, 1}})},
            {"tutorial", &EpisodeTexts::tutorial, Exactly({{0, 1}, {1, 1}, {2, 1}, {3, 2}})},
            {"story", &EpisodeTexts::story, Exactly({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}})},
            {"meetCollectable", &EpisodeTexts::meetCollectable, Exactly({{2, 1}, {84, 1}})},
            // 1111 is kept empty: every other skin's evolution text is built from its record.
            {"evolution", &EpisodeTexts::evolution, Exactly({{2, 1}, {1111, 0}})},
            {"dungeon", &EpisodeTexts::dungeon, dungeon},
            {"ending", &EpisodeTexts::ending, Exactly({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}})},
        };
    }();
    return rules;
}


// Carries one read. _record names the record being checked, so that Fail can put it into the
// message without each check passing it along.
class Reader {
public:
    explicit Reader(std::string* error) : _error(error) {}

    std::optional<EpisodeTexts> Read(std::string_view text) {
        // The last argument turns exceptions off, so a syntax error comes back as a discarded
        // value.
        json root = json::parse(text, nullptr, false);
        if (root.is_discarded() || !root.is_object()) return Fail("", "", "not a JSON object (syntax error)");
        for (auto& [key, value] : root.items()) {
            (void)value;
            // Unknown keys are looked for before any table is read, so a misspelled table name is
            // reported itself and not as the absence of the right one.
            bool known = std::any_of(Rules().begin(), Rules().end(), [&](const TableRule& r) { return key == r.key; });
            if (!known) return Fail(key, "", "unknown table");
        }
        EpisodeTexts out;
        for (const TableRule& rule : Rules())
            if (!ReadTable(root, rule, out)) return std::nullopt;
        return out;
    }

private:
    // Builds a message such as "assets/story/episode_texts.json: dungeon: record 3 (sub 3): field
    // 'pages': is missing". Empty parts are left out, and a null _error drops the message but
    // still fails the read. The nullopt lets Read fail in one return statement.
    std::nullopt_t Fail(const std::string& table, const std::string& field, const std::string& what) {
        if (_error) {
            std::string where = fmt::format("assets/{}", EpisodeTexts::kAsset);
            if (!table.empty()) where += ": " + table;
            if (!_record.empty()) where += ": record " + _record;
            *_error = field.empty() ? fmt::format("{}: {}", where, what)
                                    : fmt::format("{}: field '{}': {}", where, field, what);
        }
        return std::nullopt;
    }

    // The same as Fail, for checks that answer with a bool.
    bool Bad(const std::string& table, const std::string& field, const std::string& what) {
        Fail(table, field, what);
        return false;
    }

    // Fills one table. A record is appended only after its checks have passed; earlier records may
    // already be in `out` when a later one fails, but Read then drops the whole object.
    bool ReadTable(const json& root, const TableRule& rule, EpisodeTexts& out) {
        _record.clear();
        auto it = root.find(rule.key);
        if (it == root.end()) return Bad(rule.key, "", "the table is missing");
        if (!it->is_array()) return Bad(rule.key, "", "must be a list of texts");
        std::set<std::int32_t> seen;
        auto& table = out.*(rule.table);
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& rec = (*it)[i];
            // Only the position is known until the sub-number has been read; the name is completed
            // below.
            _record = std::to_string(i);
            if (!rec.is_object()) return Bad(rule.key, "", "must be an object");
            for (auto& [k, v] : rec.items()) {
                (void)v;
                // The entrance mark is accepted in the dungeon table alone, so the lookup further
                // down can find it nowhere else.
                const bool entrance = k == "entranceOf" && std::string_view(rule.key) == "dungeon";
                if (k != "sub" && k != "pages" && k != "note" && !entrance) return Bad(rule.key, k, "unknown field");
            }
            auto sub = rec.find("sub");
            if (sub == rec.end()) return Bad(rule.key, "sub", "is missing");
            // The range is checked in 64 bits, before the cast to 32 bits could cut the number. A
            // value written as 2.0 is a float to the parser and is refused.
            if (!sub->is_number_integer() || sub->get<std::int64_t>() < INT32_MIN || sub->get<std::int64_t>() > INT32_MAX)
                return Bad(rule.key, "sub", "must be a whole number");
            const auto subNum = static_cast<std::int32_t>(sub->get<std::int64_t>());
            _record = fmt::format("{} (sub {})", i, subNum);
            auto pr = std::find_if(rule.pages.begin(), rule.pages.end(), [&](const PageRule& p) { return p.sub == subNum; });
            if (pr == rule.pages.end()) return Bad(rule.key, "sub", "no episode has this number");
            if (!seen.insert(subNum).second) return Bad(rule.key, "sub", "is used by an earlier record");
            if (auto note = rec.find("note"); note != rec.end() && !note->is_string())
                return Bad(rule.key, "note", "must be a text");

            auto pages = rec.find("pages");
            if (pages == rec.end()) return Bad(rule.key, "pages", "is missing");
            if (!pages->is_array()) return Bad(rule.key, "pages", "must be a list of page texts");
            const int n = static_cast<int>(pages->size());
            // Nine pages for dungeon text 3 give "has 9 page(s), the episode needs 1 to 8".
            if (n < pr->minPages || n > pr->maxPages) {
                const std::string want = pr->minPages == pr->maxPages ? std::to_string(pr->minPages)
                                                                      : fmt::format("{} to {}", pr->minPages, pr->maxPages);
                return Bad(rule.key, "pages", fmt::format("has {} page(s), the episode needs {}", n, want));
            }
            TxtDB_Episode entry{subNum, {}};
            for (int p = 0; p < n; ++p) {
                const json& page = (*pages)[static_cast<std::size_t>(p)];
                const std::string field = fmt::format("pages[{}]", p);
                if (!page.is_string()) return Bad(rule.key, field, "must be a text");
                const std::string body = page.get<std::string>();
                if (body.empty()) return Bad(rule.key, field, "is empty (a page the reader would see blank)");
                if (std::string why = EpisodeTexts::CheckPage(body); !why.empty()) return Bad(rule.key, field, why);
                // Pages "A" and "B" become "A$B", with no mark at either end. CheckPage has
                // refused a "$" inside a page, so the marks in the text are exactly the page
                // breaks.
                if (p > 0) entry.epiTxt += '$';
                entry.epiTxt += body;
            }
            if (auto ent = rec.find("entranceOf"); ent != rec.end()) {
                DungeonName d{};
                // The order matters: d holds a dungeon only once FromString has succeeded.
                if (!ent->is_string() || !FromString(ent->get<std::string>(), d) || !IsStoryDungeon(d))
                    return Bad(rule.key, "entranceOf", "must name a story dungeon");
                // One entrance text per dungeon, because EntranceEpiSubNum returns the first match
                // and would hide a second.
                for (auto& [other, otherSub] : out.entrances)
                    if (other == d)
                        return Bad(rule.key, "entranceOf",
                                    fmt::format("{} already has the entrance text {}", ToString(d), otherSub));
                out.entrances.emplace_back(d, subNum);
            }
            table.push_back(std::move(entry));
        }
        // A missing text is the table's problem, so the message must not name the last record
        // read.
        _record.clear();
        // Unknown and repeated numbers were refused above; with this check the records match the
        // rules one to one.
        for (const PageRule& p : rule.pages)
            if (!seen.count(p.sub)) return Bad(rule.key, "", fmt::format("the text of sub-number {} is missing", p.sub));
        return true;
    }

    std::string* _error;
    std::string _record;
};

// The constructor does the single read. Parse writes the error only when it fails, so a good read
// leaves it empty, and a refused one leaves all the tables empty.
struct ShippedHolder {
    ShippedHolder() {
        auto text = FindAsset(EpisodeTexts::kAsset);
        std::optional<EpisodeTexts> read;
        if (!text) error = fmt::format("assets/{}: file is missing", EpisodeTexts::kAsset);
        else read = EpisodeTexts::Parse(*text, &error);
        if (read) texts = std::move(*read);
        else EngineLog::Error("episode texts refused, every episode shows an empty page: {}", error);
    }
    EpisodeTexts texts;
    std::string error;
};

}  // namespace

std::optional<std::int32_t> EpisodeTexts::EntranceEpiSubNum(DungeonName dungeon) const {
    for (auto& [d, sub] : entrances)
        if (d == dungeon) return sub;
    return std::nullopt;
}

std::optional<EpisodeTexts> EpisodeTexts::Parse(std::string_view json, std::string* error) {
    return Reader(error).Read(json);
}

const EpisodeTexts& EpisodeTexts::Shipped(Game& game) { return game.Singleton<ShippedHolder>().texts; }
const std::string& EpisodeTexts::ShippedLoadError(Game& game) { return game.Singleton<ShippedHolder>().error; }

// Scans bytes, which suits UTF-8: the marks it looks for are ASCII and never occur inside a longer
// character. At most one tag is open at a time, so one name is enough to remember it.
std::string EpisodeTexts::CheckPage(std::string_view page) {
    std::string_view open;  // the tag name of the span we are in
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Unsigned, because a signed char would make the bytes of Korean text negative and the
        // control character test would refuse them.
        const unsigned char c = static_cast<unsigned char>(page[i]);
        if (c == '$') return "holds a \"$\" (pages are the list's entries)";
        // The scan jumps over the ">" of a proper tag, so one met here belongs to none.
        if (c == '>') return fmt::format("a \">\" without its \"<\" at byte {}", i);
        if (c < 0x20 && c != '\n') return fmt::format("a control character (code {}) at byte {}", static_cast<int>(c), i);
        if (c != '<') continue;
        const std::size_t close = page.find('>', i + 1);
        const std::size_t nextOpen = page.find('<', i + 1);
        // In "a < b <b>x</b>" the "<" at byte 2 meets another "<" before any ">", so it is refused
        // as starting no tag.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close))
            return fmt::format("a \"<\" that starts no tag at byte {}", i);
        const std::string_view tag = page.substr(i + 1, close - i - 1);
        if (tag.starts_with('/')) {
            // A closing tag carries the bare name, which is why "size=40" is remembered as "size".
            const std::string_view name = tag.substr(1);
            if (open.empty()) return fmt::format("<{}> closes nothing", tag);
            if (name != open) return fmt::format("<{}> closes <{}>", tag, open);
            open = {};
        } else {
            if (!open.empty()) return fmt::format("<{}> inside <{}>: tags may not nest", tag, open);
            if (tag == "b") {
                open = "b";
            } else if (tag.starts_with("size=")) {
                const std::string_view v = tag.substr(5);
                int n = 0;
                auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                // The number must use up the whole value, so "40px" fails although it starts with
                // a number. Both 30 and 120 are accepted.
                if (ec != std::errc() || p != v.data() + v.size() || n < 30 || n > 120)
                    return fmt::format("<{}>: the size must be a whole number from 30 to 120", tag);
                open = "size";
            } else if (tag.starts_with("color=#")) {
                const std::string_view v = tag.substr(7);
                const bool hex = std::all_of(v.begin(), v.end(), [](char h) { return std::isxdigit(static_cast<unsigned char>(h)); });
                if (!hex || (v.size() != 6 && v.size() != 8)) return fmt::format("<{}>: the colour must be #rrggbb or #rrggbbaa", tag);
                open = "color";
            } else {
                return fmt::format("<{}> is not a tag the board knows (size, color, b)", tag);
            }
        }
        // Goes on after the tag's ">", which would otherwise be taken for a stray one.
        i = close;
    }
    if (!open.empty()) return fmt::format("<{}> is not closed on this page", open);
    return {};
}

}  // namespace ew
