// The arena's opponent handling and wave, driven in a headless playground
// without a network: opponents come from the record list (revenge) or the
// mirror, which need no fetch.
#include <gtest/gtest.h>

#include "arena/EloMC.h"
#include "arena/PvpInfoHandler.h"
#include "arena/PvpSubInfoHandler.h"
#include "arena/PvpWave.h"
#include "core/GameServicesIdentity.h"
#include "core/ObserverLocator.h"
#include "combat/EachEnemyControl.h"
#include "combat/Player.h"
#include "core/GameRequests.h"
#include "data/DBLocator.h"
#include "data/SkillDB.h"
#include "data/SkillInfo.h"
#include "data/UnitInfo.h"
#include "online/RemoteSetting.h"
#include "scenery/Controller_BG.h"
#include "ui/HudSession.h"
#include "ui/TextOnlyPopupSelector.h"

namespace ew {
namespace {

// A session that already stands in the arena wave, with a watcher object answering what the arena
// asks of its views. Tests steer the answers through revenge and blocker, and read tags and
// records to see what was reported.
class ArenaFlow : public HudSession {
protected:
    ArenaFlow() {
        auto& req = GameRequests::Of(game());
        // The views' side, watched: the name tags and the record list.
        watcher = &game().CreateObject("ArenaWatcher");
        // The answers are registered before the move to the arena wave, so a request raised by the
        // move or by the first frame already finds one.
        req.arenaNameTags.Answer(*watcher, [this](const std::string& p, const std::string& e) { tags = {p, e}; });
        req.arenaRecordBattle.Answer(*watcher, [this](bool win, const PvpPacket& p) { records.emplace_back(win, p); });
        req.arenaWasRevengeBattle.Answer(*watcher, [this] { return revenge; });
        req.arenaBlockerShowing.Answer(*watcher, [this] { return blocker; });
        wave().MoveToPvpWave();
        session->StepFrame();
    }
    PvpInfoHandler& handler() { return *PvpInfoHandler::Instance(); }
    PvpWave& pvp() { return *PvpWave::Instance(); }
    // Looks the popup up afresh on each call and gives null when there is no selector, so a test
    // asserts it before pressing a button.
    TextOnlyPopupBoard* Board() {
        auto* sel = TextOnlyPopupSelector::Instance();
        return sel ? sel->TopmostUpBoard() : nullptr;
    }
    static PvpPacket Opponent(int rank = 3000) {
        // The alias is what the popup text and the name tag are compared with, so changing it here
        // means changing those expected texts too.
        return PvpPacket("acct-9", "상대", rank, 123, static_cast<int>(CharSkinName::Dra_Basic_Baby), 0, 5, 1, 1, 1, 1, 1, 1, 1, 1);
    }

    GameObject* watcher = nullptr;
    std::pair<std::string, std::string> tags;
    std::vector<std::pair<bool, PvpPacket>> records;
    // Both flags are read when the question is asked, so a test can flip one halfway and the next
    // question gets the new answer.
    bool revenge = false, blocker = true;
};

TEST_F(ArenaFlow, AnAnnouncedOpponentFightsAfterThePopupAndTwoPointOneSeconds) {
    ASSERT_EQ(wave().CurDungeon(), DungeonName::Arena);
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::NotMetYet);
    handler().RequestRevenge(Opponent());
    // The request alone moves the trial to Inc_Special, but the fight waits for the popup's OK
    // button.
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::Inc_Special);
    ASSERT_TRUE(Board());
    EXPECT_EQ(Board()->Text()->text, "ID : 상대\n전투력 : 5205");
    Board()->OnPressed_btnOK();
    // The condition is never true, so this plays the full 2.0 seconds and returns false. Together
    // with the 0.3 seconds allowed below, it pins the start of the fight between 2.0 and 2.3
    // seconds after OK.
    EXPECT_TRUE(PlayUntil([] { return false; }, 2.0) == false);
    EXPECT_NE(wave().CurBossTrial(), BossTrial::InCombat_Special);
    ASSERT_TRUE(PlayUntil([&] { return wave().CurBossTrial() == BossTrial::InCombat_Special; }, 0.3));
    ASSERT_TRUE(wave().CurEachEnemyControl());
    // Signed out, the player's tag says so.
    EXPECT_EQ(tags, std::make_pair(std::string("Unknown"), std::string("상대")));
}

