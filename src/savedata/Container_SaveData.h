#pragma once
// The one record a save is made of: a fresh record is built for every save,
// broadcast on the save-request monitor, and each owner writes its own fields.
// The field order is also the key order of the save text, so new fields go
// where they belong, not at the end. A new record holds empty text, zeros,
// false and none, except the achievement list, which starts empty.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/DropResult.h"
#include "data/Enums.h"

namespace ew {

class Container_SaveData {
public:
    using Grid2 = std::vector<std::array<std::int32_t, 2>>;
    using Grid3 = std::vector<std::array<std::int32_t, 3>>;

    std::string versionNumber;  // "major.minor.patch" of the build that wrote it
    bool isTermAgreed = false;
    std::int64_t numCoin = 0;
    std::int64_t numJewel = 0;
    std::int64_t numBattleCoin = 0;
    std::int32_t savedGameMode = 0;     // GameMode_Dragon; a load always resumes in combat mode
    std::int32_t savedDungeonName = 0;  // DungeonName
    // [index of the last sequential field collectable, the wave it was called on]; none until written.
    std::optional<std::vector<std::int32_t>> savedHelperCollectable;
    std::int32_t curWaveCount = 0;
    std::int32_t killCount = 0;
    std::int32_t bossTrial = 0;  // BossTrial
    float timeLeft_Boss = 0;
    std::int64_t healthLeft_Boss = 0;
    std::int32_t skinName_Boss = 0;  // CharSkinName
    // Rows [item id, quantity] in item-pool order.
    std::optional<Grid2> items;
    // Rows [CharSkinName value, pieces held]: dragons in group order; pets apart.
    std::optional<Grid2> skinsThatIHave;
    std::optional<Grid2> petsThatIHave;
    std::int32_t curSkin = 0;
    std::int32_t curPetSkin = 0;
    // Rows [SkillName value, level]; none until the player writes it.
    std::optional<Grid2> skills;
    std::optional<DropResult> dropResultUnrewarded;  // a boss reward shown but not yet collected
    std::optional<std::vector<std::int32_t>> completedTutList;  // Tut_Goal values
    // Rows [DungeonName value, story flag bits].
    std::optional<Grid2> dungeonStoryInfo;
    // CharSkinName value of a dying-story boss -> its story was told.
    std::optional<std::map<std::int32_t, bool>> dyingStoryInfos;
    bool hasMetSkeletonDragonBefore = false;
    bool hasKilledSkeletonDragonBefore = false;
    bool hasHitDarkLadyBefore = false;
    // One "id,quantity,rewardsSpared" entry per achievement, appended by each drawer.
    std::optional<std::vector<std::string>> achvmntList = std::vector<std::string>{};
    // Kept only so old and new saves carry the same keys; nothing counts them.
    std::int64_t accumlatedClickCount = 0;
    std::int32_t accumCnt_ItemCheap = 0;
    std::int32_t accumCnt_ItemExpn = 0;
    // Never written to a save.
    std::optional<Grid3> dungeonVisitLogs;
    std::optional<std::vector<std::string>> usedCouponNumbers;
    bool isFBLiked = false;
    bool isFBShared = false;
    bool isRateUsClicked = false;
    bool isSheHackedBefore = false;
    bool isDeviceRooted = false;
    // CharSkinName value -> failed soul-piece rolls since that dragon's last success.
    std::optional<std::map<std::int32_t, std::int32_t>> unluckyPlayerRecord;
    std::int32_t pvp_winningStreak = 0;
    std::int32_t pvp_losingStreak = 0;
    std::int32_t pvp_numBattle = 0;
    std::int32_t pvp_lastOpponentRank = 0;
    // Pre-drawn values of the random soul-piece machine, front first.
    std::optional<std::deque<float>> diceResultPool_soulpieceMC;

    // Field-by-field check used to verify a save in developer mode. The first
    // difference is written to the engine log and ends the comparison.
    static bool Compare(const Container_SaveData& a, const Container_SaveData& b);

    static bool Compare(const std::optional<std::vector<std::int32_t>>& a,
                        const std::optional<std::vector<std::int32_t>>& b);
    static bool Compare(const std::optional<Grid2>& a, const std::optional<Grid2>& b);
    static bool Compare(const std::optional<DropResult>& a, const std::optional<DropResult>& b);
    static bool Compare(const std::optional<std::map<std::int32_t, bool>>& a,
                        const std::optional<std::map<std::int32_t, bool>>& b);
    static bool Compare(const std::optional<std::vector<std::string>>& a,
                        const std::optional<std::vector<std::string>>& b);
    static bool Compare(const std::optional<std::map<std::int32_t, std::int32_t>>& a,
                        const std::optional<std::map<std::int32_t, std::int32_t>>& b);
    static bool Compare(const std::optional<std::deque<float>>& a, const std::optional<std::deque<float>>& b);
    static bool Compare(const DropItemList& a, const DropItemList& b);
};

}  // namespace ew
