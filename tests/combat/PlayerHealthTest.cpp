/*
 * Checks how the player's health computes and takes damage, reports a lost fight and drives its
 * bar, in a small world built from a test unit table. The fixture puts a recording stub in place
 * of the battle state, so a defeat becomes an entry in a list. Tests set the place, the trial and
 * the opponent on that stub, throw breaths or plain numbers at the health, and step the game where
 * time matters. InitHP starts a new fight and must follow any change of the base hit points.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "arena/PvpInfoHandler.h"
#include "combat/BattleState.h"
#include "combat/BreathMove.h"
#include "combat/EachEnemyControl.h"
#include "combat/EnemyHealth.h"
#include "combat/HitFX.h"
#include "combat/Mng_MsgBox.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/PlayerHealth.h"
#include "combat/SkillController.h"
#include "core/Mng_Game.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitFixture.h"
#include "platform/HealthBarView.h"
#include "platform/Trace.h"

namespace ew {
namespace {

// The place, the boss trial and the opponent, set by the test; it records
// the losses the player's health reports instead of ending a fight.
class ArenaStub : public BattleState {
public:
    // The place and the trial are set together because the health depends on both: damage and the
    // bar need the arena as well as a running special fight.
    void Set(DungeonName d, BossTrial t) {
        _curDungeon = d;
        _curBossTrial = t;
    }
    void SetEnemy(EachEnemyControl* e) { curEachEnemyControl = Ref<EachEnemyControl>(e); }
    int CurFieldWaveCount() const override { return 1; }
    int GetWaveCountByDungeon(DungeonName) const override { return 1; }
    void OnEnemyKilled(EachEnemyControl&, KillKind) override {}
    void LeaveDungeon_N_HeadToField() override {}
    void OnPlayerDied(bool triedEnough) override { losses.push_back(triedEnough); }
    std::vector<bool> losses;
};

class PlayerHealthFixture : public ::testing::Test {
protected:
    explicit PlayerHealthFixture(bool superPower = false) {
        // The log sink is set outside the fixture's own objects, so the destructor has to put the
        // usual one back or later tests would stay silent.
        SetLogSink([](LogLevel, std::string_view, std::string_view) {});
        std::string error;
        auto db = UnitDB::LoadFromTexts(UnitFixture(), &error);
        EXPECT_NE(db, nullptr) << error;
        auto& persistent = game.CreateObject("persistent");
        persistent.AddComponent<DBLocator>(std::move(db));
        BuildSwitches sw;
        sw.isSuperPowerMode = superPower;
        persistent.AddComponent<Mng_Game>(sw);
        persistent.AddComponent<Mng_PlayerSkill>();
        persistent.AddComponent<PvpInfoHandler>();
        auto& m = game.CreateObject("managers");
        battle = &m.AddComponent<ArenaStub>();
        m.AddComponent<Mng_MsgBox>();
        m.AddComponent<HitFXPool>();
        game.CreateObject("pet").AddComponent<Pet>();
        auto& playerObj = game.CreateObject("player");
        player = &playerObj.AddComponent<Player>();
        player->ChangePlyerSkin(CharSkinName::Dra_Red);
        health = &playerObj.AddComponent<PlayerHealth>();
        battle->Set(DungeonName::Arena, BossTrial::InCombat_Special);
        // Full hit points come from these two values when InitHP runs, so they are set first: 1000
        // + 0 gives 1000.
        Skills().baseHP = 1000;
        Skills().additionalHP = 0;
        health->InitHP();
    }
    ~PlayerHealthFixture() override { ResetLogSink(); }

    StatMonitor& Skills() { return player->m_skillController().M_statMonitor(); }

    BreathMove& Breath(std::int64_t attack, bool critical = false, std::int64_t penetration = 0) {
        auto& b = game.CreateObject("breath").AddComponent<BreathMove>();
        b.myStat_AfterFire.attackPoint = attack;
        // Equal minimum and maximum leave the critical damage one possible value, 250 %, so the
        // expected damage is exact.
        b.myStat_AfterFire.criDmgMin = b.myStat_AfterFire.criDmgMax = 250;
        b.myStat_AfterFire.penetration = penetration;
        b.IsCritical = critical;
        return b;
    }
    void Hit(BreathMove& b) { health->OnHit(b.gameObject(), {0, 0}, {0, 0}); }

    // The opponent of the fight, at this share of its hit points.
    void OpponentAt(std::int64_t percent) {
        const UnitInfo* info = DBLocator::S_unitDB().GetDragonDBSlot(CharSkinName::Dra_Blue);
        auto& e = EachEnemyControl::Spawn(game, UnitType::Mob_Boss_Collectable);
        e.InitEnemy(*info, true);
        // Set after InitEnemy so that the initialisation cannot overwrite the share.
        e.enemyHealth->SetCurHP(e.enemyHealth->FullHP() * percent / 100);
        battle->SetEnemy(&e);
    }

    void Play(double seconds) {
        // The count assumes 40 steps a second, and the 0.5 rounds to the nearest whole step: 0.55
        // s is 22 steps, 4.9 s is 196.
        for (int i = 0; i < static_cast<int>(seconds * 40 + 0.5); ++i) game.Step(Game::kFixedStep);
    }

    Game game;
    ArenaStub* battle = nullptr;
    Player* player = nullptr;
    PlayerHealth* health = nullptr;
};

TEST_F(PlayerHealthFixture, DamageTakenWorkedExamples) {
    struct Case {
        const char* what;
        std::int64_t attack;
        bool critical;
        std::int64_t skillResist, skinResist, penetration;
        bool amplified;
        std::int64_t expected;
    };
    // The two resistances add up, penetration is taken off, and each 10 points left cut 1 %, up to
    // 20 %. First row: 200 + 100 - 100 = 200, a cut of 20 %, so 1000 becomes 800. Second row: 50 -
    // 100 counts as 0 and does not raise the damage. Last row: 800 after the cut is doubled to
    // 1600.
    const Case cases[] = {
        {"resistance 300 from both blocks, penetration 100", 1000, false, 200, 100, 100, false, 800},
        {"penetration above resistance cuts nothing", 1000, false, 50, 0, 100, false, 1000},
        {"resistance 150 cuts 15 %", 1000, false, 150, 0, 0, false, 850},
        {"the cut stops at 20 %", 1000, false, 1000, 0, 0, false, 800},
        {"critical 250 % before the cut", 100, true, 0, 0, 0, false, 250},
        {"amplified doubles after the cut", 1000, false, 200, 0, 0, true, 1600},
    };
    for (const Case& c : cases) {
        Skills().resist = c.skillResist;
        player->m_socketStatMonitor.resist = c.skinResist;
        health->SetUnderAmplifyDmg(c.amplified);
        EXPECT_EQ(health->CalcMyDmg(Breath(c.attack, c.critical, c.penetration)), c.expected) << c.what;
    }
}

class SuperPowerPlayerHealth : public PlayerHealthFixture {
protected:
    SuperPowerPlayerHealth() : PlayerHealthFixture(true) {}
};

TEST_F(SuperPowerPlayerHealth, SuperPowerModeDoesNotDoubleTheOpponentsBreath) {
    EXPECT_EQ(health->CalcMyDmg(Breath(1000)), 1000);
}

TEST_F(PlayerHealthFixture, AHitOutsideTheArenaChangesNothingAndLeavesTheBreathFlying) {
    for (DungeonName place : {DungeonName::Field, DungeonName::Dungeon_Dark}) {
        // The trial says a fight is on in both places, so the place alone has to keep the hit out.
        // Both forms of OnHit are tried, the one with a breath and the one with a bare number.
        battle->Set(place, BossTrial::InCombat_Special);
        BreathMove& b = Breath(400);
        Hit(b);
        health->OnHit(std::int64_t{400});
        EXPECT_EQ(health->CurHP(), 1000) << ToString(place);
        EXPECT_TRUE(b.gameObject().ActiveSelf()) << ToString(place);
    }
    battle->Set(DungeonName::Arena, BossTrial::InCombat_Special);
    BreathMove& b = Breath(400);
    Hit(b);
    EXPECT_EQ(health->CurHP(), 600);
    EXPECT_FALSE(b.gameObject().ActiveSelf());
    bool shown = false;
    for (auto* t : Mng_MsgBox::Instance()->Pool()) shown |= t->gameObject().ActiveSelf() && t->text == "400";
    EXPECT_TRUE(shown);
}

TEST_F(PlayerHealthFixture, LosingReportsWhetherThePlayerTriedEnough) {
    struct Case {
        const char* what;
        std::int64_t opponentPercent;  // -1: no opponent on the field
        bool expected;
    };
    const Case cases[] = {
        {"opponent above 90 %", 95, false},
        {"opponent at 90 %", 90, true},
        {"opponent at half", 50, true},
        {"no opponent", -1, true},
    };
    for (const Case& c : cases) {
        // The rows share one world, so the recorded losses and the opponent are cleared, and
        // InitHP below makes the next loss reportable again.
        battle->losses.clear();
        battle->SetEnemy(nullptr);
        if (c.opponentPercent >= 0) OpponentAt(c.opponentPercent);
        health->InitHP();
        Hit(Breath(5000));
        EXPECT_EQ(health->CurHP(), 0) << c.what;
        EXPECT_EQ(battle->losses, std::vector<bool>{c.expected}) << c.what;
    }
}

TEST_F(PlayerHealthFixture, GivingUpLosesWithoutConsolationAndTheFightIsLostOnce) {
    OpponentAt(10);  // far down: a death by breath would count as tried enough
    health->Suicide();
    EXPECT_EQ(battle->losses, std::vector<bool>{false});
    Hit(Breath(5000));  // a breath still in flight lands after giving up
    health->Suicide();
    EXPECT_EQ(battle->losses, std::vector<bool>{false});

    health->InitHP();  // the next fight may be lost again
    EXPECT_EQ(health->CurHP(), 1000);
    Hit(Breath(5000));
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(battle->losses, (std::vector<bool>{false, true}));
}

TEST_F(PlayerHealthFixture, ATickThatEmptiesTheHitPointsEndsTheFightOnce) {
    health->SetCurHP(5);
    health->OnHit(std::int64_t{20});
    // 5 - 20 would be -15, but the tick that loses the fight leaves 0. The next tick is still
    // subtracted, so 0 - 20 shows as -20 while no second loss is reported.
    EXPECT_EQ(health->CurHP(), 0);
    EXPECT_EQ(battle->losses.size(), 1u);
    health->OnHit(std::int64_t{20});
    EXPECT_EQ(health->CurHP(), -20);
    EXPECT_EQ(battle->losses.size(), 1u);
}

TEST_F(PlayerHealthFixture, DamageOverTimeTicksThreeTimesUntilFiringStops) {
    BreathMove& b = Breath(100);
    b.IsDoT = true;
    Hit(b);
    EXPECT_EQ(health->CurHP(), 900);
    Play(2);
    EXPECT_EQ(health->CurHP(), 840);  // three ticks of trunc(0.2 x 100)
    EXPECT_EQ(health->RunningDoTs(), 0);

    // The second breath takes 840 to 740, and one tick of 20 falls within 0.55 s, giving 720. The
    // two ticks left are dropped once the trial changes.
    BreathMove& b2 = Breath(100);
    b2.IsDoT = true;
    Hit(b2);
    Play(0.55);
    EXPECT_EQ(health->CurHP(), 720);
    battle->Set(DungeonName::Arena, BossTrial::JustKilled);  // the opponent fell: no more ticks
    Play(2);
    EXPECT_EQ(health->CurHP(), 720);
    EXPECT_EQ(health->RunningDoTs(), 0);
}

TEST_F(PlayerHealthFixture, AmplifyLastsFiveSecondsAndANewFightStartsWithoutIt) {
    BreathMove& b = Breath(100);
    b.IsAmplifyDmg = true;
    Hit(b);
    EXPECT_TRUE(health->UnderAmplifyDmg());
    // 4.9 s and another 0.2 s put the checks on both sides of the five-second mark, 196 and 204
    // steps after the hit.
    Play(4.9);
    EXPECT_TRUE(health->UnderAmplifyDmg());
    Play(0.2);
    EXPECT_FALSE(health->UnderAmplifyDmg());

    BreathMove& again = Breath(100);
    again.IsAmplifyDmg = true;
    again.IsDoT = true;
    Hit(again);
    health->InitHP();
    EXPECT_FALSE(health->UnderAmplifyDmg());
    Play(2);
    EXPECT_EQ(health->CurHP(), 1000) << "the last fight's ticks do not reach the new one";
}

TEST_F(PlayerHealthFixture, TheBarShowsDuringTheArenaFightOnly) {
    Skills().baseHP = 600;
    Skills().additionalHP = 400;
    health->InitHP();
    EXPECT_EQ(health->FullHP(), 1000);
    // The bar's visibility is brought up to date by a step, so each change of place or trial is
    // followed by one before the check. The fill after a hit needs none: 750 of 1000 is 0.75 at
    // once.
    game.Step();
    ASSERT_NE(health->Bar(), nullptr);
    EXPECT_TRUE(health->Bar()->gameObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(health->Bar()->fill, 1.0f);
    Hit(Breath(250));
    EXPECT_FLOAT_EQ(health->Bar()->fill, 0.75f);

    for (auto [place, trial] : {std::pair{DungeonName::Arena, BossTrial::JustFailed},
                                std::pair{DungeonName::Arena, BossTrial::NotMetYet},
                                std::pair{DungeonName::Field, BossTrial::InCombat_Special}}) {
        battle->Set(place, trial);
        game.Step();
        EXPECT_FALSE(health->Bar()->gameObject().ActiveInHierarchy()) << ToString(place) << " " << ToString(trial);
    }
    battle->Set(DungeonName::Arena, BossTrial::InCombat_Special);
    health->InitHP();
    game.Step();
    EXPECT_TRUE(health->Bar()->gameObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(health->Bar()->fill, 1.0f);
}

}  // namespace
}  // namespace ew
