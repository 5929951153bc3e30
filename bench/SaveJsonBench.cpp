// Save text figures: writing and reading a late-game record in the save
// dialect, against a general JSON library doing the same work on the same
// content. Each benchmark times both in turns and reports the ratio (ours /
// library) as a counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/Trace.h"
#include "savedata/LoadDataJsonUtility.h"
#include "savedata/SaveDataJsonUtility.h"

namespace {

using ew::Container_SaveData;

// A player deep into the game: every skin row, all skills, a full item pool,
// the whole tutorial, every achievement and a stocked dice pool.
Container_SaveData LateGameRecord() {
    Container_SaveData r;
    r.versionNumber = "2.4.1";
    r.isTermAgreed = true;
    r.numCoin = 4'812'334'120'555'000;
    r.numJewel = 18'250;
    r.numBattleCoin = 3'120;
    r.savedGameMode = 4;
    r.savedDungeonName = 1;
    r.savedHelperCollectable = std::vector<std::int32_t>{14, 2'380};
    r.curWaveCount = 2'417;
    r.killCount = 17;
    r.bossTrial = 16;
    r.timeLeft_Boss = 13.425f;
    r.healthLeft_Boss = 98'221'455'103;
    r.skinName_Boss = 45;
    r.items = Container_SaveData::Grid2{};
    for (std::int32_t id : {1, 2, 3, 4, 10, 11, 12, 13, 20, 21, 22, 30}) r.items->push_back({id, id * 7 % 23});
    r.skinsThatIHave = Container_SaveData::Grid2{};
    for (std::int32_t i = 0; i < 140; ++i) r.skinsThatIHave->push_back({i + 1, (i * 37) % 250});
    r.petsThatIHave = Container_SaveData::Grid2{};
    for (std::int32_t i = 0; i < 12; ++i) r.petsThatIHave->push_back({200 + i, i * 11});
    r.curSkin = 45;
    r.curPetSkin = 203;
    r.skills = Container_SaveData::Grid2{{10, 480}, {20, 1'250}, {30, 300}, {40, 120}, {50, 95},
                                         {60, 210}, {70, 88},    {80, 150}, {90, 64}};
    ew::DropResult d;
    d.theUnitTypeOfDead = static_cast<ew::UnitType>(40);
    d.theSkinNameForDead = static_cast<ew::CharSkinName>(45);
    d.num_Coin = 1'200'000;
    d.num_Jewel = 5;
    d.itemNames = {ew::ItemName::Berserker, ew::ItemName::Bster_AutoAttack, ew::ItemName::Berserker};
    d.num_SoulPiece = 3;
    r.dropResultUnrewarded = d;
    r.completedTutList = std::vector<std::int32_t>{};
    for (std::int32_t i = 1; i <= 32; ++i) r.completedTutList->push_back(i);
    r.dungeonStoryInfo = Container_SaveData::Grid2{};
    for (std::int32_t i = 0; i < 29; ++i) r.dungeonStoryInfo->push_back({10 + i, i % 8});
    r.dyingStoryInfos = std::map<std::int32_t, bool>{};
    for (std::int32_t i = 0; i < 12; ++i) (*r.dyingStoryInfos)[40 + i] = i % 3 != 0;
    r.hasMetSkeletonDragonBefore = true;
    r.hasKilledSkeletonDragonBefore = true;
    r.achvmntList = std::vector<std::string>{};
    for (int i = 1; i <= 56; ++i) r.achvmntList->push_back(fmt::format("{},{},{}", i, i * 13 % 40, i % 3));
    r.usedCouponNumbers = std::vector<std::string>{"WELCOME2024", "DRAGON777", "SPRING25", "EVENT0501", "THANKS"};
    r.isFBLiked = true;
    r.isRateUsClicked = true;
    r.unluckyPlayerRecord = std::map<std::int32_t, std::int32_t>{};
    for (std::int32_t i = 0; i < 24; ++i) (*r.unluckyPlayerRecord)[i * 5 + 1] = i % 9;
    r.pvp_winningStreak = 3;
    r.pvp_numBattle = 100;
    r.pvp_lastOpponentRank = 412;
    r.diceResultPool_soulpieceMC = std::deque<float>{};
    for (int i = 0; i < 100; ++i) r.diceResultPool_soulpieceMC->push_back(static_cast<float>((i * 7919) % 1000) / 1000.0f);
    return r;
}

nlohmann::json Rows(const std::optional<Container_SaveData::Grid2>& g) {
    if (!g) return nullptr;
    nlohmann::json o = nlohmann::json::object();
    for (std::size_t i = 0; i < g->size(); ++i) o["r_" + std::to_string(i)] = {(*g)[i][0], (*g)[i][1]};
    return o;
}

template <typename Map>
nlohmann::json Dict(const std::optional<Map>& m) {
    if (!m) return nullptr;
    nlohmann::json o = nlohmann::json::object();
    for (const auto& [k, v] : *m) o[std::to_string(k)] = v;
    return o;
}

// The same content as a library tree. Its objects sort their keys, so the
// text differs in order, not in size or content.
nlohmann::json ToTree(const Container_SaveData& r) {
    nlohmann::json j;
    j["versionNumber"] = r.versionNumber;
    j["isTermAgreed"] = r.isTermAgreed;
    j["numCoin"] = r.numCoin;
    j["numJewel"] = r.numJewel;
    j["numBattleCoin"] = r.numBattleCoin;
    j["savedGameMode"] = r.savedGameMode;
    j["savedDungeonName"] = r.savedDungeonName;
    j["savedHelperCollectable"] = *r.savedHelperCollectable;
    j["curWaveCount"] = r.curWaveCount;
    j["killCount"] = r.killCount;
    j["bossTrial"] = r.bossTrial;
    j["timeLeft_Boss"] = r.timeLeft_Boss;
    j["healthLeft_Boss"] = r.healthLeft_Boss;
    j["skinName_Boss"] = r.skinName_Boss;
    j["items"] = Rows(r.items);
    j["skinsThatIHave"] = Rows(r.skinsThatIHave);
    j["petsThatIHave"] = Rows(r.petsThatIHave);
    j["curSkin"] = r.curSkin;
    j["curPetSkin"] = r.curPetSkin;
    j["skills"] = Rows(r.skills);
    const ew::DropResult& d = *r.dropResultUnrewarded;
    std::vector<std::int32_t> items;
    for (auto n : d.itemNames) items.push_back(static_cast<std::int32_t>(n));
    j["dropResultUnrewarded"] = {{"theUnitTypeOfDead", static_cast<std::int32_t>(d.theUnitTypeOfDead)},
                                 {"theSkinNameForDead", static_cast<std::int32_t>(d.theSkinNameForDead)},
                                 {"num_Coin", d.num_Coin},
                                 {"num_arenaCoin", d.num_arenaCoin},
                                 {"num_Jewel", d.num_Jewel},
                                 {"itemNames", items},
                                 {"num_SoulPiece", d.num_SoulPiece}};
    j["completedTutList"] = *r.completedTutList;
    j["dungeonStoryInfo"] = Rows(r.dungeonStoryInfo);
    j["dyingStoryInfos"] = Dict(r.dyingStoryInfos);
    j["hasMetSkeletonDragonBefore"] = r.hasMetSkeletonDragonBefore;
    j["hasKilledSkeletonDragonBefore"] = r.hasKilledSkeletonDragonBefore;
    j["hasHitDarkLadyBefore"] = r.hasHitDarkLadyBefore;
    j["achvmntList"] = *r.achvmntList;
    j["accumlatedClickCount"] = r.accumlatedClickCount;
    j["accumCnt_ItemCheap"] = r.accumCnt_ItemCheap;
    j["accumCnt_ItemExpn"] = r.accumCnt_ItemExpn;
    j["usedCouponNumbers"] = *r.usedCouponNumbers;
    j["isFBLiked"] = r.isFBLiked;
    j["isFBShared"] = r.isFBShared;
    j["isRateUsClicked"] = r.isRateUsClicked;
    j["isSheHackedBefore"] = r.isSheHackedBefore;
    j["isDeviceRooted"] = r.isDeviceRooted;
    j["unluckyPlayerRecord"] = Dict(r.unluckyPlayerRecord);
    j["pvp_winningStreak"] = r.pvp_winningStreak;
    j["pvp_losingStreak"] = r.pvp_losingStreak;
    j["pvp_numBattle"] = r.pvp_numBattle;
    j["pvp_lastOpponentRank"] = r.pvp_lastOpponentRank;
    j["diceResultPool_soulpieceMC"] = std::vector<float>(r.diceResultPool_soulpieceMC->begin(),
                                                         r.diceResultPool_soulpieceMC->end());
    return j;
}

struct Quiet {
    Quiet() { ew::SetLogSink([](ew::LogLevel, std::string_view, std::string_view) {}); }
    ~Quiet() { ew::ResetLogSink(); }
};

// Per-iteration times of the runs so far, for the ratio counters.
// Ours and the library's in turns within one benchmark, so each ratio comes
// from the same run, whatever order the benchmarks run in.
template <typename Ours, typename Library>
void OursAgainstLibrary(benchmark::State& state, std::size_t bytes, Ours&& ours, Library&& library) {
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, libraryTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        library();
        libraryTime += Clock::now() - t1;
        oursTime += t1 - t0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(oursTime).count() / n;
    state.counters["library_us"] = std::chrono::duration<double, std::micro>(libraryTime).count() / n;
    state.counters["ours_over_library"] =
        std::chrono::duration<double>(oursTime).count() / std::chrono::duration<double>(libraryTime).count();
    state.counters["bytes"] = static_cast<double>(bytes);
}

// Writing: our writer against the library dumping a tree it already holds,
// and against building that tree from the record and dumping it.
void BM_SaveWriter_AgainstLibraryDump(benchmark::State& state) {
    Quiet quiet;
    const Container_SaveData r = LateGameRecord();
    const nlohmann::json tree = ToTree(r);
    OursAgainstLibrary(
        state, ew::SaveDataJsonUtility::ToJson(r).size(),
        [&] { benchmark::DoNotOptimize(ew::SaveDataJsonUtility::ToJson(r)); },
        [&] { benchmark::DoNotOptimize(tree.dump()); });
}
BENCHMARK(BM_SaveWriter_AgainstLibraryDump);

void BM_SaveWriter_AgainstLibraryBuildAndDump(benchmark::State& state) {
    Quiet quiet;
    const Container_SaveData r = LateGameRecord();
    OursAgainstLibrary(
        state, ew::SaveDataJsonUtility::ToJson(r).size(),
        [&] { benchmark::DoNotOptimize(ew::SaveDataJsonUtility::ToJson(r)); },
        [&] { benchmark::DoNotOptimize(ToTree(r).dump()); });
}
BENCHMARK(BM_SaveWriter_AgainstLibraryBuildAndDump);

// Reading into a whole record against the library's parse into a tree alone
// (taking the fields out of the tree would come on top of it).
void BM_SaveReader_AgainstLibraryParse(benchmark::State& state) {
    Quiet quiet;
    const std::string text = ew::SaveDataJsonUtility::ToJson(LateGameRecord());
    OursAgainstLibrary(
        state, text.size(), [&] { benchmark::DoNotOptimize(ew::LoadDataJsonUtility::FromJson(text)); },
        [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
}
BENCHMARK(BM_SaveReader_AgainstLibraryParse);

}  // namespace
