#pragma once
// A player's resume as the gateway sends it back (opponents and top players).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

struct RawUserInfoFromServer {
    std::string _id;
    std::string _alias;
    std::string dt;
    std::int32_t aSpd = 0, anger = 0, bDur = 0, bPool = 0, cDmg = 0, grwB = 0, hp = 0, pen = 0, petSkinID = 0, resi = 0,
                 skinID = 0, rank = 0;

    // None when the text is not a JSON object, or a known key holds the wrong
    // kind of value; unknown keys are ignored, missing ones stay empty or 0.
    static std::optional<RawUserInfoFromServer> CreateFromJson(std::string_view text);
    // `ownId` is the player's own account id: nobody fights themselves.
    bool ValidateForOpponentResume(const std::string& ownId) const;
    bool ValidateForTopUserResume() const;
};

}  // namespace ew
