/*
 * Turns battle results into the leaderboard rank of the next arena opponent. OnBattleResult keeps
 * the streaks and the battle count, and GetNextOpponentRank derives a new rank from the last one
 * and the streak, band by band. The other two rank requests shift the same remembered rank, for a
 * retry or for a very first opponent above the player's level. A request changes that rank at
 * once, so two in a row move it twice without a battle between them. OnLoad and OnNotify carry the
 * state from and to the save record.
 */
#include "arena/EloMC.h"

#include <algorithm>

#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "online/RemoteSetting.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {

// One band of the board below rank 200: a random step for a short win or
// loss, fixed steps for streaks. `Won` and `Lost` spell the first words of the
// log labels, `where` the band's part of them.
struct EloMC::Band {
    const char* won;
    const char* lost;
    const char* where;
    int wonLo, wonHi;  // random [wonLo, wonHi) after a win without a streak
    int shortWS, longWS, shortLS, longLS;
    int lostLo, lostHi;  // random [lostLo, lostHi) otherwise
    bool clamped;        // only the bottom of the board keeps the result on it
};

namespace {
constexpr std::uint64_t kStreamSalt = 0x656C6F6D61746368ull;
}  // namespace

// The board size is settled before StartingRank runs, because the starting rank is computed from
// it.
EloMC::EloMC(Game& game, int curLvl, int sizeMatchboard) : _game(game), _random(game.random().SeedValue() ^ kStreamSalt) {
    if (sizeMatchboard < 1) {
        // A setting without a board would send ranks off its top or below 0,
        // which the gateway refuses: the player would never get an opponent.
        Trace::Warning("no matchboard size in the setting ({}), the default {} is used", sizeMatchboard,
                       kDefaultMatchboardSize);
        sizeMatchboard = kDefaultMatchboardSize;
    }
    _sizeMatchboard = sizeMatchboard;
    _lastOpponentRank = StartingRank(curLvl, sizeMatchboard);
    Trace::Msg("I just created ELO MC");
}

std::unique_ptr<EloMC> EloMC::CreateOnFirstUse(Game& game) {
    const int level = GameRequests::Of(game).growBodyLevel.Ask().value_or(1);
    auto elo = std::make_unique<EloMC>(game, level, RemoteSetting::Current().MatchboardSize);
    elo->OnConstruct();
    return elo;
}

// Higher levels start nearer the top. On 80000 places level 300 starts at 78000, level 301 at
// 72000 and level 1401 at 3200. On 1500 places M - 2000 is negative for a low level, so the result
// is 1500.
int EloMC::StartingRank(int L, int M) {
    auto part = [M](double f) { return static_cast<int>(static_cast<double>(M) * f); };
    int rank;
    if (L > 1400) rank = part(0.04);
    else if (L > 1300) rank = part(0.08);
    else if (L > 1200) rank = part(0.09);
    else if (L > 1100) rank = part(0.10);
    else if (L > 900) rank = part(0.20);
    else if (L > 700) rank = part(0.30);
    else if (L > 500) rank = part(0.60);
    else if (L > 300) rank = part(0.90);
    else rank = M - 2000;
    // A board smaller than the margin above its bottom: start at the bottom.
    if (rank < 1) rank = std::max(M, 1);
    return rank;
}

void EloMC::OnConstruct() {
    if (!_registered) {
        ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
        _registered = true;
    }
    auto* mng = _game.Instance<Mng_Game>();
    OnLoad(mng ? mng->ContainerLoaded() : nullptr);
}

void EloMC::OnLoad(const Container_SaveData* loaded) {
    if (!loaded) return;
    _winningStreak = std::clamp(loaded->pvp_winningStreak, 0, kMaxStreak);
    _losingStreak = std::clamp(loaded->pvp_losingStreak, 0, kMaxStreak);
    _numBattle = std::clamp(loaded->pvp_numBattle, 0, kMaxLoadedBattles);
    // With no battle on record, the level-based starting rank set by the constructor stays in
    // force.
    if (_numBattle != 0) _lastOpponentRank = loaded->pvp_lastOpponentRank;
}

