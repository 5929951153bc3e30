/*
 * Builds the save records the tests start from, one as JSON text and the others as C++ values.
 * kSmallPlayerText and SmallPlayer() describe the same player, so an edit to one needs the same
 * edit in the other. EveryFieldFilled() starts from SmallPlayer() and takes its pending reward
 * from BossReward(), so a change in either reaches it too. Each function returns a new record by
 * value, which a test may alter without touching another test's data.
 */
#pragma once
// Records shared by the save tests: the small returning player whose text is
// known by heart, and a record with every field filled.
#include <string_view>

#include "savedata/Container_SaveData.h"

namespace ew::testing_save {

// The pieces are joined by the compiler with nothing between them, so each piece but the last has
// to end in its own comma. Key order matters too: the restart test compares it with the order of
// the keys in a save the game wrote.
inline constexpr std::string_view kSmallPlayerText =
    R"({"versionNumber":"2.4.1","isTermAgreed":true,"numCoin":1500,"numJewel":20,"numBattleCoin":0,)"
    R"("savedGameMode":4,"savedDungeonName":1,"savedHelperCollectable":[0,0],"curWaveCount":12,"killCount":3,)"
    R"("bossTrial":1,"timeLeft_Boss":0,"healthLeft_Boss":0,"skinName_Boss":0,"items":{"r_0":[1,2],"r_1":[10,0]},)"
    R"("skinsThatIHave":{"r_0":[1,10],"r_1":[2,3]},"petsThatIHave":{},"curSkin":1,"curPetSkin":0,)"
    R"("skills":{"r_0":[10,1],"r_1":[20,5]},"dropResultUnrewarded":null,"completedTutList":[1,2,3],)"
    R"("dungeonStoryInfo":{},"dyingStoryInfos":{},"hasMetSkeletonDragonBefore":false,)"
    R"("hasKilledSkeletonDragonBefore":false,"hasHitDarkLadyBefore":false,"achvmntList":["1,0,0"],)"
    R"("accumlatedClickCount":0,"accumCnt_ItemCheap":0,"accumCnt_ItemExpn":0,"usedCouponNumbers":[],)"
    R"("isFBLiked":false,"isFBShared":false,"isRateUsClicked":false,"isSheHackedBefore":false,)"
    R"("isDeviceRooted":false,"unluckyPlayerRecord":{},"pvp_winningStreak":0,"pvp_losingStreak":0,)"
    R"("pvp_numBattle":0,"pvp_lastOpponentRank":0,"diceResultPool_soulpieceMC":[0.5,0.25]})";

// Fields that are zero, false or null in the text are mostly not set here and rely on the record's
// defaults.
inline Container_SaveData SmallPlayer() {
    Container_SaveData r;
    r.versionNumber = "2.4.1";
    r.isTermAgreed = true;
    r.numCoin = 1500;
    r.numJewel = 20;
    r.savedGameMode = 4;
    r.savedDungeonName = 1;
    r.savedHelperCollectable = std::vector<std::int32_t>{0, 0};
    r.curWaveCount = 12;
    r.killCount = 3;
    r.bossTrial = 1;
    // Each inner list is one numbered row of the text: {1, 2} stands there as "r_0":[1,2] and {10,
    // 0} as "r_1":[10,0].
    r.items = Container_SaveData::Grid2{{1, 2}, {10, 0}};
    r.skinsThatIHave = Container_SaveData::Grid2{{1, 10}, {2, 3}};
    // Set but empty, which the text writes as {}; an optional left unset is null instead.
    r.petsThatIHave = Container_SaveData::Grid2{};
    r.curSkin = 1;
    r.skills = Container_SaveData::Grid2{{10, 1}, {20, 5}};
    r.completedTutList = std::vector<std::int32_t>{1, 2, 3};
    r.dungeonStoryInfo = Container_SaveData::Grid2{};
    r.dyingStoryInfos = std::map<std::int32_t, bool>{};
    r.achvmntList = std::vector<std::string>{"1,0,0"};
    r.usedCouponNumbers = std::vector<std::string>{};
    r.unluckyPlayerRecord = std::map<std::int32_t, std::int32_t>{};
    // Both values are exact in binary floating point, so they can be compared with == after a trip
    // through text.
    r.diceResultPool_soulpieceMC = std::deque<float>{0.5f, 0.25f};
    return r;
}

inline DropResult BossReward() {
    DropResult d;
    d.theUnitTypeOfDead = static_cast<UnitType>(40);
    d.theSkinNameForDead = static_cast<CharSkinName>(45);
    d.num_Coin = 1200;
    d.num_Jewel = 1;
    d.itemNames = {ItemName::Berserker, ItemName::Bster_AutoAttack};
    return d;
}

// Every field away from its default, including the extremes of the number types.
inline Container_SaveData EveryFieldFilled() {
    // Fields not overwritten below, such as items, skills and completedTutList, keep the small
    // player's values.
    Container_SaveData r = SmallPlayer();
    r.versionNumber = "10.0.3";
    r.numCoin = 5'000'000'000'000'000;
    r.numJewel = 9'000'000'000;
    r.numBattleCoin = 77;
    r.savedGameMode = static_cast<std::int32_t>(GameMode_Dragon::CombatMode);
    r.savedDungeonName = 15;
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // before the minus sign applies.
    r.savedHelperCollectable = std::vector<std::int32_t>{3, -2147483647 - 1};
    r.curWaveCount = 2147483647;
    r.killCount = 9;
    r.bossTrial = 32;
    // 17.375 is exact in a float, so the compare test can expect these very digits in the log
    // line.
    r.timeLeft_Boss = 17.375f;
    // The lowest 64-bit value, as a subtraction for the same reason: its positive counterpart fits
    // no signed 64-bit type.
    r.healthLeft_Boss = -9'223'372'036'854'775'807 - 1;
    r.skinName_Boss = 45;
    r.petsThatIHave = Container_SaveData::Grid2{{60, 4}};
    r.curPetSkin = 60;
    r.dropResultUnrewarded = BossReward();
    r.dropResultUnrewarded->num_arenaCoin = 3;
    r.dungeonStoryInfo = Container_SaveData::Grid2{{2, 5}, {3, 1}};
    r.dyingStoryInfos = std::map<std::int32_t, bool>{{-4, false}, {45, true}};
    r.hasMetSkeletonDragonBefore = true;
    r.hasKilledSkeletonDragonBefore = true;
    r.hasHitDarkLadyBefore = true;
    r.achvmntList = std::vector<std::string>{"1,0,0", "2,5,1", "56,3,0"};
    r.accumlatedClickCount = 0;
    r.usedCouponNumbers = std::vector<std::string>{"WELCOME2024", "드래곤"};
    r.isFBLiked = true;
    r.isFBShared = true;
    r.isRateUsClicked = true;
    r.isSheHackedBefore = true;
    r.isDeviceRooted = true;
    r.unluckyPlayerRecord = std::map<std::int32_t, std::int32_t>{{12, 3}, {40, -1}};
    r.pvp_winningStreak = 4;
    r.pvp_losingStreak = 1;
    r.pvp_numBattle = 100;
    r.pvp_lastOpponentRank = 321;
    // Includes the largest finite float and a value that calls for an exponent or many decimals.
    r.diceResultPool_soulpieceMC = std::deque<float>{0.1f, 1.0f, 0.0f, 3.4028235e38f, 1.0e-7f, 0.33333334f};
    return r;
}

}  // namespace ew::testing_save