TEST_F(ArenaFlow, LeavingDuringThePreparationStopsItBeforeAnyEnemyComes) {
    handler().RequestRevenge(Opponent());
    ASSERT_TRUE(Board());
    Board()->OnPressed_btnOK();
    // Half a second is well inside the 2.1 second wait, so the preparation is still running when
    // the player leaves.
    PlayUntil([] { return false; }, 0.5);
    ASSERT_TRUE(pvp().IsPreparing());
    wave().LeavePvp_N_HeadToField();
    EXPECT_FALSE(pvp().IsPreparing());
    // Three seconds outlast the whole wait: a start that was still pending after leaving would
    // show itself here.
    PlayUntil([] { return false; }, 3);
    EXPECT_NE(wave().CurBossTrial(), BossTrial::InCombat_Special);
}

TEST_F(ArenaFlow, TheMirrorFightsInTheTimeRoom) {
    // No frame is stepped between the request and the checks, so the opponent packet and the
    // wallpaper must both change within the call.
    handler().RequestMirror();
    EXPECT_EQ(handler().OpponentPacket().id, "mirror");
    EXPECT_EQ(handler().OpponentPacket().alias, "고스트");
    EXPECT_EQ(Controller_BG::Instance()->CurWallpaper(), WallpaperType::TimeRoom);
}

TEST_F(ArenaFlow, WinsAndLossesAreBookedAndOnlyOrdinaryBattlesMoveTheMatchmaker) {
    handler().RequestRevenge(Opponent());
    // Whether a battle counts as revenge is what the watcher answers, not how the opponent was
    // asked for. The flag is still false here, so this win is an ordinary one and starts a streak
    // of 1.
    handler().OnKillPvpOpponent();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].first);
    EXPECT_EQ(handler().M_eloMC().WinningStreak(), 1);
    // From here on battles count as revenge. The win and the loss below are still recorded, making
    // three records, but the winning streak stays at 1 and the losing streak at 0.
    revenge = true;
    handler().OnKillPvpOpponent();
    handler().OnLostPvpOpponent();
    EXPECT_EQ(records.size(), 3u);
    EXPECT_EQ(handler().M_eloMC().WinningStreak(), 1);
    EXPECT_EQ(handler().M_eloMC().LosingStreak(), 0);
}

TEST_F(ArenaFlow, PointsFollowTheOpponentsPlaceOnTheBoard) {
    // The expected points hold for this board size only, so another size stops the test here.
    ASSERT_EQ(RemoteSetting::Current().MatchboardSize, 80000);
    // The ranks sit on both sides of the band edges. On a board of 80000, rank 4000 (5 %) still
    // earns 5 points and 4001 earns 4; around 16000 (20 %) it goes from 4 to 3, and 32001, just
    // past 40 %, earns 2. Rank 99999 lies beyond the board and still earns 1.
    const std::pair<int, std::int64_t> cases[] = {{3000, 5}, {40000, 2}, {99999, 1}, {16001, 3}, {15999, 4}, {32001, 2}, {4000, 5}, {4001, 4}};
    for (auto [rank, points] : cases) {
        SCOPED_TRACE(rank);
        handler().RequestRevenge(Opponent(rank));
        EXPECT_EQ(handler().CalcPvpPointEarned(), points);
    }
}

