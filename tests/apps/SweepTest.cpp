/*
 * Runs the simulator binary as a separate process and checks one command's output against
 * another's. A sweep over two seeds on two threads gives a CSV, and the last row of each seed is
 * held against the JSON summary of a single play run. The same CSV then goes through the fixture's
 * folder to the plot command, whose picture is known by its leading bytes. A CSV without the
 * needed column must make that command fail with a message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "apps/RunApp.h"
#include "apps/ScratchDirTest.h"

namespace ew {
namespace {

using testing_apps::RunApp;

// Splits on newlines and commas only, so a quoted comma would be cut in two. An empty cell in the
// middle is kept, but one at the end of a line is dropped: "a,b," gives two fields.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

// Games on threads side by side share nothing: each seed's sweep row is what a
// lone run of that seed reports, and the rows come by seed, then by hour.
using Sweep = testing_apps::ScratchDirTest;

TEST_F(Sweep, ParallelRunsMatchLoneRunsAndThePlotIsAPicture) {
    // 3960 seconds are 1.1 hours, so each seed gives a row at hour 1 and one at the end, hour 1.1.
    // With the heading that makes 1 + 2 * 2 = 5 rows. Seed 2 is asked for first and must come
    // first, so the rows follow the argument's order, not the numbers'.
    const auto run = RunApp(EW_SIM_BINARY, {"sweep", "--seeds", "2,1", "--seconds", "3960", "--autoplay", "--jobs", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = CsvRows(run.out);
    ASSERT_EQ(rows.size(), 1u + 2 * 2) << run.out;
    EXPECT_EQ(rows[0][0], "seed");
    EXPECT_EQ(rows[0][2], "wave");
    EXPECT_EQ(rows[0][3], "growbody_level");
    const char* seeds[] = {"2", "1"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rows[1 + 2 * i][1], "1");
        EXPECT_EQ(rows[2 + 2 * i][1], "1.1");
        const auto lone = RunApp(EW_SIM_BINARY, {"play", "--seconds", "3960", "--autoplay", "--seed", seeds[i], "--json"});
        ASSERT_EQ(lone.exitCode, 0) << lone.err;
        const auto summary = nlohmann::json::parse(lone.out);
        // Only the second row of a seed stands for the end of the run, which is the moment the
        // summary describes. For seed 1 (i = 1) that is row 4.
        const auto& last = rows[2 + 2 * i];
        EXPECT_EQ(last[0], seeds[i]);
        EXPECT_EQ(last[2], std::to_string(summary["wave"].get<int>())) << "seed " << seeds[i];
        EXPECT_EQ(last[3], std::to_string(summary["growbody_level"].get<int>())) << "seed " << seeds[i];
        EXPECT_EQ(last[4], std::to_string(summary["coins"].get<std::int64_t>())) << "seed " << seeds[i];
    }

    const auto csv = (_dir / "sweep.csv").string(), png = (_dir / "sweep.png").string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // plot process opens the file.
    std::ofstream(csv) << run.out;
    // The font library under the plot keeps its caches for the life of the process.
    testing_apps::AppLaunch fonts;
    fonts.env = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    const auto plot = RunApp(EW_SIM_BINARY, {"plot", "--csv", csv, "--png", png}, fonts);
    ASSERT_EQ(plot.exitCode, 0) << plot.err;
    std::ifstream in(png, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    // These are the eight bytes every PNG file opens with. If the file is missing or shorter,
    // zeros remain in the buffer and the comparison fails.
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");

    // Opening the file again empties it first, so the good rows are gone. The picture from the
    // first plot is still in the folder, which is why the exit code and the message are checked
    // here and not the file.
    std::ofstream(csv) << "seed,hour\n1,2\n";
    const auto bad = RunApp(EW_SIM_BINARY, {"plot", "--csv", csv, "--png", png}, fonts);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("no 'wave' column"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace ew
