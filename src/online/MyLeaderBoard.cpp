/*
 * Sends scores to named boards and reads entries back, after translating each board constant into
 * the identifier held in a shipped JSON file. That file is parsed once per game into a map that is
 * either complete or empty, and an empty map blocks the submissions and reads made here. Plain
 * scores go through Submit to Report. Arena points are added to a running total, so that total
 * must be read, or the board found to hold none, before a win can be submitted. Answers arrive
 * through callbacks that capture this object, so it has to outlive the requests it has started.
 */
#include "online/MyLeaderBoard.h"

// assets/online/leaderboards.json, one object:
//
//   "boards": each of the five boards' constant names (leaderboard_best_scores,
//       leaderboard_lvl_scores, leaderboard_cata_scores, leaderboard_pvp_scores,
//       leaderboard_power_level) with its identifier on the game-services account.
//
// An identifier is 1 to 64 letters, digits, '_', '-' or '.', and no two boards
// share one. Unknown keys are refused, so a misspelt board is not silently dropped.

#include <fmt/format.h>

#include <exception>
#include <set>

#include "combat/Player.h"
#include "combat/SkillController.h"
#include "core/GameServicesIdentity.h"
#include "core/Mng_Game.h"
#include "data/AssetReader.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

namespace {
constexpr std::size_t kMaxIdLength = 64;

// The ranges are plain ASCII comparisons, so the answer does not vary with the locale as isalnum's
// can, and a byte outside ASCII is refused.
bool IdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}
}  // namespace

// All or nothing: the first fault found ends the read with no map, so a caller never has to handle
// a half-filled one.
class BoardIdReader : public AssetReader {
public:
    explicit BoardIdReader(std::string* error) : AssetReader(error) { SetFile(MyLeaderBoard::kAsset); }

    std::optional<MyLeaderBoard::BoardIds> Read(std::string_view text) {
        json root;
        if (!ParseObject(std::string(text), root) || !OnlyKeys(root, "", {"boards"})) return std::nullopt;
        const json* boards = Field(root, "", "boards");
        if (!boards) return std::nullopt;
        if (!boards->is_object()) {
            Fail("boards", "must be an object");
            return std::nullopt;
        }
        if (!OnlyKeys(*boards, "boards.", {MyLeaderBoard::kBestBoard, MyLeaderBoard::kLvlBoard, MyLeaderBoard::kCataBoard,
                                           MyLeaderBoard::kPvpBoard, MyLeaderBoard::kPowerBoard}))
            return std::nullopt;
        MyLeaderBoard::BoardIds ids;
        std::set<std::string> seen;
        // Walking kBoards rather than the file's own keys means each board is asked for whether or
        // not the file lists it, and faults come up in the order of the constants.
        for (const char* board : MyLeaderBoard::kBoards) {
            const std::string field = std::string("boards.") + board;
            std::string id;
            if (!Str(*boards, "boards.", board, id)) return std::nullopt;
            // The limit is inclusive: 64 characters pass, 65 are refused.
            if (id.empty() || id.size() > kMaxIdLength) {
                Fail(field, fmt::format("must be 1 to {} characters", kMaxIdLength));
                return std::nullopt;
            }
            for (char c : id)
                if (!IdChar(c)) {
                    Fail(field, fmt::format("'{}' may hold only letters, digits, '_', '-' and '.'", id));
                    return std::nullopt;
                }
            // insert reports false when the identifier is already in the set. If the level board
            // repeats the best-scores identifier, the fault is put on the level board, because it
            // comes later in kBoards.
            if (!seen.insert(id).second) {
                Fail(field, fmt::format("'{}' is the identifier of another board too", id));
                return std::nullopt;
            }
            // Moving the string out is fine here: the set holds its own copy for the later
            // comparisons.
            ids.emplace(board, std::move(id));
        }
        return ids;
    }
};

std::optional<MyLeaderBoard::BoardIds> MyLeaderBoard::ParseBoardIds(std::string_view json, std::string* error) {
    return BoardIdReader(error).Read(json);
}

namespace {
// Held as a game singleton, so the read in the constructor happens once and its outcome, good or
// bad, is kept for later calls. A refusal leaves the map empty, which is what IsBlocked tests.
struct ShippedBoards {
    ShippedBoards() {
        auto text = FindAsset(MyLeaderBoard::kAsset);
        std::optional<MyLeaderBoard::BoardIds> read;
        if (!text) error = fmt::format("assets/{}: file is missing", MyLeaderBoard::kAsset);
        else read = MyLeaderBoard::ParseBoardIds(*text, &error);
        if (read) ids = std::move(*read);
        else EngineLog::Error("leaderboard identifiers refused, no score reaches a board: {}", error);
    }
    MyLeaderBoard::BoardIds ids;
    std::string error;
};
}  // namespace

const MyLeaderBoard::BoardIds& MyLeaderBoard::ShippedBoardIds(Game& game) { return game.Singleton<ShippedBoards>().ids; }
const std::string& MyLeaderBoard::ShippedLoadError(Game& game) { return game.Singleton<ShippedBoards>().error; }

