#pragma once
// A fixture with a folder of its own for each test of the built apps: made
// empty before the test, removed with everything in it after.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace ew::testing_apps {

class ScratchDirTest : public testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("ew-apps-" + std::to_string(getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
    }
    // Everything inside the folder, to show that a tool created nothing.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(_dir)) names.push_back(e.path().string());
        return names;
    }
    std::filesystem::path _dir;
};

}  // namespace ew::testing_apps
