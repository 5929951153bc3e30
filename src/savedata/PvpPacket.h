#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace ew {

// The arena opponent as it is fought, and as a finished battle remembers it.
struct PvpPacket {
    std::string id;  // account id; "mirror" for the mirror opponent
    std::string alias;
    std::int32_t rank = 0;
    std::int64_t score = 0;
    std::int32_t skinName = 0;  // CharSkinName
    std::int32_t petSkin = 0;   // CharSkinName, 0 for none
    std::int32_t grwB = 1;
    std::int32_t anger = 1;
    std::int32_t cDmg = 1;
    std::int32_t bPool = 1;
    std::int32_t bDur = 1;
    std::int32_t aSpd = 1;
    std::int32_t hp = 1;
    std::int32_t pen = 1;
    std::int32_t resi = 1;

    PvpPacket() = default;
    PvpPacket(std::string id_, std::string alias_, std::int32_t rank_, std::int64_t score_, std::int32_t skinName_,
              std::int32_t petSkin_, std::int32_t grwB_, std::int32_t anger_, std::int32_t cDmg_, std::int32_t bPool_,
              std::int32_t bDur_, std::int32_t aSpd_, std::int32_t hp_, std::int32_t pen_, std::int32_t resi_)
        : id(std::move(id_)), alias(std::move(alias_)), rank(rank_), score(score_), skinName(skinName_),
          petSkin(petSkin_), grwB(grwB_), anger(anger_), cDmg(cDmg_), bPool(bPool_), bDur(bDur_), aSpd(aSpd_),
          hp(hp_), pen(pen_), resi(resi_) {}

    // The "전투력" shown for an opponent and submitted to the power board.
    std::int64_t CombatPower() const {
        return (static_cast<std::int64_t>(pen) + resi) * 100 + static_cast<std::int64_t>(grwB) * 1000 +
               static_cast<std::int64_t>(hp) * 5;
    }

    void Reset() { *this = PvpPacket("", "", -99, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1); }

    bool operator==(const PvpPacket&) const = default;
};

}  // namespace ew
