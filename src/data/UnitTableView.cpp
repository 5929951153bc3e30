/*
 * Flattens the unit records into rows of text and prints them as CSV or as a padded table.
 * FormatUnitTable puts the header first, then has Row turn each record into cells, group by group.
 * CSV goes straight to the writer, while the table needs two passes: one to measure the columns,
 * one to pad them.
 */
#include "data/UnitTableView.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "data/UnitDB.h"
#include "platform/CsvWriter.h"

namespace ew {
namespace {

std::string Hex(Color c) { return fmt::format("#{:02x}{:02x}{:02x}", c.r, c.g, c.b); }

// The cells must keep the number and order of the header in FormatUnitTable. Its width list is as
// long as the header, so a longer row would index past the end.
std::vector<std::string> Row(const char* group, const UnitInfo& u) {
    const auto& b = u.TheBreathSetting();
    const auto& v = u.TheVisualTemplate();
    std::string sockets;
    // Sockets share one cell, such as "A:5;B:3/2"; the part after the slash appears only when the
    // spare figure is not 0.
    for (auto& s : u.Sockets()) {
        if (!sockets.empty()) sockets += ";";
        sockets += fmt::format("{}:{}", ToString(s.TheSocketEffect()), s.Figure());
        if (s.FigureSpare() != 0) sockets += fmt::format("/{}", s.FigureSpare());
    }
    return {group,
            std::to_string(static_cast<int>(u.TheSkinName())),
            ToString(u.TheSkinName()),
            u.TheSkinNameInKorean(),
            ToString(u.TheSkinGrade()),
            u.IsMandatorySkin() ? "true" : "false",
            std::to_string(u.ThePrice()),
            ToString(u.ThePriceUnit()),
            fmt::format("{}", u.SoulPieceDropChance()),
            fmt::format("{}", u.MaxDropFailureCount()),
            ToString(b.theBreathProperty),
            fmt::format("{}", b.colRadius),
            fmt::format("{}", b.spd),
            b.isSpinnable ? "true" : "false",
            b.sprBreath00,
            v.tmpl ? v.tmpl->name : "",
            v.tmpl ? v.tmpl->body : "",
            Hex(v.colors[0]) + " " + Hex(v.colors[1]) + " " + Hex(v.colors[2]),
            fmt::format("{}", v.scale),
            sockets};
}

// Display width of UTF-8 text: Hangul and other wide letters take two columns.
std::size_t Width(const std::string& s) {
    std::size_t w = 0;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The first byte gives the length of the sequence, so a three-byte Hangul syllable
        // advances by 3 and adds 2 columns.
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        w += len >= 3 ? 2 : 1;
        i += static_cast<std::size_t>(len);
    }
    return w;
}

}  // namespace

std::string FormatUnitTable(const UnitDB& db, bool csv) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"group", "code", "skin", "name_ko", "grade", "mandatory", "price", "price_unit",
                    "soul_piece_chance", "max_drop_failure", "breath_path", "breath_radius", "breath_speed",
                    "breath_spin", "breath_sprite", "template", "body", "colors", "scale", "sockets"});
    for (auto& u : db.DraInfos()) rows.push_back(Row("dragon", u));
    for (auto& u : db.PetInfos()) rows.push_back(Row("pet", u));
    for (auto& u : db.EnemyInfos()) rows.push_back(Row("enemy", u));
    rows.push_back(Row("special", db.DarkLady()));
    std::string out;
    if (csv) {
        CsvWriter w;
        for (auto& r : rows) w.Row(r);
        return w.Text();
    }
    std::vector<std::size_t> widths(rows[0].size(), 0);
    for (auto& r : rows)
        for (std::size_t i = 0; i < r.size(); ++i) widths[i] = std::max(widths[i], Width(r[i]));
    for (auto& r : rows) {
        for (std::size_t i = 0; i < r.size(); ++i) {
            out += r[i];
            // The last cell gets no padding, so lines have no trailing blanks. The subtraction
            // cannot go below zero, because each width is the largest in its column.
            if (i + 1 < r.size()) out += std::string(widths[i] - Width(r[i]) + 2, ' ');
        }
        out += "\n";
    }
    return out;
}

}  // namespace ew
