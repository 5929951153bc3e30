/*
 * Turns the field pools into rows of strings first, then writes those same rows either as CSV or
 * as padded text, so both forms carry identical cells.
 */
#include "data/WaveTableView.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "data/WaveDB.h"
#include "platform/CsvWriter.h"

namespace ew {
namespace {

constexpr std::size_t kColumns = 6;
using Row = std::array<std::string, kColumns>;

std::vector<Row> BuildRows(const WaveDB& db) {
    std::vector<Row> rows;
    rows.reserve(db.TheFieldWavePools().size() + 1);
    rows.push_back({"wave", "monster", "quota", "coins", "normal_hp", "boss_hp"});
    // Counts along with the pools, whose first entry is wave 1; the quota is looked up by this
    // number, not taken from the pool.
    int wave = 1;
    for (const FieldWavePool& pool : db.TheFieldWavePools()) {
        rows.push_back({fmt::format("{}", wave), ToString(pool.theSkinName),
                        fmt::format("{}", WaveDB::NumOfEnemyPerFieldWave(wave, false)),
                        fmt::format("{}", pool.coinDrop), fmt::format("{}", pool.hpNormal),
                        fmt::format("{}", pool.hpBossNormal)});
        ++wave;
    }
    return rows;
}

}  // namespace

std::string FormatWaveTable(const WaveDB& db, bool csv) {
    const std::vector<Row> rows = BuildRows(db);
    std::string out;
    if (csv) {
        CsvWriter w;
        // Cells are named one by one, so a further column must be added here as well as in
        // kColumns.
        for (const Row& r : rows) w.Row({r[0], r[1], r[2], r[3], r[4], r[5]});
        return w.Text();
    }

    // Widths grow to the longest cell, header included, so the padding subtraction below cannot
    // wrap: "normal_hp" makes its column at least 9 wide, and at that width "120" gets 6 spaces.
    std::array<std::size_t, kColumns> width{};
    for (const Row& r : rows)
        for (std::size_t c = 0; c < kColumns; ++c) width[c] = std::max(width[c], r[c].size());
    for (const Row& r : rows) {
        std::string line;
        for (std::size_t c = 0; c < kColumns; ++c) {
            const std::string pad(width[c] - r[c].size(), ' ');
            if (c > 0) line += "  ";
            // The monster name reads left-aligned, numbers right-aligned.
            line += c == 1 ? r[c] + pad : pad + r[c];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace ew
