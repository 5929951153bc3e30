/*
 * Carries one arena opponent from a leaderboard rank to a booked result, with _opponentPacket as
 * the state shared by all steps. RequestCandidate sends a rank to the gateway, and the reply comes
 * back later through OnRetrieveOppoentResume, which fills the packet and either announces the
 * opponent or asks for another rank. Revenge and mirror battles fill the packet directly and skip
 * the fetch and the level check. CreatePvpOpponent then loads the packet's levels, and the kill
 * and loss handlers report the outcome.
 */
#include "arena/PvpInfoHandler.h"

#include <algorithm>
#include <fmt/format.h>

#include "arena/EloMC.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "core/GameRequests.h"
#include "economy/Mng_Drop.h"
#include "data/SkillDB.h"
#include "data/SkillInfo.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "online/MyLeaderBoard.h"
#include "online/RemoteSetting.h"
#include "waves/Mng_Wave.h"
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
}

// The gateway may be created after this handler: it is told who listens
// with every request.
MyAzFunction* PvpInfoHandler::Gateway() {
    auto* gateway = MyAzFunction::Instance();
    if (gateway) gateway->SetOpponentListener(this);
    return gateway;
}

// Takes the listener away so that a reply arriving later doesn't call a destroyed handler. It asks
// for the gateway directly, since Gateway() would register this object again.
void PvpInfoHandler::OnDestroy() {
    if (auto* gateway = MyAzFunction::Instance()) gateway->SetOpponentListener(nullptr);
}

namespace {
int MaxLvlOf(SkillName n) {
    const SkillInfo* info = DBLocator::S_SkillDB().GetSkillInfo(n);
    return info ? info->MaxLvl() : 1;
}
// Forces a level into 1 to the skill's maximum, so a reply of 0 becomes 1. The inner max keeps the
// upper bound from falling below 1, which std::clamp doesn't allow.
int Clamp1(int v, SkillName n) { return std::clamp(v, 1, std::max(1, MaxLvlOf(n))); }
int PlayerLvl(SkillName n) {
    auto* player = Player::Instance();
    return player ? player->m_skillController().GetCurSkillLvl(n) : 1;
}
CharSkinName PlayerSkin() {
    auto* player = Player::Instance();
    return player && player->curDraInfo() ? player->curDraInfo()->TheSkinName() : CharSkinName::Dra_Basic_Baby;
}
}  // namespace

EloMC& PvpInfoHandler::M_eloMC() {
    if (!_m_eloMC) _m_eloMC = EloMC::CreateOnFirstUse(game());
    return *_m_eloMC;
}

// Guards the steps that follow a delayed reply. PvpWave::OnRequestEnemy moves the trial on from
// NotMetYet, so once an opponent is taken a second reply can't overwrite the packet. An unanswered
// blocker request counts as not showing.
bool PvpInfoHandler::InArenaWaitingState() {
    auto* wave = Mng_Wave::Instance();
    if (!wave || wave->CurDungeon() != DungeonName::Arena || wave->CurBossTrial() != BossTrial::NotMetYet) return false;
    return GameRequests::Of(game()).arenaBlockerShowing.Ask().value_or(false);
}

void PvpInfoHandler::RequestCandidate() {
    const int rank = M_eloMC().GetNextOpponentRank();
    if (auto* gateway = Gateway()) gateway->GetOpponentResume(rank);
}

void PvpInfoHandler::OnBlockerText(const std::string& text, bool showRetry) {
    // A reply for a player who has left the arena or closed the blocker is dropped.
    if (!InArenaWaitingState()) return;
    GameRequests::Of(game()).arenaBlockerText.Raise(text, showRetry);
}

