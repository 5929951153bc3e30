#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "combat/PvpOpponent.h"
#include "online/MyAzFunction.h"
#include "savedata/PvpPacket.h"

namespace ew {

class EloMC;
class Pet;

// Owns the arena opponent: asks the matchmaker for a rank, fetches the resume
// there, turns it into the live opponent, and books how the battle ended.
class PvpInfoHandler : public PvpOpponent, public MyAzFunction::OpponentListener {
public:
    static PvpInfoHandler* Instance();
    void Awake() override;
    void OnDestroy() override;

    // An ordinary opponent, after the challenge button took the fee.
    void RequestCandidate();
    void OnRetrieveOppoentResume(const RawUserInfoFromServer& resume) override;
    void OnBlockerText(const std::string& text, bool showRetry) override;
    void OnRetrieveUnacceptableOpponent();
    // The blocker's retry button: a similar rank.
    void OnFailRetrieveFirebaseData();
    void RequestRevenge(const PvpPacket& packetToRevenge);
    void RequestMirror();

    bool ResolveRemotePacket(const RawUserInfoFromServer& reply, PvpPacket& packet) const;
    bool IsThisAcceptableOpponent();

    // The arena wave's battle set-up and end.
    void CreatePvpOpponent();
    void CreateEnemyPet();
    void RemoveEnemyPet();
    void OnKillPvpOpponent();
    void OnLostPvpOpponent();
    std::int64_t CalcPvpPointEarned() const;

    const PvpPacket& OpponentPacket() const { return _opponentPacket; }
    EloMC& M_eloMC();
    bool HasMatchmaker() const { return static_cast<bool>(_m_eloMC); }
    Pet* R_pet();

private:
    // In the arena, with no opponent yet, while the blocker shows.
    bool InArenaWaitingState();
    MyAzFunction* Gateway();
    void AnnounceOpponent();

    PvpPacket _opponentPacket;
    std::shared_ptr<EloMC> _m_eloMC;  // created on first use
    Pet* r_pet = nullptr;
};

}  // namespace ew
