// Arbitrary bytes as a save text. The reader may refuse them with
// SaveFormatError and nothing else; whatever it accepts must survive being
// written and read again unchanged (a load always resumes in combat mode, so
// the game mode is the same on both reads as well).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "persistence/LoadDataJsonUtility.h"
#include "persistence/SaveDataJsonUtility.h"
#include "platform/Trace.h"

namespace {

ew::Container_SaveData SeedRecord() {
    ew::Container_SaveData r;
    r.versionNumber = "2.4.1";
    r.isTermAgreed = true;
    r.numCoin = 1500;
    r.numJewel = 20;
    r.savedGameMode = 4;
    r.savedDungeonName = 1;
    r.savedHelperCollectable = std::vector<std::int32_t>{0, 0};
    r.curWaveCount = 12;
    r.killCount = 3;
    r.bossTrial = 16;
    r.timeLeft_Boss = 12.5f;
    r.healthLeft_Boss = 900;
    r.skinName_Boss = 45;
    r.items = ew::Container_SaveData::Grid2{{1, 2}, {10, 0}};
    r.skinsThatIHave = ew::Container_SaveData::Grid2{{1, 10}, {2, 3}};
    r.petsThatIHave = ew::Container_SaveData::Grid2{{60, 1}};
    r.curSkin = 1;
    r.skills = ew::Container_SaveData::Grid2{{10, 1}, {20, 5}};
    ew::DropResult d;
    d.num_Coin = 1200;
    d.itemNames = {ew::ItemName::Berserker};
    r.dropResultUnrewarded = d;
    r.completedTutList = std::vector<std::int32_t>{1, 2, 3};
    r.dungeonStoryInfo = ew::Container_SaveData::Grid2{{2, 5}};
    r.dyingStoryInfos = std::map<std::int32_t, bool>{{45, true}};
    r.achvmntList = std::vector<std::string>{"1,0,0", "2,5,1"};
    r.usedCouponNumbers = std::vector<std::string>{"WELCOME"};
    r.unluckyPlayerRecord = std::map<std::int32_t, std::int32_t>{{12, 3}};
    r.diceResultPool_soulpieceMC = std::deque<float>{0.5f, 0.25f};
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ew::SetLogSink([](ew::LogLevel, std::string_view, std::string_view) {});
    // run.sh asks for seeds this way, so they always follow the current writer.
    if (const char* dir = std::getenv("EW_FUZZ_WRITE_SEEDS")) {
        ew::Container_SaveData small = SeedRecord();
        small.dropResultUnrewarded.reset();
        std::ofstream(std::string(dir) + "/full.txt") << ew::SaveDataJsonUtility::ToJson(SeedRecord());
        std::ofstream(std::string(dir) + "/small.txt") << ew::SaveDataJsonUtility::ToJson(small);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<ew::Container_SaveData> first;
    try {
        first = ew::LoadDataJsonUtility::FromJson(text);
    } catch (const ew::SaveFormatError&) {
        return 0;
    }
    if (!first) return 0;
    const std::string written = ew::SaveDataJsonUtility::ToJson(*first);
    std::unique_ptr<ew::Container_SaveData> second;
    try {
        second = ew::LoadDataJsonUtility::FromJson(written);
    } catch (const ew::SaveFormatError& e) {
        std::fprintf(stderr, "accepted text was rewritten unreadably (%s):\n%s\n", e.what(), written.c_str());
        std::abort();
    }
    if (!second || !ew::Container_SaveData::Compare(*first, *second) ||
        ew::SaveDataJsonUtility::ToJson(*second) != written) {
        std::fprintf(stderr, "round trip changed the record:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
