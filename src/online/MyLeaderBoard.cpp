#include "online/MyLeaderBoard.h"

#include "core/GameServicesIdentity.h"
#include "online/MyAzFunction.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

MyLeaderBoard& MyLeaderBoard::Of(Game& game) { return game.Singleton<MyLeaderBoard>(); }

void MyLeaderBoard::UpdateMyPvpScore() {
    if (!MyAzFunction::IsSignedInOrEditor()) return;
    Game& game = Game::Current();
    game.gameServices().LoadPlayerScore(kPvpBoard, [this](const GameServices::BoardEntry* entry) {
        if (!entry) return;
        _myPvpScore = PvpCandidate(entry->rank, entry->userId, entry->score);
        EngineLog::Info("I updated myPvpScore : rank {} / score {}", entry->rank, entry->score);
    });
}

void MyLeaderBoard::SubmitPvpDeltaScore(std::int64_t deltaValue) {
    if (!MyAzFunction::IsSignedInOrEditor()) return;
    if (!_myPvpScore) {
        EngineLog::Info("UserPvpScore is not inited Yet. so i will init it first.");
        UpdateMyPvpScore();
        return;
    }
    EngineLog::Info("delta score for pvpScoreLeaderboard : {}", deltaValue);
    SubmitPvpTotalScore(_myPvpScore->score + deltaValue);
}

void MyLeaderBoard::SubmitPvpTotalScore(std::int64_t scoreToSubmit) {
    EngineLog::Info("I will submit pvp leaderboard : {}", scoreToSubmit);
    Game::Current().gameServices().SubmitScore(kPvpBoard, scoreToSubmit, [this, scoreToSubmit](bool ok) {
        // A refused report keeps the old total: the next win adds to it again.
        if (ok && _myPvpScore) _myPvpScore->score = scoreToSubmit;
    });
}

void MyLeaderBoard::SubmitPowerLevel(std::int64_t power) {
    Game::Current().gameServices().SubmitScore(kPowerBoard, power, nullptr);
}

}  // namespace ew