void PvpInfoHandler::OnRetrieveOppoentResume(const RawUserInfoFromServer& reply) {
    if (!InArenaWaitingState()) return;
    GameRequests::Of(game()).arenaBlockerText.Raise("대전 상대를 생성 중...", false);
    // The packet may still hold an earlier opponent, a revenge or a mirror, and
    // ResolveRemotePacket writes only the fields a reply carries, so it is reset first.
    _opponentPacket.Reset();
    _opponentPacket.score = 123;
    ResolveRemotePacket(reply, _opponentPacket);
    if (!IsThisAcceptableOpponent()) {
        OnRetrieveUnacceptableOpponent();
        return;
    }
    AnnounceOpponent();
}

bool PvpInfoHandler::ResolveRemotePacket(const RawUserInfoFromServer& reply, PvpPacket& packet) const {
    packet.id = reply._id;
    packet.alias = reply._alias;
    packet.rank = reply.rank;
    packet.grwB = Clamp1(reply.grwB, SkillName::GrowBody);
    packet.anger = Clamp1(reply.anger, SkillName::Anger);
    packet.cDmg = Clamp1(reply.cDmg, SkillName::CriDmg);
    packet.bPool = Clamp1(reply.bPool, SkillName::BerserkerPool);
    packet.bDur = Clamp1(reply.bDur, SkillName::BerserkerDur);
    packet.aSpd = Clamp1(reply.aSpd, SkillName::AttackSpd);
    packet.hp = Clamp1(reply.hp, SkillName::HitPoint);
    packet.pen = reply.pen;
    packet.resi = reply.resi;
    const auto skin = static_cast<CharSkinName>(reply.skinID);
    // A skin the unit database has no slot for is replaced by the player's own.
    packet.skinName = static_cast<std::int32_t>(DBLocator::S_unitDB().GetDragonDBSlot(skin) ? skin : PlayerSkin());
    packet.petSkin = reply.petSkinID;
    return true;
}

// Only the very first battle is filtered by level, and an equal level passes. A refusal leads to
// OnRetrieveUnacceptableOpponent, whose new request ends here again; IsFixedEnough stops that loop
// after five corrections, whatever the level.
bool PvpInfoHandler::IsThisAcceptableOpponent() {
    EloMC& elo = M_eloMC();
    if (!elo.IsVeryFirstBattle()) return true;
    return PlayerLvl(SkillName::GrowBody) >= _opponentPacket.grwB || elo.IsFixedEnough();
}

void PvpInfoHandler::OnRetrieveUnacceptableOpponent() {
    if (!InArenaWaitingState()) return;
    // The new rank is computed only when there is a gateway to ask, so a missing one doesn't use
    // up a correction.
    if (auto* gateway = Gateway()) gateway->GetOpponentResume(
            M_eloMC().GetFixedOpponentRankForVeryFirstBattle(PlayerLvl(SkillName::GrowBody), _opponentPacket.grwB));
}

void PvpInfoHandler::OnFailRetrieveFirebaseData() {
    if (!InArenaWaitingState()) return;
    if (auto* gateway = Gateway()) gateway->GetOpponentResume(M_eloMC().GetSimilarOpponentRank());
}

// Needs neither the matchmaker nor the gateway: the stored packet already holds the whole
// opponent.
void PvpInfoHandler::RequestRevenge(const PvpPacket& packetToRevenge) {
    _opponentPacket = packetToRevenge;
    AnnounceOpponent();
}

void PvpInfoHandler::RequestMirror() {
    auto* player = Player::Instance();
    const int pet = player && player->r_Pet ? player->r_Pet->GetPetSkinCode() : 0;
    // The id "mirror" is what PvpWave::OnRequestEnemy looks for to choose the wallpaper. All
    // levels are the player's own except GrowBody, which is shifted by a draw from the game's
    // random stream, not the matchmaker's.
    _opponentPacket = PvpPacket("mirror", "고스트", 99999, 10, static_cast<std::int32_t>(PlayerSkin()), pet,
                                PlayerLvl(SkillName::GrowBody) + game().random().Range(-20, 100),
                                PlayerLvl(SkillName::Anger), PlayerLvl(SkillName::CriDmg),
                                PlayerLvl(SkillName::BerserkerPool), PlayerLvl(SkillName::BerserkerDur),
                                PlayerLvl(SkillName::AttackSpd), PlayerLvl(SkillName::HitPoint),
                                PlayerLvl(SkillName::Penetration), PlayerLvl(SkillName::Resist));
    AnnounceOpponent();
}