TEST_F(ArenaFlow, ARemoteResumeIsClampedToThePlayersOwnTables) {
    RawUserInfoFromServer reply;
    reply._id = "x";
    reply._alias = "y";
    reply.grwB = 99999;
    reply.hp = -5;
    reply.pen = 777;
    reply.skinID = 987654;  // no such dragon
    PvpPacket p;
    // Bad values are corrected, not refused, so the call still succeeds. A level of 99999 is cut
    // to the skill's highest, an hp of -5 is raised to 1, a pen of 777 passes unchanged, and an
    // unknown skin becomes the dragon the player has now.
    ASSERT_TRUE(handler().ResolveRemotePacket(reply, p));
    EXPECT_EQ(p.grwB, DBLocator::S_SkillDB().GetSkillInfo(SkillName::GrowBody)->MaxLvl());
    EXPECT_EQ(p.hp, 1);
    EXPECT_EQ(p.pen, 777);
    EXPECT_EQ(static_cast<CharSkinName>(p.skinName), Player::Instance()->curDraInfo()->TheSkinName());
}

TEST_F(ArenaFlow, TheFirstBattleRefusesAStrongerOpponentUntilCorrectedEnough) {
    RawUserInfoFromServer strong;
    strong._id = "s";
    strong._alias = "강자";
    strong.grwB = 180;
    ASSERT_TRUE(handler().M_eloMC().IsVeryFirstBattle());
    // Resolves straight into the handler's own opponent, which it otherwise hands out read-only,
    // because IsThisAcceptableOpponent judges that packet. This does without the popup and the
    // waiting state.
    handler().ResolveRemotePacket(strong, const_cast<PvpPacket&>(handler().OpponentPacket()));
    EXPECT_FALSE(handler().IsThisAcceptableOpponent());
    // Corrections count in the matchmaker; five of them let anyone through.
    for (int i = 0; i < 5; ++i) handler().M_eloMC().GetFixedOpponentRankForVeryFirstBattle(1, 180);
    // The opponent is still the same one at level 180; only the number of corrections has changed.
    EXPECT_TRUE(handler().IsThisAcceptableOpponent());
}

TEST_F(ArenaFlow, RepliesOutsideTheWaitingStateAreDropped) {
    // No opponent was asked for and the blocker is down, so nothing waits for this reply. Neither
    // the trial nor the current opponent may change.
    blocker = false;
    RawUserInfoFromServer r;
    r._id = "late";
    r._alias = "늦음";
    r.grwB = 1;
    handler().OnRetrieveOppoentResume(r);
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::NotMetYet);
    EXPECT_NE(handler().OpponentPacket().id, "late");
}

}  // namespace
}  // namespace ew

namespace ew {
namespace {

TEST_F(ArenaFlow, ThePowerBoardHearsOfLevelUpsOnlyFromASignedInGrownDragon) {
    auto& sub = *PvpSubInfoHandler::Instance();
    auto& loc = ObserverLocator::Instance();
    auto& skills = Player::Instance()->m_skillController();
    // The level is set through the skill controller and the notice is sent by hand afterwards, so
    // the board finds level 250 when it hears of it. Being signed out is then the one thing that
    // holds the submission back.
    skills.UpdateSkillLvl_N_Sync(SkillName::GrowBody, 250);
    loc.GrowBodyLvlMonitor().NotifyObserver(250, ObservableState::GrowBodyLevelUp);
    EXPECT_EQ(sub.Submissions(), 0);  // signed out
    auto& id = game().Singleton<GameServicesIdentity>();
    id.isConnected = true;
    id.playerId = "me";
    // The notice is about Pen, not GrowBody, yet it leads to a submission: other level-ups count
    // too, as long as the dragon is signed in and grown.
    loc.PenLvlMonitor().NotifyObserver(2, ObservableState::PenLevelUp);
    EXPECT_EQ(sub.Submissions(), 1);
    // Still signed in, but the level is down to 150, so the count has to stay at 1. The threshold
    // lies somewhere between 150 and 250; this test does not pin it.
    skills.UpdateSkillLvl_N_Sync(SkillName::GrowBody, 150);
    loc.ResiLvlMonitor().NotifyObserver(2, ObservableState::ResiLevelUp);
    EXPECT_EQ(sub.Submissions(), 1);
}

}  // namespace
}  // namespace ew
