#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "combat/Mng_PlayerSkill.h"
#include "core/Mng_Game.h"
#include "game/HeadlessSession.h"
#include "game/Mng_Scn_Intro.h"
#include "persistence/Loader.h"
#include "persistence/Saver.h"
#include "platform/PrefStore.h"
#include "platform/sqlite/SqlitePrefStore.h"
#include "platform/Trace.h"
#include "savedata/Base64.h"
#include "savedata/LoadDataJsonUtility.h"

extern char** environ;

namespace ew {
namespace {

namespace fs = std::filesystem;

// The highest GrowBody level among the slots that read, or -1 when none reads.
int BestReadableLevel(const std::string& path) {
    auto prefs = OpenSqlitePrefStore(path);
    if (!prefs) return -1;
    int best = -1;
    for (const char* key : {Saver::MAIN_SAVE_KEY_HR, Saver::BACKUP_SAVE_KEY_HR}) {
        try {
            auto record = LoadDataJsonUtility::FromJson(Base64Decode(prefs->GetString(key, "")));
            if (record) best = std::max(best, Loader::GetGrowBodyLvl(*record));
        } catch (const std::exception&) {
        }
    }
    return best;
}

// What a fresh start on the file resumes at.
int ResumedLevel(const std::string& path) {
    HeadlessSession::Options o;
    o.prefs = OpenSqlitePrefStore(path);
    if (!o.prefs) return -1;
    HeadlessSession session(std::move(o));
    for (int i = 0; i < 20 && !(Mng_Scn_Intro::Instance() && Mng_Scn_Intro::Instance()->IsLoadChoiceDone()); ++i) session.game().Step(Game::kFixedStep);
    return Mng_PlayerSkill::Instance()->Controller().GetCurSkillLvl(SkillName::GrowBody);
}

pid_t StartSimulator(const std::string& path) {
    std::vector<std::string> args = {EW_SIM_BINARY, "play", "--prefs", path, "--seconds", "1000000",
                                     "--taps-per-second", "5", "--auto-upgrade"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, EW_SIM_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A player's game killed at random moments, over and over, must always come
// back with a readable slot and never behind the progress that reached disk.
TEST(CrashResume, KilledAtRandomMomentsNeverLosesFlushedProgress) {
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    const fs::path dir = fs::temp_directory_path() / ("ew-crash-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.db").string();
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> killAfterMs(150, 1500);

    int lastFlushed = -1;
    int kills = 0;
    for (int round = 0; round < 12; ++round) {
        pid_t pid = StartSimulator(path);
        ASSERT_GT(pid, 0);
        if (lastFlushed < 0) {
            // The first kill counts only once a save has reached the file.
            for (int i = 0; i < 600 && BestReadableLevel(path) < 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(rng)));
        // Read while the game still runs: this is at least what it had flushed before the kill.
        const int flushedBeforeKill = BestReadableLevel(path);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ++kills;
        const int onDisk = BestReadableLevel(path);
        ASSERT_GE(onDisk, 1) << "no slot reads after kill " << kills;
        EXPECT_GE(onDisk, flushedBeforeKill) << "kill " << kills;
        EXPECT_GE(onDisk, lastFlushed) << "progress went back at kill " << kills;
        EXPECT_GE(ResumedLevel(path), onDisk) << "kill " << kills;
        lastFlushed = onDisk;
    }
    ResetLogSink();
    EXPECT_GE(lastFlushed, 2);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ew
