/*
 * Lays out the price and stat of the skills level by level, as CSV or as an aligned text table.
 * BuildRows makes one list of text rows from the database, and FormatSkillTable renders that same
 * list either way, so the two forms cannot disagree on values. The text form measures the cells in
 * a first pass and pads them in a second.
 */
#include "data/SkillTableView.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "data/NumConversionUtil.h"
#include "data/SkillDB.h"
#include "platform/CsvWriter.h"

namespace ew {
namespace {

constexpr int kListedInfiniteLevels = 100;

// The level cell is "7" or a range "101..100000"; the CSV gives the range's
// ends columns of their own, so every numeric column holds only numbers.
struct Row {
    std::string skill;
    int levelFrom = 0, levelTo = 0;
    std::string price, priceText, stat;

    std::string Level() const {
        return levelFrom == levelTo ? fmt::format("{}", levelFrom) : fmt::format("{}..{}", levelFrom, levelTo);
    }
};

// Terminal columns of a UTF-8 text: Hangul takes two, everything else one, so
// the Korean price texts line up.
std::size_t DisplayWidth(const std::string& s) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3,
        // and whatever is left counts as 4.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        char32_t cp = 0;
        if (len == 1) {
            cp = c;
        } else if (i + len <= s.size()) {
            // Keeps the payload bits of the lead byte: for length 3 the mask is 0x3F >> 2 = 0x0F.
            // Each following byte then adds six bits.
            cp = c & (0x3F >> (len - 1));
            for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        } else {
            // A sequence cut off by the end of the text counts as one column and ends the loop, so
            // no byte past the end is read.
            len = s.size() - i;
        }
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x3130 && cp <= 0x318F) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3);
        width += wide ? 2 : 1;
        i += len;
    }
    return width;
}

std::vector<Row> BuildRows(const SkillDB& db) {
    std::vector<Row> rows;
    for (const SkillInfo& info : db.SkillInfos()) {
        const std::string skill = ToString(info.name);
        const int lastListed = info.isInfiniteLvl ? std::min(kListedInfiniteLevels, info.MaxLvl()) : info.MaxLvl();
        for (int lvl = 1; lvl <= lastListed; ++lvl) {
            Row row{skill, lvl, lvl, "", "", fmt::format("{}", info.GetStatOfLvl(lvl))};
            // Asking for a price at the maximum level would log a warning and give 0, so those
            // cells stay empty instead.
            if (!info.IsMaxLvl(lvl)) {
                const std::int64_t price = info.GetCostOfNextLvl(lvl);
                row.price = fmt::format("{}", price);
                row.priceText = NumConversionUtil::LongToShortString(price);
            }
            rows.push_back(std::move(row));
        }
        // A finite skill has lastListed equal to its maximum and gets no continuation row.
        if (lastListed < info.MaxLvl()) rows.push_back({skill, lastListed + 1, info.MaxLvl(), "", "", ""});
    }
    return rows;
}

}  // namespace

std::string FormatSkillTable(const SkillDB& db, bool csv) {
    const std::vector<Row> rows = BuildRows(db);
    std::string out;
    if (csv) {
        CsvWriter w;
        w.Row({"skill", "level_from", "level_to", "price", "price_text", "stat"});
        for (const Row& r : rows)
            w.Row({r.skill, fmt::format("{}", r.levelFrom), fmt::format("{}", r.levelTo), r.price, r.priceText, r.stat});
        return w.Text();
    }

    std::vector<std::array<std::string, 5>> cells;
    cells.push_back({"skill", "level", "price", "price_text", "stat"});
    for (const Row& r : rows) cells.push_back({r.skill, r.Level(), r.price, r.priceText, r.stat});
    std::array<std::size_t, 5> width{};
    for (const auto& r : cells)
        for (std::size_t c = 0; c < r.size(); ++c) width[c] = std::max(width[c], DisplayWidth(r[c]));
    for (const auto& r : cells) {
        std::string line;
        for (std::size_t c = 0; c < r.size(); ++c) {
            // The width is the largest in its column, header included, so this unsigned
            // subtraction cannot wrap.
            const std::string pad(width[c] - DisplayWidth(r[c]), ' ');
            if (c > 0) line += "  ";
            // Names read left-aligned, numbers right-aligned.
            line += c == 0 ? r[c] + pad : pad + r[c];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace ew
