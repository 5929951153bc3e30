/*
 * Submits the player's combat power to the leaderboard after a level-up. Awake registers with four
 * level monitors, and their notifications all end in SubmitPlayerPowerLvl, which reads the current
 * levels from the player's skill controller, so the level passed along isn't used. Nothing is sent
 * without a sign-in, a player or enough GrowBody levels.
 */
#include "arena/PvpSubInfoHandler.h"

#include "combat/Player.h"
#include "combat/SkillController.h"
#include "core/ObserverLocator.h"
#include "online/MyAzFunction.h"
#include "online/MyLeaderBoard.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/PvpPacket.h"

namespace ew {

PvpSubInfoHandler* PvpSubInfoHandler::Instance() { return InstanceOf<PvpSubInfoHandler>(); }

void PvpSubInfoHandler::Awake() {
    auto& loc = ObserverLocator::Instance();
    loc.GrowBodyLvlMonitor().RegisterAsObserver(this);
    loc.PenLvlMonitor().RegisterAsObserver(this);
    loc.ResiLvlMonitor().RegisterAsObserver(this);
    loc.AdditionalHpLvlMonitor().RegisterAsObserver(this);
}

void PvpSubInfoHandler::OnNotify(int, ObservableState state) {
    switch (state) {
        case ObservableState::GrowBodyLevelUp:
        case ObservableState::PenLevelUp:
        case ObservableState::ResiLevelUp:
        case ObservableState::AdditionalHpLvlUp: SubmitPlayerPowerLvl(); break;
        default: Trace::Warning("something wrong"); break;
    }
}

void PvpSubInfoHandler::SubmitPlayerPowerLvl() {
    if (!MyAzFunction::IsSignedInOrEditor()) return;
    auto* player = Player::Instance();
    if (!player) return;
    auto& sc = player->m_skillController();
    // Level 199 is turned away, level 200 is submitted.
    if (sc.GetCurSkillLvl(SkillName::GrowBody) < kMinGrowBodyToRegister) {
        Trace::Msg("I am too low to register powerlvl");
        return;
    }
    EngineLog::Info("I will submit new powerlvl on leaderboard.");
    ++_submissions;
    MyLeaderBoard::Of(game()).SubmitPowerLevel(PlayerCombatPower(sc));
}

std::int64_t PvpSubInfoHandler::PlayerCombatPower(const SkillController& skills) {
    // Filling a PvpPacket gives the player's number through the same CombatPower that
    // AnnounceOpponent shows for an opponent, so the two can be compared.
    PvpPacket me;
    me.grwB = skills.GetCurSkillLvl(SkillName::GrowBody);
    me.hp = skills.GetCurSkillLvl(SkillName::HitPoint);
    me.pen = skills.GetCurSkillLvl(SkillName::Penetration);
    me.resi = skills.GetCurSkillLvl(SkillName::Resist);
    return me.CombatPower();
}

}  // namespace ew