// Stores the game on each call, so the methods work against the game they were reached through;
// until then TheGame falls back to the current one.
MyLeaderBoard& MyLeaderBoard::Of(Game& game) {
    auto& boards = game.Singleton<MyLeaderBoard>();
    boards._game = &game;
    return boards;
}

MyLeaderBoard::MyLeaderBoard()
    : _generalTracker(*this, kGeneralCompetition, kBestBoard), _pvpTracker(*this, kPvpCompetition, kPvpBoard) {}

Game& MyLeaderBoard::TheGame() const { return _game ? *_game : Game::Current(); }
GameServices& MyLeaderBoard::Boards() const { return BoardServices(TheGame()); }

// A board without an identifier gives an empty string, not an error. The map compares with
// std::less<>, so the string_view is looked up without building a std::string.
std::string MyLeaderBoard::IdOf(std::string_view board) const {
    const BoardIds& ids = ShippedBoardIds(TheGame());
    auto it = ids.find(board);
    return it == ids.end() ? std::string() : it->second;
}

// Asked afresh by each submission and read, so a flag raised during play takes effect at the next
// one. Without a Mng_Game instance the identifiers alone decide.
bool MyLeaderBoard::IsBlocked() const {
    // A flagged player never reaches the boards, the machine's own included.
    auto* mng = Mng_Game::Instance();
    return (mng && mng->Guard().IsFlagged()) || ShippedBoardIds(TheGame()).empty();
}

bool MyLeaderBoard::IsLocal() const { return !TheGame().Singleton<GameServicesIdentity>().isConnected; }

std::string MyLeaderBoard::PlayerAlias() const {
    const auto& id = TheGame().Singleton<GameServicesIdentity>();
    return id.alias.empty() ? std::string("나") : id.alias;
}

void MyLeaderBoard::Install(Object& owner) {
    // The result is not needed: asking for it builds the singleton, which reads the file now
    // instead of at the first score.
    ShippedBoardIds(TheGame());
    GameRequests::Of(TheGame()).topPlayer.Answer(owner, [this](bool arena) { return AnswerTopPlayer(arena); });
}

// Nothing here waits: the line is taken straight after the read is started, so it shows whatever
// the tracker holds at that moment.
TopPlayerLine MyLeaderBoard::AnswerTopPlayer(bool arena) {
    TopUserPacketTracker& tracker = arena ? _pvpTracker : _generalTracker;
    // A new game has not been through Init: its first loader card starts the read.
    if (!tracker.WasUpdated()) tracker.UpdateTopUserPacket();
    return tracker.Line();
}

void MyLeaderBoard::Init() {
    _generalTracker.UpdateTopUserPacket();
    _pvpTracker.UpdateTopUserPacket();
    auto* player = Player::Instance();
    // The bound is inclusive: level 160 reads the arena entry, level 159 does not.
    if (player && player->m_skillController().GetCurSkillLvl(SkillName::GrowBody) >= kMinGrowBodyForPvpRead)
        UpdateMyPvpScore();
}

void MyLeaderBoard::ShowLeaderboardUI() {
    if (!GameRequests::Of(TheGame()).leaderboardScreen.Raise()) Trace::Msg("there is no leaderboard screen to show");
}

// Makes no block check of its own, so callers must ask IsBlocked first. The board pointer is kept
// until the answer comes and must still be valid then; the callers here pass the class's
// constants. When an answer arrives, `then` hears of a failure as well as a success, but only a
// success is recorded as taken.
void MyLeaderBoard::Report(const char* board, std::int64_t score, std::function<void(bool)> then) {
    const std::string id = IdOf(board);
    try {
        Boards().SubmitScore(id, score, [this, board, id, score, then = std::move(then)](bool ok) {
            if (ok) {
                EngineLog::Info("Request to report score to leaderboard ID({}) finished successfully.", id);
                _taken[board] = score;
            } else {
                EngineLog::Info("Request to report score to leaderboard with ID({}) failed.", id);
            }
            if (then) then(ok);
        });
    } catch (const std::exception& e) {
        Trace::Warning("the board {} refused the report: {}", id, e.what());
    }
}

void MyLeaderBoard::Submit(const char* board, const char* scoreName, std::int64_t scoreToSubmit) {
    if (IsBlocked()) return;
    if (scoreName) EngineLog::Info("I will submit {} score : {}", scoreName, scoreToSubmit);
    Report(board, scoreToSubmit);
}

void MyLeaderBoard::SubmitSumScore(std::int64_t scoreToSubmit) { Submit(kBestBoard, "sum", scoreToSubmit); }
void MyLeaderBoard::SubmitLvlScore(std::int64_t scoreToSubmit) { Submit(kLvlBoard, "lvl", scoreToSubmit); }
void MyLeaderBoard::SubmitCataScore(std::int64_t scoreToSubmit) { Submit(kCataBoard, "cata", scoreToSubmit); }
void MyLeaderBoard::SubmitPowerLvl(std::int64_t scoreToSubmit) { Submit(kPowerBoard, nullptr, scoreToSubmit); }

