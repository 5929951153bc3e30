#pragma once
// The boards and achievements of a player who is not signed in: kept in this
// machine's preference store, so an offline player still sees their own
// standing (a board of one) and keeps what they unlocked. Sign-in is always
// refused: for the gateway this player stays not connected.
#include <functional>
#include <string>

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

    // The alias the player's own row shows (the game's player name); empty
    // until the game knows one.
    void SetPlayerName(std::string name) { _playerName = std::move(name); }
    const std::string& PlayerName() const { return _playerName; }

    // Keeps the better of `score` and the stored best; a lower report is
    // taken. Every answer here runs inside the call: nothing is waited for.
    void SubmitScore(const std::string& board, std::int64_t score, SubmitCallback done) override;
    void LoadScores(const std::string& board, ScoreQuery query, PageCallback done) override;
    // Refuses an id that could not be kept in the stored list (empty, with a
    // comma or a control character, or longer than 128).
    void UnlockAchievement(const std::string& achievementId, SubmitCallback done) override;
    // The stored list without its empty, damaged or repeated entries.
    std::vector<std::string> UnlockedAchievements() const override;

private:
    std::function<PrefStore&()> _prefs;
    std::string _playerName;
};

}  // namespace ew
