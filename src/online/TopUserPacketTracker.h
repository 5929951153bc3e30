#pragma once
#include <string>

#include "core/GameRequests.h"
#include "platform/GameServices.h"
#include "savedata/PvpPacket.h"

namespace ew {

class MyLeaderBoard;
struct RawUserInfoFromServer;

// Who leads one competition, for the dungeon loader's card: the board's first
// entry names the player, and the gateway's resume of that player gives the
// alias and the dragon shown.
class TopUserPacketTracker {
public:
    TopUserPacketTracker(MyLeaderBoard& boards, std::string competitionName, std::string board)
        : _boards(&boards), _competitionName(std::move(competitionName)), _m_leaderboardID(std::move(board)) {}

    const std::string& M_CompetitionName() const { return _competitionName; }
    // The board's constant name (MyLeaderBoard::kBestBoard ...), not its identifier.
    const std::string& LeaderboardID() const { return _m_leaderboardID; }
    const PvpPacket& M_TopUserPacket() const { return _packet; }
    // A read has been started at least once.
    bool WasUpdated() const { return _updated; }

    // Reads the board's first entry and asks for that player's resume.
    void UpdateTopUserPacket();
    void RequestUserPacket(const std::string& userID);
    void OnRetrieveUserPacket(const RawUserInfoFromServer& topUserPacketFromServer);
    // The competition's name with what is known of its leader.
    TopPlayerLine Line() const;

private:
    void OnTopPage(const GameServices::ScorePage& page);

    MyLeaderBoard* _boards;
    std::string _competitionName;
    std::string _m_leaderboardID;
    PvpPacket _packet;
    bool _updated = false;
};

}  // namespace ew
