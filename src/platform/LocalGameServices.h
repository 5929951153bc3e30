#pragma once
// The boards and achievements of a player who is not signed in: kept in this
// machine's preference store, so an offline player still sees their own
// standing (a board of one) and keeps what they unlocked. Sign-in is always
// refused: for the gateway this player stays not connected.
#include <functional>

#include "platform/GameServices.h"
#include "platform/PrefStore.h"

namespace ew {

class LocalGameServices final : public OfflineGameServices {
public:
    static constexpr const char* kBoardKeyPrefix = "localBoard.";
    static constexpr const char* kAchievementsKey = "localAchievements";
    // The name the offline player's row carries.
    static constexpr const char* kLocalPlayerId = "local";

    // `prefs` is asked at every call, so a store swapped in later is the one used.
    explicit LocalGameServices(std::function<PrefStore&()> prefs) : _prefs(std::move(prefs)) {}

    void SubmitScore(const std::string& board, std::int64_t score, SubmitCallback done) override;
    void LoadScores(const std::string& board, ScoreQuery query, PageCallback done) override;
    void UnlockAchievement(const std::string& achievementId, SubmitCallback done) override;
    std::vector<std::string> UnlockedAchievements() const override;

private:
    std::function<PrefStore&()> _prefs;
};

}  // namespace ew
