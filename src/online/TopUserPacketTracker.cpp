/*
 * Finds out who leads one board and keeps that player's id, alias and dragon for display.
 * UpdateTopUserPacket asks for a single row; OnTopPage then either fills the packet from this
 * player's own data or passes the id to RequestUserPacket, whose reply overwrites alias and skin
 * in OnRetrieveUserPacket. Both callbacks hold `this`, so the tracker has to outlive its requests.
 * Line may be called at any stage and shows what has arrived so far.
 */
#include "online/TopUserPacketTracker.h"

#include "combat/Player.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "online/MyAzFunction.h"
#include "online/MyLeaderBoard.h"
#include "online/RawUserInfoFromServer.h"
#include "platform/Trace.h"

namespace ew {

namespace {
// 0 when there is no player or no current dragon.
std::int32_t OwnSkin() {
    auto* player = Player::Instance();
    const UnitInfo* dra = player ? player->curDraInfo() : nullptr;
    return dra ? static_cast<std::int32_t>(dra->TheSkinName()) : 0;
}

bool IsDragonOfTable(std::int32_t skin) {
    return skin != 0 && DBLocator::Instance() &&
           DBLocator::S_unitDB().GetDragonDBSlot(static_cast<CharSkinName>(skin)) != nullptr;
}
}  // namespace

void TopUserPacketTracker::UpdateTopUserPacket() {
    _updated = true;
    _boards->LoadBoard(_m_leaderboardID, {GameServices::ScoreQuery::From::Top, 1},
                       [this](const GameServices::ScorePage& page) { OnTopPage(page); });
}

void TopUserPacketTracker::OnTopPage(const GameServices::ScorePage& page) {
    // A failed or empty read leaves the packet as the previous one filled it.
    if (!page.valid || page.rows.empty()) return;
    const GameServices::BoardEntry& top = page.rows.front();
    // The machine's own board holds only this player: nobody to ask the gateway about.
    if (page.local) {
        _packet.id = top.userId;
        _packet.alias = _boards->PlayerAlias();
        _packet.skinName = OwnSkin();
        return;
    }
    // The board's own name serves until the resume brings the one the gateway keeps.
    if (!top.userName.empty()) _packet.alias = top.userName;
    RequestUserPacket(top.userId);
}

void TopUserPacketTracker::RequestUserPacket(const std::string& userID) {
    if (userID.empty()) return;
    _packet.id = userID;
    auto* gateway = MyAzFunction::Instance();
    if (!gateway) {
        Trace::Msg("no gateway to ask for the resume of {}", userID);
        return;
    }
    gateway->GetOtherUserResume(userID, [this](const RawUserInfoFromServer& resume) { OnRetrieveUserPacket(resume); });
}

void TopUserPacketTracker::OnRetrieveUserPacket(const RawUserInfoFromServer& topUserPacketFromServer) {
    _packet.alias = topUserPacketFromServer._alias;
    // A skin the dragon table does not hold cannot be shown, so this player's own dragon takes its
    // place.
    _packet.skinName = IsDragonOfTable(topUserPacketFromServer.skinID) ? topUserPacketFromServer.skinID : OwnSkin();
}

TopPlayerLine TopUserPacketTracker::Line() const {
    return {_competitionName, _packet.alias, static_cast<CharSkinName>(_packet.skinName)};
}

}  // namespace ew
