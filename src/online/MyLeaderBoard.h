#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "online/PvpCandidate.h"
#include "online/TopUserPacketTracker.h"
#include "platform/GameServices.h"

namespace ew {

class Game;
class Object;

// A board entry of the platform's shape, made up from a rank and a value: the
// developer's way to see the rank menu with a standing nobody has. Reporting
// it does nothing.
struct FakeScoreTemplate {
    std::string date;
    std::string formattedValue;
    std::string leaderboardID;
    std::int32_t rank = 0;
    std::string userID;
    std::int64_t value = 0;

    FakeScoreTemplate(std::int32_t rank_, std::int64_t value_)
        : formattedValue(std::to_string(value_)), rank(rank_), value(value_) {}
    void ReportScore(const GameServices::SubmitCallback&) const {}
    GameServices::BoardEntry ToEntry() const { return {rank, userID, value, ""}; }
};

// The player's standing on the five leaderboards. Scores go to the signed-in
// account's boards, or to this machine's own while the player is not signed
// in; a player the anti-tamper guard has flagged reaches no board at all. The
// arena keeps a running score: each won battle adds its points to the last
// known total.
class MyLeaderBoard {
public:
    static constexpr const char* kBestBoard = "leaderboard_best_scores";
    static constexpr const char* kLvlBoard = "leaderboard_lvl_scores";
    static constexpr const char* kCataBoard = "leaderboard_cata_scores";
    static constexpr const char* kPvpBoard = "leaderboard_pvp_scores";
    static constexpr const char* kPowerBoard = "leaderboard_power_level";
    static constexpr const char* kBoards[] = {kBestBoard, kLvlBoard, kCataBoard, kPvpBoard, kPowerBoard};
    static constexpr const char* kAsset = "online/leaderboards.json";
    static constexpr const char* kGeneralCompetition = "종합순위";
    static constexpr const char* kPvpCompetition = "투기장순위";
    // The arena entry the development environment starts from.
    static constexpr std::int32_t kEditorPvpRank = 5147;
    static constexpr std::int64_t kEditorPvpScore = 12345;
    static constexpr int kMinGrowBodyForPvpRead = 160;

    // Each board's identifier on the account, by the board's constant.
    using BoardIds = std::map<std::string, std::string, std::less<>>;
    static std::optional<BoardIds> ParseBoardIds(std::string_view json, std::string* error);
    // The shipped identifiers, read and checked the first time they are asked
    // for; empty when the file was refused (the reason in ShippedLoadError),
    // and then no board is ever reached.
    static const BoardIds& ShippedBoardIds(Game& game);
    static const std::string& ShippedLoadError(Game& game);

    using EntryCallback = std::function<void(const GameServices::BoardEntry& entry, bool local)>;

    static MyLeaderBoard& Of(Game& game);
    MyLeaderBoard();
    MyLeaderBoard(const MyLeaderBoard&) = delete;
    MyLeaderBoard& operator=(const MyLeaderBoard&) = delete;

    // Reads the identifiers (a bad file is reported at start) and answers the
    // dungeon loader's top-player question while `owner` lives.
    void Install(Object& owner);
    // A saved game starts: both leaders are looked up, and a grown dragon's
    // arena entry is read.
    void Init();
    // The leaderboard screen over the battle screen.
    void ShowLeaderboardUI();

    void SubmitSumScore(std::int64_t scoreToSubmit);
    void SubmitLvlScore(std::int64_t scoreToSubmit);
    void SubmitCataScore(std::int64_t scoreToSubmit);
    void SubmitPowerLvl(std::int64_t scoreToSubmit);
    // The player's entry on the best-scores board goes to `callback`, once an
    // answer holds it.
    void UpdateSumScoreLeaderBoardData(EntryCallback callback);

    // The player's own arena entry, once read.
    const std::optional<PvpCandidate>& MyPvpScore() const { return _myPvpScore; }
    void UpdateMyPvpScore();
    void SubmitPvpDeltaScore(std::int64_t deltaValue);
    void SubmitPvpTotalScore(std::int64_t scoreToSubmit);
    // The arena's name for the power board's submission.
    void SubmitPowerLevel(std::int64_t power) { SubmitPowerLvl(power); }

    // Rows of a board by its constant; an invalid page, at once, when no board
    // can be reached.
    void LoadBoard(std::string_view board, GameServices::ScoreQuery query, GameServices::PageCallback done);
    // No board is reached: the player is flagged, or the identifiers were refused.
    bool IsBlocked() const;
    // The boards in force are this machine's own (the player is not signed in).
    bool IsLocal() const;
    // What the player is called beside their own row.
    std::string PlayerAlias() const;

    TopUserPacketTracker& M_GeneralTopUserTracker() { return _generalTracker; }
    TopUserPacketTracker& M_PvpTopUserTracker() { return _pvpTracker; }
    // The score each board last took this run, by the board's constant.
    const std::map<std::string, std::int64_t>& TakenScores() const { return _taken; }

private:
    Game& TheGame() const;
    GameServices& Boards() const;
    // The account's identifier of a board; empty when it has none.
    std::string IdOf(std::string_view board) const;
    // A plain board's submission; `scoreName` names it in the log (none: unlogged).
    void Submit(const char* board, const char* scoreName, std::int64_t scoreToSubmit);
    void Report(const char* board, std::int64_t score, std::function<void(bool)> then = nullptr);
    TopPlayerLine AnswerTopPlayer(bool arena);

    Game* _game = nullptr;
    std::optional<PvpCandidate> _myPvpScore;
    EntryCallback _actionToComposeRankUIText;
    TopUserPacketTracker _generalTracker;
    TopUserPacketTracker _pvpTracker;
    std::map<std::string, std::int64_t> _taken;
    bool _pvpNotOnBoardYet = false;  // the arena board was read and the player has no entry
};

}  // namespace ew