// One callback is kept in a member, so a second call before the answer replaces the first
// callback, and the first good answer uses up whichever is stored. When the player is blocked the
// callback is neither stored nor run.
void MyLeaderBoard::UpdateSumScoreLeaderBoardData(EntryCallback callback) {
    if (IsBlocked()) return;
    _actionToComposeRankUIText = std::move(callback);
    const GameServices& services = Boards();
    EngineLog::Info("current user : {} authed ? {}", services.UserName(), services.IsAuthenticated());
    try {
        Boards().LoadScores(IdOf(kBestBoard), {GameServices::ScoreQuery::From::Player, 10},
                            [this](const GameServices::ScorePage& page) {
                                // An invalid page, or one without the player, leaves the callback
                                // stored, so a later answer can still serve it.
                                if (!page.valid || !page.player) return;
                                EngineLog::Info("new updated player score : {}", page.player->score);
                                // Cleared before the call: the callback may ask again.
                                if (auto action = std::move(_actionToComposeRankUIText)) {
                                    // A moved-from std::function is left in an unspecified state,
                                    // so the member has to be emptied explicitly for the next test
                                    // of it to be reliable.
                                    _actionToComposeRankUIText = nullptr;
                                    action(*page.player, page.local);
                                }
                            });
    } catch (const std::exception& e) {
        Trace::Warning("the best-scores board could not be read: {}", e.what());
        _actionToComposeRankUIText = nullptr;
    }
}

void MyLeaderBoard::LoadBoard(std::string_view board, GameServices::ScoreQuery query, GameServices::PageCallback done) {
    const std::string id = IdOf(board);
    // A blocked player or an unknown board gets a default page inside this very call, so the
    // caller must be ready for `done` to run before LoadBoard returns.
    if (IsBlocked() || id.empty()) {
        if (done) done(GameServices::ScorePage{});
        return;
    }
    try {
        Boards().LoadScores(id, query, std::move(done));
    } catch (const std::exception& e) {
        Trace::Warning("the board {} could not be read: {}", id, e.what());
    }
}

// A valid answer replaces the whole entry, or marks the player as absent from the board. An
// invalid page changes neither, so a failed read does not pass for an absent player.
void MyLeaderBoard::UpdateMyPvpScore() {
    if (IsBlocked()) return;
    if (Mng_Game::InEditor()) {
        // Seeded only while empty: the total grows with accepted submissions, and seeding it again
        // would put it back to 12345.
        if (!_myPvpScore) {
            _myPvpScore = PvpCandidate(kEditorPvpRank, TheGame().Singleton<GameServicesIdentity>().playerId, kEditorPvpScore);
            EngineLog::Info("I inited userPvpScore : {}", kEditorPvpScore);
        }
        return;
    }
    try {
        Boards().LoadScores(IdOf(kPvpBoard), {GameServices::ScoreQuery::From::Player, 1},
                            [this](const GameServices::ScorePage& page) {
                                if (!page.valid) return;
                                // Read well without the player: not on the board yet.
                                _pvpNotOnBoardYet = !page.player;
                                if (!page.player) return;
                                _myPvpScore = PvpCandidate(page.player->rank, page.player->userId, page.player->score);
                                EngineLog::Info("I updated myPvpScore : rank {} / score {}", page.player->rank,
                                                page.player->score);
                            });
    } catch (const std::exception& e) {
        Trace::Warning("the arena board could not be read: {}", e.what());
    }
}

// Works from what the last read established. With a known total the points are added to it; with a
// board known to lack the player they are the total, so a first win worth 30 submits 30; with
// neither known, this call only starts the read.
void MyLeaderBoard::SubmitPvpDeltaScore(std::int64_t deltaValue) {
    if (IsBlocked()) return;
    // Only a submission puts a player on the board: waiting for an entry
    // there would drop every win of a player who has none.
    if (!_myPvpScore && _pvpNotOnBoardYet) {
        Trace::Msg("not on the arena board yet: this win's points are the first total");
        SubmitPvpTotalScore(deltaValue);
        return;
    }
    if (!_myPvpScore) {
        EngineLog::Info("UserPvpScore is not inited Yet. so i will init it first.");
        UpdateMyPvpScore();
        return;
    }
    EngineLog::Info("delta score for pvpScoreLeaderboard : {}", deltaValue);
    // A stored total of 12345 and a win worth 25 submit 12370. The stored total itself changes
    // only once the board has accepted the report.
    SubmitPvpTotalScore(_myPvpScore->score + deltaValue);
}

// Takes a whole total, not points to add. It checks the block again because it is public and can
// be called without going through SubmitPvpDeltaScore.
void MyLeaderBoard::SubmitPvpTotalScore(std::int64_t scoreToSubmit) {
    if (IsBlocked()) return;
    EngineLog::Info("I will submit pvp leaderboard : {}", scoreToSubmit);
    Report(kPvpBoard, scoreToSubmit, [this, scoreToSubmit](bool ok) {
        // A refused report keeps the old total: the next win adds to it again.
        if (ok && _myPvpScore) _myPvpScore->score = scoreToSubmit;
        // The first total made an entry: its rank is the board's to say.
        if (ok && !_myPvpScore) UpdateMyPvpScore();
    });
}

}  // namespace ew
