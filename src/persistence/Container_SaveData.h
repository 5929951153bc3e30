#pragma once
// The one record a save is made of: a fresh record is built for every save,
// broadcast on the save-request monitor, and each owner writes its own fields.
// Fields are added here as their owners come into the game; a new record holds
// empty text, zeros and false.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ew {

class Container_SaveData {
public:
    std::string versionNumber;
    bool isTermAgreed = false;
    std::int32_t savedGameMode = 0;
    std::int32_t savedDungeonName = 0;
    // [index of the last sequential field collectable, the wave it was called on]; none until written.
    std::optional<std::vector<std::int32_t>> savedHelperCollectable;
    std::int32_t curWaveCount = 0;
    std::int32_t killCount = 0;
    std::int32_t bossTrial = 0;
    float timeLeft_Boss = 0;
    std::int64_t healthLeft_Boss = 0;
    std::int32_t skinName_Boss = 0;
    std::int32_t curSkin = 0;
    std::int32_t curPetSkin = 0;
    // Rows [SkillName value, level]; none until the player writes it.
    std::optional<std::vector<std::array<std::int32_t, 2>>> skills;
    std::int64_t numCoin = 0;
    std::int64_t numJewel = 0;
    std::int64_t numBattleCoin = 0;
    // Rows [CharSkinName value, pieces held]: dragons, then pets; none until written.
    std::optional<std::vector<std::array<std::int32_t, 2>>> skinsThatIHave;
    std::optional<std::vector<std::array<std::int32_t, 2>>> petsThatIHave;
    // CharSkinName value -> failed soul-piece rolls since that dragon's last success.
    std::optional<std::map<std::int32_t, std::int32_t>> unluckyPlayerRecord;
    bool isRateUsClicked = false;
    bool isSheHackedBefore = false;
    bool isDeviceRooted = false;
};

}  // namespace ew
