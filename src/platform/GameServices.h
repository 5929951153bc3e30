#pragma once
// The game-services account: sign-in and the player's identity (and, later,
// achievements and scores). Authenticate returns at once; its callback runs on
// the game thread, possibly much later, or inside the call when the answer is
// known without asking anyone (no services at all).
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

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
    };
    using SubmitCallback = std::function<void(bool success)>;
    using EntryCallback = std::function<void(const BoardEntry* entry)>;
    // Reports `score` to `board`; `done` runs once with whether the board took it.
    // Without boards the answer is a refusal, at once.
    virtual void SubmitScore(const std::string& board, std::int64_t score, SubmitCallback done) {
        (void)board, (void)score;
        if (done) done(false);
    }
    // The signed-in player's own entry on `board`, or none.
    virtual void LoadPlayerScore(const std::string& board, EntryCallback done) {
        (void)board;
        if (done) done(nullptr);
    }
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
