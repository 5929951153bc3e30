// Storage that refuses writes (a file-size limit, as `ulimit -f` sets) must
// end a run with a clear error, never with the process killed or the failure
// unsaid.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/RunApp.h"
#include "apps/ScratchDirTest.h"

namespace ew {
namespace {

namespace fs = std::filesystem;
using testing_apps::AppLaunch;
using testing_apps::AppRun;
using testing_apps::RunApp;

using StorageFailure = testing_apps::ScratchDirTest;

// 36 KB holds the log index (32 KB) and the set-up of a new file, but not the
// log of three saves: the automatic ones at two and six minutes fail, and so
// does the one made on leaving.
TEST_F(StorageFailure, SimulatorRunWhoseLastSaveFailedExitsWithTheError) {
    const std::string file = (_dir / "prefs.db").string();
    AppLaunch limited;
    limited.fileSizeLimit = 36 * 1024;
    const AppRun r =
        RunApp(EW_SIM_BINARY, {"play", "--seconds", "400", "--autoplay", "--prefs", file, "--json"}, limited);
    ASSERT_EQ(r.signal, 0) << "killed by signal " << r.signal << " (" << strsignal(r.signal) << ")\n" << r.err;
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("emberwing-sim: the last save could not be written to " + file), std::string::npos) << r.err;
    nlohmann::json summary;
    ASSERT_NO_THROW(summary = nlohmann::json::parse(r.out)) << r.out;
    EXPECT_EQ(summary.at("last_save_failed"), true);
    EXPECT_GE(summary.at("save_failures").get<int>(), 1);

    // The same run with room to write ends well.
    const std::string roomy = (_dir / "roomy.db").string();
    const AppRun ok = RunApp(EW_SIM_BINARY, {"play", "--seconds", "400", "--autoplay", "--prefs", roomy, "--json"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(nlohmann::json::parse(ok.out).at("save_failures"), 0);

    // The read-only check writes nothing, so no limit stops it.
    AppLaunch tiny;
    tiny.fileSizeLimit = 1024;
    const AppRun check = RunApp(EW_SIM_BINARY, {"save", "check", "--prefs", roomy}, tiny);
    ASSERT_EQ(check.signal, 0) << check.err;
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.out.find("main     readable"), std::string::npos) << check.out;
}

}  // namespace
}  // namespace ew