// The longer streak is tested first, since 5 wins also pass the test for 3. One or two wins give
// UndefinedWS. One or two losses give UndefinedLS, and so does no battle at all: a new player's
// first step is that of a loser.
EloMC::StreakCondition EloMC::GetStreakCondition() const {
    Trace::Msg("WinStreak : {}, LoseStreak : {}", _winningStreak, _losingStreak);
    if (_winningStreak > 0 && _losingStreak > 0) Trace::Warning("Something wrong! You cant have both winning-losing streak");
    if (_winningStreak >= 5) return StreakCondition::LongWS;
    if (_winningStreak >= 3) return StreakCondition::ShortWS;
    if (_losingStreak >= 5) return StreakCondition::LongLS;
    if (_losingStreak >= 3) return StreakCondition::ShortLS;
    if (_winningStreak >= 1) return StreakCondition::UndefinedWS;
    return StreakCondition::UndefinedLS;
}

int EloMC::ClampToBoard(std::int64_t rank) const {
    return static_cast<int>(std::clamp<std::int64_t>(rank, 1, std::max(_sizeMatchboard, 1)));
}

int EloMC::StepInBand(const Band& b, int r) {
    const char* word;
    std::int64_t next;
    switch (GetStreakCondition()) {
        case StreakCondition::UndefinedWS:
            word = b.won;
            next = r + _random.Range(b.wonLo, b.wonHi);
            break;
        case StreakCondition::ShortWS:
            word = "ShortWS";
            next = r + b.shortWS;
            break;
        case StreakCondition::LongWS:
            word = "LongWS";
            next = r + b.longWS;
            break;
        case StreakCondition::ShortLS:
            word = "ShortLS";
            next = r + b.shortLS;
            break;
        case StreakCondition::LongLS:
            word = "LongLS";
            next = r + b.longLS;
            break;
        default:
            word = b.lost;
            next = r + _random.Range(b.lostLo, b.lostHi);
            break;
    }
    // The bands without the clamp begin far enough down to stay above 0: k500 is entered from 201
    // at best, and its largest climb, 130, leads to 71.
    const int rank = b.clamped ? ClampToBoard(next) : static_cast<int>(next);
    Trace::Msg("{} at {}, WILL MEET : {}", word, b.where, rank);
    return rank;
}

// Limits are tested from the top of the board down, so each band begins just past the one before.
// A long win streak climbs from 9000 to 8000, but from 30000 to 25000.
int EloMC::GetNextOpponentRank() {
    static constexpr Band k500{"WON", "LOST", "< 500 RANK", -30, 5, -50, -130, 60, 150, -5, 30, false};
    static constexpr Band k2000{"WON", "LOST", "< 2000 RANK", -60, -30, -120, -200, 120, 250, 30, 60, false};
    static constexpr Band k10000{"WON", "LOST", "< 10000 RANK", -300, -100, -600, -1000, 660, 1100, 100, 300, false};
    static constexpr Band k40000{"WON", "LOST", "< 30000 RANK", -600, -300, -2500, -5000, 2700, 5500, 300, 600, false};
    static constexpr Band kBottom{"Won", "Lost", "Over-300-RANK", -4000, -2000, -8000, -15000, 9000, 16000, 2000, 4000, true};
    static constexpr Band kPlacement{"Won",  "Lost", "Over-30000-RANK", -10000, -6000, -13000, -20000,
                                     14000, 21000,  6000,              10000,  true};
    const int r = _lastOpponentRank;
    int rank;
    if (r <= 100) {
        if (_winningStreak > 0) {
            rank = _random.Range(1, 101);
            Trace::Msg("WON at < 100 RANK, WILL MEET : {}", rank);
        } else {
            rank = r + _random.Range(5, 35);
            Trace::Msg("LOST at < 100 RANK, WILL MEET : {}", rank);
        }
    } else if (r <= 200) {
        // Only 5 or more wins have a fixed step here; 3 or 4 count as an ordinary win. The best
        // result is 101 - 20 = 81, so this band needs no clamp.
        if (GetStreakCondition() == StreakCondition::LongWS) {
            rank = r - 20;
            Trace::Msg("LongWS at < 200 RANK, WILL MEET : {}", rank);
        } else if (_winningStreak > 0) {
            rank = r + _random.Range(-20, 5);
            Trace::Msg("WON at < 200 RANK, WILL MEET : {}", rank);
        } else {
            rank = r + _random.Range(-5, 20);
            Trace::Msg("LOST at < 200 RANK, WILL MEET : {}", rank);
        }
    } else if (r <= 500) {
        rank = StepInBand(k500, r);
    } else if (r <= 2000) {
        rank = StepInBand(k2000, r);
    } else if (r <= 10000) {
        rank = StepInBand(k10000, r);
    } else if (r <= 40000) {
        rank = StepInBand(k40000, r);
    } else if (_numBattle > kPlacementBattles - 1) {
        // Past rank 40000 the battle count picks the table. After 16 finished battles the steps
        // are smaller: a long win streak at 60000 leads to 45000, where the placement table would
        // give 40000.
        rank = StepInBand(kBottom, r);
    } else {
        Trace::Msg("You are under Placement Test");
        rank = StepInBand(kPlacement, r);
    }
    _lastOpponentRank = rank;
    return rank;
}

