#pragma once
#include <cstdint>

#include "core/IObserver.h"
#include "platform/Object.h"

namespace ew {

class SkillController;

// Keeps the player's combat power on the power-level board: submitted again
// whenever one of the levels it is made of goes up.
class PvpSubInfoHandler : public Component, public IObserver<int> {
public:
    static constexpr int kMinGrowBodyToRegister = 200;

    static PvpSubInfoHandler* Instance();
    void Awake() override;
    void OnNotify(int level, ObservableState state) override;
    void SubmitPlayerPowerLvl();
    // The player's combat power, from the same levels an opponent's resume
    // carries: what the board gets and the arena's upgrade view shows.
    static std::int64_t PlayerCombatPower(const SkillController& skills);
    // The top user of the arena is read by the leaderboards; nothing here.
    void RequestPvpTopUserPacket() {}
    void OnRetrievePvpTopUserPacket() {}
    int Submissions() const { return _submissions; }

private:
    int _submissions = 0;
};

}  // namespace ew
