#pragma once
#include <cstdint>
#include <memory>

#include "core/IObserver.h"
#include "platform/Random.h"

namespace ew {

class Container_SaveData;
class Game;

// The matchmaker: which matchboard rank the next arena opponent is fetched
// from. It remembers the last opponent's rank and the player's winning or
// losing streak, and moves up the board after wins and down after losses, in
// steps that grow with the distance from the top (rank 1 is the strongest).
// A new player starts at a rank chosen from the GrowBody level, fights a
// placement period with larger steps, and the very first opponent may be
// corrected until it is not stronger than the player.
class EloMC : public IObserver<Container_SaveData> {
public:
    enum class StreakCondition {
        UnKnown = 0,
        UndefinedWS = 1,
        ShortWS = 2,
        LongWS = 3,
        UndefinedLS = 4,
        ShortLS = 5,
        LongLS = 6,
    };

    static constexpr std::int32_t MAX_NUM_FIX_FOR_FIRST_BATTLE = 4;
    static constexpr std::int32_t kMaxStreak = 100000;
    // The placement period: the bottom of the board moves in larger steps
    // while fewer battles than this have been fought.
    static constexpr std::int32_t kPlacementBattles = 16;
    // A loaded battle count is kept at this: no rule looks further.
    static constexpr std::int32_t kMaxLoadedBattles = 100;
    // Used when the setting in force names no board.
    static constexpr std::int32_t kDefaultMatchboardSize = 80000;

    // `curLvl` is the player's GrowBody level. The draws come from a stream of
    // its own, seeded from the game's seed, so creating the matchmaker never
    // shifts the battle's random numbers.
    EloMC(Game& game, int curLvl, int sizeMatchboard);

    // The opponent handler's matchmaker, made on first arena use: the player's
    // GrowBody level now and the matchboard of the setting in force, with the
    // saved state of the start-up load taken over (OnConstruct).
    static std::unique_ptr<EloMC> CreateOnFirstUse(Game& game);

    // Where a player of this GrowBody level starts on a board of this size.
    static int StartingRank(int growBodyLvl, int sizeMatchboard);

    // Registers for the save request and takes the state of the record the
    // start-up load applied, when there is one.
    void OnConstruct();
    // Takes the saved state from `loaded` (nothing when null).
    void OnLoad(const Container_SaveData* loaded);

    bool IsVeryFirstBattle() const { return _numBattle == 0; }
    bool IsFixedEnough() const { return _numFix > MAX_NUM_FIX_FOR_FIRST_BATTLE; }
    bool IsPlacementTest() const { return _numBattle < kPlacementBattles; }

    // Each of these also remembers the result as the last opponent's rank.
    int GetNextOpponentRank();
    // A retry after a failed fetch: a rank a few places away.
    int GetSimilarOpponentRank();
    // The very first opponent was stronger than the player: a weaker one,
    // further down the more levels it was above.
    int GetFixedOpponentRankForVeryFirstBattle(int myGrowBodyLvl, int opponentGrwB);

    StreakCondition GetStreakCondition() const;
    // Not for revenge battles.
    void OnBattleResult(bool isWin);

    void OnNotify(Container_SaveData& record, ObservableState state) override;

    std::int32_t WinningStreak() const { return _winningStreak; }
    std::int32_t LosingStreak() const { return _losingStreak; }
    std::int32_t NumBattle() const { return _numBattle; }
    std::int32_t LastOpponentRank() const { return _lastOpponentRank; }
    std::int32_t SizeMatchboard() const { return _sizeMatchboard; }
    std::int32_t NumFix() const { return _numFix; }

private:
    struct Band;
    int StepInBand(const Band& band, int r);
    int ClampToBoard(std::int64_t rank) const;

    Game& _game;
    Random _random;
    bool _registered = false;

    std::int32_t _winningStreak = 0;
    std::int32_t _losingStreak = 0;
    std::int32_t _numBattle = 0;
    std::int32_t _lastOpponentRank = 0;
    std::int32_t _sizeMatchboard = 0;
    std::int32_t _numFix = 0;
};

}  // namespace ew