int EloMC::GetSimilarOpponentRank() {
    // The draw gives -10 to 9, and 0 is drawn again because it would name the same rank. From 500
    // the result lies between 490 and 509.
    int step = 0;
    while (step == 0) step = _random.Range(-10, 10);
    _lastOpponentRank = ClampToBoard(static_cast<std::int64_t>(_lastOpponentRank) + step);
    Trace::Msg("YOU REQUESTED SIMILAR ONE : {}", _lastOpponentRank);
    return _lastOpponentRank;
}

// Moves down by a share of the whole board that grows with the level gap. Level 100 against 220
// gives d = -120 and f = 0.22, so on 80000 places rank 50000 becomes 67600. Each call raises
// _numFix, and after the fifth IsFixedEnough ends the corrections.
int EloMC::GetFixedOpponentRankForVeryFirstBattle(int myGrowBodyLvl, int opponentGrwB) {
    ++_numFix;
    const int d = myGrowBodyLvl - opponentGrwB;
    if (d < 0) {
        double f;
        if (d >= -50) f = 0.11;
        else if (d >= -100) f = 0.16;
        else if (d >= -150) f = 0.22;
        else if (d >= -200) f = 0.33;
        else if (d >= -400) f = 0.44;
        else f = 0.5;
        const auto step = static_cast<std::int64_t>(static_cast<double>(_sizeMatchboard) * f);
        _lastOpponentRank = ClampToBoard(_lastOpponentRank + step);
        Trace::Msg("Fix For Very First Battle : {}", _lastOpponentRank);
    } else {
        Trace::Warning("something wrong");
        _lastOpponentRank += 1;
    }
    return _lastOpponentRank;
}

// Clearing the opposite streak keeps at most one of the two above 0, as GetStreakCondition
// expects. Counting the battle also ends IsVeryFirstBattle, and with it the corrections that
// _numFix limits.
void EloMC::OnBattleResult(bool isWin) {
    _numFix = 0;
    ++_numBattle;
    if (isWin) {
        _winningStreak = std::min(_winningStreak + 1, kMaxStreak);
        _losingStreak = 0;
    } else {
        _winningStreak = 0;
        _losingStreak = std::min(_losingStreak + 1, kMaxStreak);
    }
}

void EloMC::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    Trace::Msg("I got save request for EloMC");
    record.pvp_winningStreak = _winningStreak;
    record.pvp_losingStreak = _losingStreak;
    record.pvp_numBattle = _numBattle;
    record.pvp_lastOpponentRank = _lastOpponentRank;
}

}  // namespace ew
