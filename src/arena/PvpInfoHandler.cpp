#include "arena/PvpInfoHandler.h"

#include "core/GameRequests.h"
#include "data/DBLocator.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

PvpInfoHandler* PvpInfoHandler::Instance() { return InstanceOf<PvpInfoHandler>(); }

void PvpInfoHandler::Awake() {
    _m_skillController = std::make_unique<SkillController>(DBLocator::S_SkillDB());
    _m_skillController->M_statMonitor().SetTheUnitType(UnitType::Mob_Boss_Collectable);
    _m_skillController->InitStatMonitor();
    game().DontDestroyOnLoad(gameObject());
    if (auto* gateway = MyAzFunction::Instance()) gateway->SetOpponentListener(this);
}

void PvpInfoHandler::OnDestroy() {
    if (auto* gateway = MyAzFunction::Instance()) gateway->SetOpponentListener(nullptr);
}

// Filled in by the arena's opponent handling; until then an opponent that
// arrives is only noted.
void PvpInfoHandler::OnRetrieveOppoentResume(const RawUserInfoFromServer& resume) {
    Trace::Msg("placeholder arena: opponent {} not taken yet", resume._id);
}
void PvpInfoHandler::OnBlockerText(const std::string& text, bool showRetry) {
    GameRequests::Of(game()).arenaBlockerText.Raise(text, showRetry);
}
void PvpInfoHandler::RequestCandidate() {}
void PvpInfoHandler::OnRetrieveUnacceptableOpponent() {}
void PvpInfoHandler::OnFailRetrieveFirebaseData() {}
void PvpInfoHandler::RequestRevenge(const PvpPacket&) {}
void PvpInfoHandler::RequestMirror() {}
bool PvpInfoHandler::ResolveRemotePacket(const RawUserInfoFromServer&, PvpPacket&) const { return false; }
bool PvpInfoHandler::IsThisAcceptableOpponent() { return false; }
void PvpInfoHandler::CreatePvpOpponent() {}
void PvpInfoHandler::CreateEnemyPet() {}
void PvpInfoHandler::RemoveEnemyPet() {}
void PvpInfoHandler::OnKillPvpOpponent() {}
void PvpInfoHandler::OnLostPvpOpponent() {}
std::int64_t PvpInfoHandler::CalcPvpPointEarned() const { return 0; }

}  // namespace ew
