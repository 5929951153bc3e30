#pragma once
// A game started from a saved main slot, for tests of what a save carries
// into the next start.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/HeadlessSession.h"
#include "persistence/Saver.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Trace.h"
#include "savedata/Base64.h"
#include "savedata/Container_SaveData.h"
#include "savedata/SaveDataJsonUtility.h"

namespace ew::test {

// A record the loader accepts: a dragon of `growBody` with 100 coins, on wave
// 7 of the field, with no tutorial goal done.
inline Container_SaveData FieldRecord(int growBody) {
    Container_SaveData r;
    r.versionNumber = "1.0.0";
    r.numCoin = 100;
    r.curWaveCount = 7;
    r.bossTrial = static_cast<std::int32_t>(BossTrial::NotMetYet);
    r.savedDungeonName = static_cast<std::int32_t>(DungeonName::Field);
    r.savedHelperCollectable = std::vector<std::int32_t>{0, 0};
    r.skills = Container_SaveData::Grid2{{20, growBody}};
    r.skinsThatIHave = Container_SaveData::Grid2{};
    r.items = Container_SaveData::Grid2{};
    r.completedTutList = std::vector<std::int32_t>{};
    r.dungeonStoryInfo = Container_SaveData::Grid2{};
    r.dyingStoryInfos = std::map<std::int32_t, bool>{};
    r.curSkin = 1;
    return r;
}

// The same with `jewels`, past the tutorial.
inline Container_SaveData PlayableRecord(int growBody, std::int64_t jewels) {
    Container_SaveData r = FieldRecord(growBody);
    r.numJewel = jewels;
    std::vector<std::int32_t> tuts;
    for (int t = 1; t <= 12; ++t) tuts.push_back(t);
    r.completedTutList = tuts;
    return r;
}

// One start of the game on a saved main slot, stepped into the playground
// until `ready` holds, then through the episodes.
struct SavedRun {
    std::unique_ptr<HeadlessSession> session;
    MemoryPrefStore* prefs = nullptr;

    SavedRun(const std::string& mainSlot, const std::function<bool()>& ready) {
        SetLogSink([](LogLevel, std::string_view, std::string_view) {});
        auto store = MakeMemoryPrefStore();
        store->SetString(Saver::MAIN_SAVE_KEY_HR, mainSlot);
        store->Save();
        prefs = store.get();
        HeadlessSession::Options o;
        o.prefs = std::move(store);
        o.player.bossRecallDelay = 1e9;
        session = std::make_unique<HeadlessSession>(std::move(o));
        for (int i = 0; i < 400 && !ready(); ++i) session->StepFrame();
        session->StepFrame();
        EXPECT_TRUE(session->PlayThroughEpisodes());
    }
    ~SavedRun() { ResetLogSink(); }
    SavedRun(const SavedRun&) = delete;
    SavedRun& operator=(const SavedRun&) = delete;

    static std::string Slot(const Container_SaveData& r) { return Base64Encode(SaveDataJsonUtility::ToJson(r)); }
    std::string MainSlot() const { return prefs->GetString(Saver::MAIN_SAVE_KEY_HR, ""); }
};

}  // namespace ew::test
