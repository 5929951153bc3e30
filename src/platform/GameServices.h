#pragma once
// The game-services account: sign-in, the player's identity, achievements
// and leaderboards. Authenticate returns at once; its callback runs on
// the game thread, possibly much later, or inside the call when the answer is
// known without asking anyone (no services at all).
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ew {

class GameServices {
public:
    using AuthCallback = std::function<void(bool success)>;

    virtual ~GameServices() = default;
    // Starts the client; a backend that cannot start throws std::runtime_error.
    virtual void Activate(bool debugLogging) = 0;
    // One sign-in attempt; `done` runs exactly once with the outcome.
    virtual void Authenticate(AuthCallback done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string UserId() const = 0;
    virtual std::string UserName() const = 0;
    // What the gateway must see in the Authorization header for this account's
    // requests; empty when the backend has no such credential.
    virtual std::string GatewayAuthorization() const { return {}; }
    // The code that signs the same account in on another machine; empty when none.
    virtual std::string SignInCode() const { return {}; }
    // A player's place on a leaderboard.
    struct BoardEntry {
        std::int32_t rank = 0;
        std::string userId;
        std::int64_t score = 0;
        std::string userName;  // the alias shown beside the score; may be empty
    };
    // Which rows of a board to read: from the top, or centred on the player.
    struct ScoreQuery {
        enum class From { Top, Player };
        From from = From::Player;
        int rows = 10;
    };
    // One read of a board. `valid` is false when the board could not be read
    // (the rest is then empty); `player` is the signed-in player's own entry
    // when the player has one; `local` marks a board kept on this machine only.
    struct ScorePage {
        bool valid = false;
        bool local = false;
        std::optional<BoardEntry> player;
        std::vector<BoardEntry> rows;
    };
    using SubmitCallback = std::function<void(bool success)>;
    using EntryCallback = std::function<void(const BoardEntry* entry)>;
    using PageCallback = std::function<void(const ScorePage& page)>;
    // Reports `score` to `board`; `done` runs once with whether the board took it.
    // A board keeps a player's best score. Without boards the answer is a
    // refusal, at once.
    virtual void SubmitScore(const std::string& board, std::int64_t score, SubmitCallback done) {
        (void)board, (void)score;
        if (done) done(false);
    }
    // Reads rows of `board`; `done` runs once (an invalid page without boards).
    virtual void LoadScores(const std::string& board, ScoreQuery query, PageCallback done) {
        (void)board, (void)query;
        if (done) done(ScorePage{});
    }
    // The signed-in player's own entry on `board`, or none.
    virtual void LoadPlayerScore(const std::string& board, EntryCallback done) {
        LoadScores(board, ScoreQuery{ScoreQuery::From::Player, 1}, [done = std::move(done)](const ScorePage& page) {
            if (!done) return;
            done(page.valid && page.player ? &*page.player : nullptr);
        });
    }
    // Marks the achievement `achievementId` fully unlocked; `done` runs once
    // with whether it was recorded (a refusal, at once, without achievements).
    virtual void UnlockAchievement(const std::string& achievementId, SubmitCallback done) {
        (void)achievementId;
        if (done) done(false);
    }
    // The achievements recorded as unlocked for this player, in no order.
    virtual std::vector<std::string> UnlockedAchievements() const { return {}; }

    // Advances pending answers; the game calls it once per frame after the HTTP poll.
    virtual void Poll(double /*nowRealSeconds*/) {}
};

// No game services: every sign-in is refused at once, so the game plays
// offline exactly as a player who is not signed in, without a frame of waiting.
class OfflineGameServices : public GameServices {
public:
    void Activate(bool) override {}
    void Authenticate(AuthCallback done) override {
        if (done) done(false);
    }
    bool IsAuthenticated() const override { return false; }
    std::string UserId() const override { return {}; }
    std::string UserName() const override { return {}; }
};

}  // namespace ew