void PvpInfoHandler::AnnounceOpponent() {
    const std::string info = fmt::format("ID : {0}\n전투력 : {1}", _opponentPacket.alias, _opponentPacket.CombatPower());
    if (auto* wave = Mng_Wave::Instance()) wave->OnRequestPvpEnemy(info);
}

void PvpInfoHandler::CreatePvpOpponent() {
    NetPlayerLevels levels;
    levels.hp = _opponentPacket.hp;
    levels.grwB = _opponentPacket.grwB;
    levels.aSpd = _opponentPacket.aSpd;
    levels.anger = _opponentPacket.anger;
    levels.cDmg = _opponentPacket.cDmg;
    levels.bPool = _opponentPacket.bPool;
    levels.bDur = _opponentPacket.bDur;
    levels.pen = _opponentPacket.pen;
    levels.resi = _opponentPacket.resi;
    m_skillController().LoadNetPlayer(levels);
    // The win's battle coins follow the opponent's place on the board.
    if (auto* drop = Mng_Drop::Instance()) drop->SetArenaStanding(_opponentPacket.rank, RemoteSetting::Current().MatchboardSize);
}

// The component is looked up until one is found and then kept; callers must still expect null.
Pet* PvpInfoHandler::R_pet() {
    if (!r_pet) r_pet = gameObject().GetComponent<Pet>();
    return r_pet;
}

void PvpInfoHandler::CreateEnemyPet() {
    if (Pet* pet = R_pet()) pet->ChangePet(static_cast<CharSkinName>(_opponentPacket.petSkin), false);
}

void PvpInfoHandler::RemoveEnemyPet() {
    EngineLog::Info("I remove pet skin instance");
    if (Pet* pet = R_pet()) pet->ChangePet(CharSkinName::Unknown, false);
}

void PvpInfoHandler::OnKillPvpOpponent() {
    auto& req = GameRequests::Of(game());
    // Asked before arenaRecordBattle is raised, so the answer can't depend on what its listeners
    // do. A revenge win still earns points, but leaves the streaks and the battle count alone.
    const bool revenge = req.arenaWasRevengeBattle.Ask().value_or(false);
    req.arenaRecordBattle.Raise(true, _opponentPacket);
    MyLeaderBoard::Of(game()).SubmitPvpDeltaScore(CalcPvpPointEarned());
    if (!revenge) M_eloMC().OnBattleResult(true);
}

void PvpInfoHandler::OnLostPvpOpponent() {
    auto& req = GameRequests::Of(game());
    const bool revenge = req.arenaWasRevengeBattle.Ask().value_or(false);
    req.arenaRecordBattle.Raise(false, _opponentPacket);
    if (!revenge) M_eloMC().OnBattleResult(false);
}

// The nearer the opponent is to the top, the more points a win earns. On 80000 places rank 78000
// gives x = 0.975 and 1 point, rank 10000 gives 0.125 and 4, rank 3000 gives 0.0375 and 5. Without
// a board size x is 1, which earns the minimum.
std::int64_t PvpInfoHandler::CalcPvpPointEarned() const {
    const int board = RemoteSetting::Current().MatchboardSize;
    const float x = board > 0 ? static_cast<float>(_opponentPacket.rank) / static_cast<float>(board) : 1.0f;
    if (x > 0.8f) return 1;
    if (x > 0.4f) return 2;
    if (x > 0.2f) return 3;
    if (x > 0.05f) return 4;
    return 5;
}

}  // namespace ew
