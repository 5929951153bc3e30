/*
 * Plays enemy lives in a small world: a fixture builds a Game with the managers that a hit
 * reaches, and the tests spawn enemies, land breaths on them and step time. EnemyHealth turns a
 * breath into damage, and the outcome is read back from hit points, health bars, shown numbers,
 * berserker points and the kill counter. Damage over time, amplification and finishing animations
 * only move on while the game is stepped, and a killed enemy stays until the end of a frame at the
 * earliest. Derived fixtures change the unit data or a build switch before anything spawns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arena/PvpInfoHandler.h"
#include "combat/BerserkerHandler.h"
#include "combat/BreathMove.h"
#include "combat/EachEnemyControl.h"
#include "combat/EnemyHealth.h"
#include "combat/HitFX.h"
#include "combat/Mng_MsgBox.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "core/Mng_Game.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitFixture.h"
#include "economy/Mng_Drop.h"
#include "economy/Mng_Item.h"
#include "platform/Animator.h"
#include "platform/HealthBarView.h"
#include "platform/UnitLook.h"
#include "story/Mng_Episode.h"
#include "story/StoryKeeper.h"
#include "waves/Controller_Healthbar.h"
#include "waves/Controller_KillCount.h"
#include "waves/Mng_Wave.h"

namespace ew {
namespace {

// Each test gets a fresh Game with its own managers, so kills, points and parked objects do not
// carry over from one test to the next.
class EnemyFixture : public ::testing::Test {
protected:
    // Both arguments shape the world before it exists: redSockets is JSON text placed into the
    // unit data, and superPower sets a build switch. A derived fixture must therefore pass them
    // through its constructor; changing them in a test body would come too late.
    explicit EnemyFixture(std::string redSockets = "[]", bool superPower = false) {
        std::string error;
        auto db = UnitDB::LoadFromTexts(UnitFixture(redSockets), &error);
        EXPECT_NE(db, nullptr) << error;
        auto& persistent = game.CreateObject("persistent");
        // The database is moved into the locator, which holds it from here on. Spawn looks units
        // up through the locator, so this has to come before any spawn.
        persistent.AddComponent<DBLocator>(std::move(db));
        BuildSwitches sw;
        sw.isSuperPowerMode = superPower;
        persistent.AddComponent<Mng_Game>(sw);
        persistent.AddComponent<Mng_PlayerSkill>();
        persistent.AddComponent<Mng_Drop>();
        persistent.AddComponent<PvpInfoHandler>();
        auto& m = game.CreateObject("managers");
        wave = &m.AddComponent<Mng_Wave>();
        m.AddComponent<Controller_Healthbar>();
        kills = &m.AddComponent<Controller_KillCount>();
        m.AddComponent<BerserkerHandler>();
        m.AddComponent<Mng_MsgBox>();
        m.AddComponent<HitFXPool>();
        m.AddComponent<DeathFXPool>();
        game.CreateObject("pet").AddComponent<Pet>();
        player = &game.CreateObject("player").AddComponent<Player>();
        player->ChangePlyerSkin(CharSkinName::Dra_Red);
    }

    // Looks the skin up among the enemies first and among the dragons if it is not there, so one
    // call serves slimes and dragon bosses alike. A skin found in neither table would leave info
    // null, and InitEnemy dereferences it, so pass only skins that the unit data holds.
    EachEnemyControl& Spawn(UnitType type, CharSkinName skin = CharSkinName::Slime) {
        const UnitInfo* info = DBLocator::S_unitDB().GetEnemyDBSlot(skin);
        if (!info) info = DBLocator::S_unitDB().GetDragonDBSlot(skin);
        auto& e = EachEnemyControl::Spawn(game, type);
        e.InitEnemy(*info, false);
        return e;
    }

    // Makes a new breath for each call, because a landed breath is switched off. Its stats are
    // written straight into the after-fire copy that the damage is worked out from, without a
    // player firing it.
    BreathMove& Breath(std::int64_t attack, std::int32_t multiplier = 0, bool critical = false) {
        auto& obj = game.CreateObject("breath");
        auto& b = obj.AddComponent<BreathMove>();
        b.myStat_AfterFire.attackPoint = attack;
        b.myStat_AfterFire.attackPointMultiplier = multiplier;
        // Equal bounds leave the critical roll a single outcome, 250 %, so the expected damage is
        // exact.
        b.myStat_AfterFire.criDmgMin = b.myStat_AfterFire.criDmgMax = 250;
        b.IsCritical = critical;
        return b;
    }

    // Returns the hit points lost inside the call itself. Later ticks of a damage over time are
    // not in it, and a breath that erases instead of hurting gives 0.
    std::int64_t Hit(EnemyHealth& h, BreathMove& b) {
        std::int64_t before = h.CurHP();
        h.OnHit(b.gameObject(), {0, 0}, {0, 0});
        return before - h.CurHP();
    }

    // The game owns the objects behind the three pointers below, which are only borrowed and are
    // good for as long as it lives.
    Game game;
    Mng_Wave* wave = nullptr;
    Controller_KillCount* kills = nullptr;
    Player* player = nullptr;
};

TEST_F(EnemyFixture, DamageFormulaWorkedExamples) {
    EachEnemyControl& e = Spawn(UnitType::Mob_Boss_Normal);  // plenty of hit points
    EnemyHealth& h = *e.enemyHealth;
    struct Case {
        const char* what;
        std::int64_t attack;
        std::int32_t multiplier;
        bool critical;
        DungeonName place;
        std::int64_t resist;
        bool amplified;
        std::int64_t expected;
    };
    // The multiplier is a percentage on top: 100 with 50 gives 150. In the arena a resistance of
    // 150 takes 15 %, 127.5, which rounds to 128, while 1000 would take everything but is held to
    // 20 %, leaving 120. The last figure is odd and far above 2^24, so a float could not hold it
    // and any detour through one would change the result.
    const Case cases[] = {
        {"multiplier in the field", 100, 50, false, DungeonName::Field, 0, false, 150},
        {"arena, resistance 150", 100, 50, false, DungeonName::Arena, 150, false, 128},
        {"arena, cut capped at 20 %", 100, 50, false, DungeonName::Arena, 1000, false, 120},
        {"critical 250 %", 100, 0, true, DungeonName::Field, 0, false, 250},
        {"amplified", 100, 0, false, DungeonName::Field, 0, true, 200},
        {"above 2^24 stays exact", 1574241639, 0, false, DungeonName::Field, 0, false, 1574241639},
    };
    // All cases share one enemy, so every pass sets the place, the resistance and the
    // amplification again; otherwise a setting would leak into the next case.
    for (const Case& c : cases) {
        wave->SetCurDungeon(c.place);
        PvpInfoHandler::Instance()->m_skillController().M_statMonitor().resist = c.resist;
        h.SetUnderAmplifyDmg(c.amplified);
        EXPECT_EQ(h.CalcMyDmg(Breath(c.attack, c.multiplier, c.critical)), c.expected) << c.what;
    }
}

TEST_F(EnemyFixture, TheGreenPotionMultipliesHitsOutsideTheArenaOnly) {
    EnemyHealth& h = *Spawn(UnitType::Mob_Boss_Normal).enemyHealth;
    Item& green = *game.CreateObject("items").AddComponent<Mng_Item>().GetItem(ItemName::Bster_5_AP);
    green.effectFigure = 5;
    green.isUnderEffectNow = true;
    // 100 with a multiplier of 50 is 150, and the potion's figure of 5 makes it 750. The arena and
    // an ended effect both bring back the plain 150.
    EXPECT_EQ(h.CalcMyDmg(Breath(100, 50)), 750);
    wave->SetCurDungeon(DungeonName::Arena);
    EXPECT_EQ(h.CalcMyDmg(Breath(100, 50)), 150);
    wave->SetCurDungeon(DungeonName::Field);
    green.isUnderEffectNow = false;
    EXPECT_EQ(h.CalcMyDmg(Breath(100, 50)), 150);
}

class SuperPowerFixture : public EnemyFixture {
protected:
    SuperPowerFixture() : EnemyFixture("[]", true) {}
};

TEST_F(SuperPowerFixture, AmplifiedDamageInSuperPowerModeIsQuadrupled) {
    EachEnemyControl& e = Spawn(UnitType::Mob_Boss_Normal);
    // Amplification alone doubles 100 to 200, as in the worked examples; this mode doubles it once
    // more.
    e.enemyHealth->SetUnderAmplifyDmg(true);
    EXPECT_EQ(e.enemyHealth->CalcMyDmg(Breath(100)), 400);
}

TEST_F(EnemyFixture, ANormalHitDamagesShowsANumberAndDiesOnce) {
    EachEnemyControl& e = Spawn(UnitType::Mob_Normal);
    EnemyHealth& h = *e.enemyHealth;
    EXPECT_EQ(h.CurHP(), h.FullHP());
    BreathMove& b = Breath(100);
    EXPECT_EQ(Hit(h, b), 100);
    EXPECT_FALSE(b.gameObject().ActiveSelf());  // a hit frees the breath
    ASSERT_NE(h.Bar(), nullptr);
    EXPECT_NEAR(h.Bar()->fill, h.GetCurHPByPercentage(), 1e-6);
    EXPECT_EQ(BerserkerHandler::Instance()->CurBerserkerPoint(), 1);
    // The pool also keeps numbers that are not on show, so an entry counts only if it is active
    // and carries the right text.
    bool shown = false;
    for (auto* t : Mng_MsgBox::Instance()->Pool()) shown |= t->gameObject().ActiveSelf() && t->text == "100";
    EXPECT_TRUE(shown);

    // The Ref turns false once the enemy is gone, which a plain pointer could not tell.
    Ref<EachEnemyControl> ref(&e);
    Hit(h, Breath(100000));  // lethal
    Hit(h, Breath(100000));  // lands together with the first: no second death
    EXPECT_EQ(kills->EnemyKilled(), 1);
    EXPECT_EQ(Mng_Drop::Instance()->DeathsReported(), 1);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    game.Step();
    EXPECT_FALSE(ref);
}

TEST_F(EnemyFixture, DamageOverTimeTicksThreeTimesUnlessFiringStops) {
    EachEnemyControl& e = Spawn(UnitType::Mob_Boss_Normal);
    EnemyHealth& h = *e.enemyHealth;
    BreathMove& b = Breath(100);
    b.IsDoT = true;
    Hit(h, b);
    // Taken after the direct hit and before the first step, so that only the ticks show up as
    // changes below.
    const std::int64_t after = h.CurHP();
    std::vector<std::int64_t> seen;
    // Eighty steps of 0.025 s are two seconds. Three ticks half a second apart end at 1.5 s, which
    // leaves room for a fourth to show itself if there were one. Each tick takes 20, a fifth of
    // the breath's attack of 100.
    for (int i = 0; i < 80; ++i) {
        game.Step();
        if (h.CurHP() != (seen.empty() ? after : seen.back())) seen.push_back(h.CurHP());
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{after - 20, after - 40, after - 60}));

    BreathMove& b2 = Breath(100);
    b2.IsDoT = true;
    Hit(h, b2);
    const std::int64_t before = h.CurHP();
    for (int i = 0; i < 21; ++i) game.Step();  // first tick at 0.5 s
    EXPECT_EQ(h.CurHP(), before - 20);
    wave->SetCurBossTrial(BossTrial::JustFailed);  // the boss left: no more ticks
    // Another 1.5 s, in which the two ticks still owed would have taken 40 more.
    for (int i = 0; i < 60; ++i) game.Step();
    EXPECT_EQ(h.CurHP(), before - 20);
    EXPECT_EQ(h.RunningDoTs(), 0);
}

TEST_F(EnemyFixture, AmplifyLastsFiveSecondsAndStopsWithItsOwner) {
    EachEnemyControl& e = Spawn(UnitType::Mob_Boss_Normal);
    BreathMove& b = Breath(100);
    b.IsAmplifyDmg = true;
    Hit(*e.enemyHealth, b);
    EXPECT_TRUE(e.enemyHealth->UnderAmplifyDmg());
    EXPECT_TRUE(e.curInstantiatedSkin->Anim()->GetBool("IsAmplifyDmg"));
    // 201 steps are 5.025 s, just past the five seconds.
    for (int i = 0; i < 201; ++i) game.Step();
    EXPECT_FALSE(e.enemyHealth->UnderAmplifyDmg());

    BreathMove& d = Breath(100);
    d.IsDoT = true;
    Hit(*e.enemyHealth, d);
    game.Destroy(e.gameObject());
    // Counted after Destroy but before the step, since the object and its routines go only when
    // the frame ends. Counting later would miss the drop.
    const auto running = game.RunningRoutineCount();
    game.Step();
    EXPECT_LT(game.RunningRoutineCount(), running);  // its DoT went with it
    for (int i = 0; i < 80; ++i) game.Step();        // and nothing touches it after
}

TEST_F(EnemyFixture, EraseBlowsAwayNormalMonstersOnly) {
    EachEnemyControl& mob = Spawn(UnitType::Mob_Normal);
    BreathMove& b = Breath(1);
    // A chance of 100 leaves nothing to luck, so the outcome does not depend on the random
    // numbers.
    b.myStat_AfterFire.eraseChance = 100;
    Hit(*mob.enemyHealth, b);
    EXPECT_EQ(mob.curInstantiatedSkin->Anim()->IsTriggerSet("Blown"), true);
    EXPECT_EQ(mob.enemyHealth->CurHP(), mob.enemyHealth->FullHP());  // no damage, no number
    EXPECT_EQ(BerserkerHandler::Instance()->CurBerserkerPoint(), 0);
    // 1.5 s, well beyond the 0.6 s that a monster's "Blown" lasts.
    for (int i = 0; i < 60; ++i) game.Step();  // the blown animation ends in death
    EXPECT_EQ(kills->EnemyKilled(), 1);

    EachEnemyControl& boss = Spawn(UnitType::Mob_Boss_Normal);
    BreathMove& b2 = Breath(1);
    b2.myStat_AfterFire.eraseChance = 100;
    b2.myStat_AfterFire.deathChance = 100;
    EXPECT_EQ(Hit(*boss.enemyHealth, b2), 1);  // bosses take the normal hit

    EachEnemyControl& mob2 = Spawn(UnitType::Mob_Normal);
    BreathMove& b3 = Breath(1);
    b3.myStat_AfterFire.deathChance = 100;
    Hit(*mob2.enemyHealth, b3);
    // No step in between: the death chance empties the hit points and counts the kill within the
    // hit, whereas an erased monster is counted only when its animation ends.
    EXPECT_EQ(mob2.enemyHealth->CurHP(), 0);
    EXPECT_EQ(kills->EnemyKilled(), 2);
}

// Breaths keep landing while a monster is being blown away or swallowed, and
// an earlier damage-over-time keeps ticking: none of it may cut the animation
// whose end finishes the monster.
TEST_F(EnemyFixture, EraseDeathAndSwallowAlwaysFinishTheMonster) {
    struct Case {
        const char* what;
        std::int32_t erase, death, swallow;
    };
    // The kill counter runs on through all three cases, so the expected total grows with them.
    int killed = 0;
    for (const Case& c : {Case{"erase", 100, 0, 0}, Case{"death", 0, 100, 0}, Case{"swallow", 0, 0, 100}}) {
        SCOPED_TRACE(c.what);
        EachEnemyControl& mob = Spawn(UnitType::Mob_Normal);
        Ref<EachEnemyControl> ref(&mob);
        EnemyHealth& h = *mob.enemyHealth;
        BreathMove& dot = Breath(1);
        dot.IsDoT = true;
        Hit(h, dot);
        // Read after the first breath, whose point is rightly earned. From the finisher on, the
        // total must stand still.
        const std::int64_t points = BerserkerHandler::Instance()->CurBerserkerPoint();
        BreathMove& finisher = Breath(1);
        finisher.myStat_AfterFire.eraseChance = c.erase;
        finisher.myStat_AfterFire.deathChance = c.death;
        finisher.myStat_AfterFire.swallowedChance = c.swallow;
        Hit(h, finisher);
        // The check of ref comes before each hit because h belongs to the monster and must not be
        // touched once it is gone.
        for (int i = 0; i < 60 && ref; ++i) {
            Hit(h, Breath(1));
            game.Step();
        }
        EXPECT_EQ(kills->EnemyKilled(), ++killed);
        EXPECT_FALSE(ref);
        EXPECT_EQ(BerserkerHandler::Instance()->CurBerserkerPoint(), points);  // the doomed take no points
    }
}

class MagnetFixture : public EnemyFixture {
protected:
    // The black hole socket makes newly spawned monsters start out being pulled, which is why the
    // bar is missing right after the spawn.
    MagnetFixture() : EnemyFixture(R"([{"effect": "BlackHole", "figure": 0}])") {}
};

TEST_F(MagnetFixture, APulledMonsterShowsItsHealthBarWhereItArrived) {
    EachEnemyControl& mob = Spawn(UnitType::Mob_Normal);
    Root_CharSkin& skin = *mob.curInstantiatedSkin;
    EXPECT_TRUE(skin.IsMagneticTriggered);
    EXPECT_EQ(mob.enemyHealth->Bar(), nullptr);
    Hit(*mob.enemyHealth, Breath(1));  // hurt on its way: a bar where it was hit
    ASSERT_NE(mob.enemyHealth->Bar(), nullptr);
    // Two seconds, enough for the pull to end. The bar made at the place of the hit must by then
    // have moved to the skin's own bar position.
    for (int i = 0; i < 80; ++i) game.Step();
    EXPECT_LE(skin.gameObject().WorldPosition().x, 2.0f);
    ASSERT_NE(mob.enemyHealth->Bar(), nullptr);
    EXPECT_EQ(mob.enemyHealth->Bar()->gameObject().WorldPosition(), skin.tf_HealthBar->WorldPosition());
    EXPECT_NEAR(mob.enemyHealth->Bar()->fill, mob.enemyHealth->GetCurHPByPercentage(), 1e-6);

    EachEnemyControl& untouched = Spawn(UnitType::Mob_Normal);
    for (int i = 0; i < 80; ++i) game.Step();
    EXPECT_NE(untouched.enemyHealth->Bar(), nullptr);  // shown although never hit
}

class SlimeGodFixture : public EnemyFixture {
protected:
    // The figure is the percentage taken off the starting hit points: 30 leaves 70 %.
    SlimeGodFixture() : EnemyFixture(R"([{"effect": "SlimeGod", "figure": 30}])") {}
};

TEST_F(SlimeGodFixture, SlimeGodLowersTheStartOfAffectedMonsters) {
    EachEnemyControl& slime = Spawn(UnitType::Mob_Normal, CharSkinName::Slime);
    const std::int64_t full = slime.enemyHealth->FullHP();
    // Full hit points stay as they were and only the current ones drop, cut to a whole number:
    // 1001 would start at 700, not 700.7. The cut loses less than one point, hence the small
    // tolerance on the percentage below.
    EXPECT_EQ(slime.enemyHealth->CurHP(), static_cast<std::int64_t>(std::trunc(0.7 * full)));
    EXPECT_NEAR(slime.enemyHealth->GetCurHPByPercentage(), 0.7, 0.002);
    // A dragon boss is not a slime: untouched.
    EachEnemyControl& boss = Spawn(UnitType::Mob_Boss_Collectable, CharSkinName::Dra_Blue);
    EXPECT_EQ(boss.enemyHealth->CurHP(), boss.enemyHealth->FullHP());
}

class HugeCutFixture : public EnemyFixture {
protected:
    HugeCutFixture() : EnemyFixture(R"([{"effect": "Majesty", "figure": 100}])") {}
};

TEST_F(HugeCutFixture, ACutOfAHundredPercentLeavesOneHitPoint) {
    EachEnemyControl& e = Spawn(UnitType::Mob_Normal);
    // A plain cut of 100 % would start the monster at 0, dead before any hit could finish it and
    // count the kill.
    EXPECT_EQ(e.enemyHealth->CurHP(), 1);
    EXPECT_EQ(kills->EnemyKilled(), 0);  // not dead inside its own creation
    Hit(*e.enemyHealth, Breath(1));
    EXPECT_EQ(kills->EnemyKilled(), 1);  // and it can still die
}

// The castle's boss speaks once per save: its body waits for the words, and a
// second kill after them removes it at once.
TEST_F(EnemyFixture, ADyingBossSpeaksOnceAndStaysUntilItsWordsAreRead) {
    auto& epi = game.CreateObject("episode").AddComponent<Mng_Episode>();
    Ref<EachEnemyControl> ref;
    // Removes the boss directly, without a hit, and tells whether its body is still there one
    // frame later. ref lives outside the lambda so that the test can go on watching the same body
    // afterwards.
    auto kill = [&] {
        EachEnemyControl& e = Spawn(UnitType::Mob_Boss_Collectable, CharSkinName::Dra_Red);
        // The dying story is looked up by this name and not by the skin it was spawned with, so it
        // is set before the removal.
        e.skinNameToAttach = CharSkinName::Dra_Land_Castle;
        ref = Ref<EachEnemyControl>(&e);
        e.RemoveEnemy(true);
        game.Step();
        return static_cast<bool>(ref);
    };
    EXPECT_TRUE(kill());  // the body waits while its last words are on the board
    EXPECT_EQ(epi.EpisodesRequested(), 1);
    EXPECT_EQ(epi.CurEpiType(), EpisodeType::Dungeon);
    EXPECT_TRUE(epi.IsUnderEpisode());
    for (int i = 0; i < 40; ++i) game.Step();
    EXPECT_TRUE(ref) << "nothing but the reader ends the episode";
    epi.OnPressed_BtnText();  // the reader's touch
    game.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(epi.IsCombatMode());
    EXPECT_FALSE(game.Singleton<StoryKeeper>().IsDyingStoryAvailable(CharSkinName::Dra_Land_Castle));
    // The story is used up, so the second body goes within the frame and the number of episodes
    // stays at 1.
    EXPECT_FALSE(kill());
    EXPECT_EQ(epi.EpisodesRequested(), 1);
}

TEST_F(EnemyFixture, PercentageOfZeroFullIsZero) {
    auto& obj = game.CreateObject("bare");
    // Never given its stats, so its full hit points are 0. Dividing 0 by 0 would give NaN, which
    // equals nothing and would fail here.
    auto& h = obj.AddComponent<EnemyHealth>();
    EXPECT_EQ(h.GetCurHPByPercentage(), 0.0f);
}

// The renderer poses a unit by its animator's state: a monster's own states
// are its poses for as long as its controller made them. A hit that borrowed
// no length would never flash, and a blow that ran on the template's longer
// "Blown" would be cut off on the field when the monster goes.
TEST_F(EnemyFixture, ShownPosesLastAsTheControllerMadeThem) {
    using Pose = UnitLook::Pose;
    Root_CharSkin& monster = *Spawn(UnitType::Mob_Normal).curInstantiatedSkin;
    Root_CharSkin& dragon = *player->curInstantiatedSkin();
    EXPECT_TRUE(monster.Look()->leavesField);
    EXPECT_FALSE(dragon.Look()->leavesField);
    struct Case {
        Root_CharSkin* skin;
        const char* state;
        Pose pose;
        float seconds;
    };
    // The same "Blown" lasts 0.6 s on a monster and 1.2 s on a dragon, so a length taken from the
    // wrong controller shows. A state that is unknown, or has no pose of its own, falls back to
    // idle with length 0 instead of giving no pose.
    for (const Case& c : {Case{&monster, "GotHit", Pose::Hit, 0.15f}, Case{&monster, "Blown", Pose::Blown, 0.6f},
                          Case{&monster, "Swallowed", Pose::Swallowed, 0.6f}, Case{&dragon, "Blown", Pose::Blown, 1.2f},
                          Case{&monster, "Fire", Pose::Fire, 0.25f}, Case{&dragon, "NoSuchState", Pose::Idle, 0},
                          Case{&monster, "IsEnemy", Pose::Idle, 0}}) {
        SCOPED_TRACE(std::string(c.state) + (c.skin == &monster ? " (monster)" : ""));
        c.skin->Anim()->Play(c.state);
        const auto shown = c.skin->Look()->CurrentPose();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->pose, c.pose);
        EXPECT_FLOAT_EQ(shown->duration, c.seconds);
    }
}

// A hit flash is drawn while it plays and not while it waits parked.
TEST_F(EnemyFixture, AHitFlashShowsOnlyWhileItPlays) {
    HitFX& flash = *HitFXPool::Instance()->EnemyFX();
    EXPECT_FALSE(flash.Progress());
    flash.ShowHitEffect({0, 0}, UnitType::Mob_Normal, false);
    game.Step();
    // An assertion that stops the test, because the next lines dereference the value, which is
    // empty while the flash is parked.
    ASSERT_TRUE(flash.Progress());
    EXPECT_GT(*flash.Progress(), 0);
    EXPECT_LT(*flash.Progress(), 1);
    for (int i = 0; i < 12; ++i) game.Step();  // past its 0.3 s
    EXPECT_FALSE(flash.Progress());
}

// A gone enemy's objects are recycled: the next enemy of that type and monster
// takes them, and must stand as a newly built one does, whatever its last life
// left behind (a running damage over time, amplified damage, a pending hit
// animation, a health bar, its removal).
TEST_F(EnemyFixture, ARecycledEnemyComesBackAsANewOne) {
    // Everything a former life could leave on an enemy, copied by value, so a snapshot stays as it
    // was while the enemy lives on. A new piece of state that has to be reset on reuse belongs
    // here, in look and in same.
    struct Look {
        std::int64_t cur, full;
        int dots;
        bool amplified, amplifyFlag, hitPending, enemyTriggerPending, removal, bar, colliderOn;
        std::string state;
        float stateTime;
        Vec2 skinAt, skinScale;
    };
    auto look = [](EachEnemyControl& e) {
        EnemyHealth& h = *e.enemyHealth;
        Root_CharSkin& skin = *e.curInstantiatedSkin;
        Animator& a = *skin.Anim();
        return Look{h.CurHP(), h.FullHP(), h.RunningDoTs(), h.UnderAmplifyDmg(), a.GetBool("IsAmplifyDmg"),
                    a.IsTriggerSet("GotHit"), a.IsTriggerSet("IsEnemy"), e.IsRemovalRequested(), h.Bar() != nullptr,
                    skin.myCol->IsActiveAndEnabled(), a.CurrentState(), a.StateTime(),
                    skin.gameObject().WorldPosition(), skin.gameObject().WorldScale()};
    };
    // Compares field by field so that a failure names what was left over. Only positions and
    // scales get a tolerance, as they come out of transform arithmetic.
    auto same = [](const Look& x, const Look& y) {
        EXPECT_EQ(x.cur, y.cur);
        EXPECT_EQ(x.full, y.full);
        EXPECT_EQ(x.dots, y.dots);
        EXPECT_EQ(x.amplified, y.amplified);
        EXPECT_EQ(x.amplifyFlag, y.amplifyFlag);
        EXPECT_EQ(x.hitPending, y.hitPending);
        EXPECT_EQ(x.enemyTriggerPending, y.enemyTriggerPending);
        EXPECT_EQ(x.removal, y.removal);
        EXPECT_EQ(x.bar, y.bar);
        EXPECT_EQ(x.colliderOn, y.colliderOn);
        EXPECT_EQ(x.state, y.state);
        EXPECT_EQ(x.stateTime, y.stateTime);
        EXPECT_NEAR(x.skinAt.x, y.skinAt.x, 1e-6);
        EXPECT_NEAR(x.skinAt.y, y.skinAt.y, 1e-6);
        EXPECT_NEAR(x.skinScale.x, y.skinScale.x, 1e-6);
        EXPECT_NEAR(x.skinScale.y, y.skinScale.y, 1e-6);
    };

    EachEnemyControl& first = Spawn(UnitType::Mob_Normal);
    const Look asBuilt = look(first);
    BreathMove& b = Breath(10);
    b.IsDoT = true;
    b.IsAmplifyDmg = true;
    Hit(*first.enemyHealth, b);
    game.Step();  // the damage over time and the amplification run, the bar is up
    ASSERT_EQ(first.enemyHealth->RunningDoTs(), 1);
    // Leftovers planted by hand: a trigger still waiting and a skin away from its starting place.
    first.curInstantiatedSkin->Anim()->SetTrigger("GotHit");
    first.curInstantiatedSkin->gameObject().SetWorldPosition({1, 1});  // pulled by a magnet
    Ref<EachEnemyControl> old(&first);
    Root_CharSkin* oldSkin = first.curInstantiatedSkin;
    Hit(*first.enemyHealth, Breath(100000));
    game.Step();
    EXPECT_FALSE(old);
    // Two seconds outlast the 1.5 s of the old damage over time, so a tick that survived would
    // have had its chance to count a second kill.
    for (int i = 0; i < 80; ++i) game.Step();  // nothing of the last life goes on
    EXPECT_EQ(kills->EnemyKilled(), 1);

    // Something new in between: the reused enemy must come after it, as a new one would.
    auto& between = game.CreateObject("between").AddComponent<HealthBarView>();
    EachEnemyControl& again = Spawn(UnitType::Mob_Normal);
    // The same address proves reuse. A Ref to the former life stays false all the same, as checked
    // above.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.curInstantiatedSkin, oldSkin);
    // Reuse must hand out a new creation order, for the enemy and for its animator too; with the
    // old one they would still rank before objects made in the meantime.
    EXPECT_GT(again.CreationOrder(), between.CreationOrder());
    EXPECT_GT(again.curInstantiatedSkin->Anim()->CreationOrder(), between.CreationOrder());
    {
        SCOPED_TRACE("reused");
        same(look(again), asBuilt);
    }
    // The first enemy is in use again and nothing else is parked, so this one has to be built, and
    // it must match the same snapshot.
    EachEnemyControl& fresh = Spawn(UnitType::Mob_Normal);  // none left to reuse: built
    EXPECT_NE(&fresh, &again);
    {
        SCOPED_TRACE("fresh");
        same(look(fresh), asBuilt);
    }

    // It lives a whole life again: hurt (a bar), killed, counted.
    EXPECT_EQ(Hit(*again.enemyHealth, Breath(100)), 100);
    EXPECT_NE(again.enemyHealth->Bar(), nullptr);
    Hit(*again.enemyHealth, Breath(100000));
    EXPECT_EQ(kills->EnemyKilled(), 2);
    game.Step();
    // A parked normal monster never stands in for a boss.
    EachEnemyControl& boss = Spawn(UnitType::Mob_Boss_Normal);
    EXPECT_NE(&boss, &again);
    // A boss needs its own kind of health component, which a parked normal monster does not have.
    EXPECT_NE(dynamic_cast<EenemyHealth_Boss*>(boss.enemyHealth), nullptr);
}

}  // namespace
}  // namespace ew
