#pragma once
// The kinds of event on the event bus. The numbers are part of the game's
// vocabulary (achievement drawers are configured with them), so they stay fixed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ew {

enum class ObservableState : std::int32_t {
    ScnPGStarted = 0,
    NumCoinChange = 1,
    NumJewelChange = 2,
    NumSoulPieceChange = 3,
    WaveCountChange = 4,
    SaveRequest = 5,
    GrowBodyLevelUp = 6,
    NumSlimeKill = 7,
    NumSkeletonKill = 8,
    NumBecomeBerserker = 9,
    BerserkerDurLevelUp = 10,
    PlayerAtkSpdLvlUp = 11,
    AnyItemUse = 12,
    DungeonEntered = 13,
    DungeonCleared = 14,
    GameModeChange = 15,
    DungeonChange = 16,
    RedDragonOwned = 17,
    BossTrialChange = 18,
    ItemAutoUse = 19,
    BtnEscapeClicked = 20,
    TotalNumAchvmntRewardSpared = 21,
    WallpaperChange = 22,
    PlayerSkinChange = 23,
    PlayerPetSkinChange = 24,
    PvpSkinChange = 25,
    PlayerStatChange = 26,
    NumPvpCoinChange = 27,
    PenLevelUp = 28,
    ResiLevelUp = 29,
    AdditionalHpLvlUp = 30,
};

// Member name for log lines; a value without a member prints as its number.
inline std::string ToString(ObservableState state) {
    static constexpr std::array<std::string_view, 31> kNames = {
        "ScnPGStarted", "NumCoinChange", "NumJewelChange", "NumSoulPieceChange", "WaveCountChange",
        "SaveRequest", "GrowBodyLevelUp", "NumSlimeKill", "NumSkeletonKill", "NumBecomeBerserker",
        "BerserkerDurLevelUp", "PlayerAtkSpdLvlUp", "AnyItemUse", "DungeonEntered", "DungeonCleared",
        "GameModeChange", "DungeonChange", "RedDragonOwned", "BossTrialChange", "ItemAutoUse",
        "BtnEscapeClicked", "TotalNumAchvmntRewardSpared", "WallpaperChange", "PlayerSkinChange",
        "PlayerPetSkinChange", "PvpSkinChange", "PlayerStatChange", "NumPvpCoinChange", "PenLevelUp",
        "ResiLevelUp", "AdditionalHpLvlUp",
    };
    const auto v = static_cast<std::int32_t>(state);
    if (v >= 0 && v < static_cast<std::int32_t>(kNames.size())) return std::string(kNames[static_cast<std::size_t>(v)]);
    return std::to_string(v);
}

}  // namespace ew
