/*
 * Tests the gold pig's whole visit: when its schedule lets it out, how it runs and hides, and what
 * touching it yields. The schedule is driven by passing it chosen times, so hundreds of turns pass
 * without stepping a frame. Movement, touches and loot need real frames, which the session steps.
 * The fixture's helpers set the wave, force a visit, queue touches and count the loot that is
 * popping out.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/Pet.h"
#include "combat/Player.h"
#include "data/DBLocator.h"
#include "data/WaveDB.h"
#include "economy/GoldPig.h"
#include "economy/Loot_Spawner.h"
#include "economy/Mng_Item.h"
#include "platform/Animator.h"
#include "ui/HudSession.h"
#include "waves/FieldWave.h"

namespace ew {
namespace {

class GoldPigSession : public HudSession {
protected:
    GoldPig& pig() { return *UILocator::S_goldPig(); }
    // The dungeon is set along with the wave, so a test that wants another dungeon must switch to
    // it after this call.
    void AtFieldWave(int w) {
        wave().SetCurDungeon(DungeonName::Field);
        FieldWave::Instance()->SetCurWaveCount(w);
    }
    // The gaps the schedule leaves over `n` of its turns, each taken the
    // moment it is due.
    std::vector<float> Gaps(int n) {
        std::vector<float> gaps;
        for (int i = 0; i < n; ++i) {
            // The small margin puts the time just past the due moment. The call then moves both
            // the last and the next pop, and their difference is the gap.
            pig().CheckSchedule(pig().TimeNextPop() + 0.01);
            gaps.push_back(pig().TimeNextPop() - pig().TimeLastPop());
        }
        return gaps;
    }
    // Lets the pig out now, as its schedule would on the field.
    void LetOut(int fieldWave = 6) {
        AtFieldWave(fieldWave);
        // The later of the clock and the planned time is used, so the pig is due whether or not
        // its moment has already passed.
        pig().CheckSchedule(std::max(game().clock().time, static_cast<double>(pig().TimeNextPop())) + 0.01);
        session->StepFrame();
        session->StepFrame();
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(pig().IsActivated());
    }
    // Loot popping out of the pig: each drop of the pig is one such object.
    int PigLootInFlight() {
        // Loot objects are pooled, so an entry counts only while in use and still in the animation
        // state for popping out of the pig. Call this soon after the touches, before the loot
        // moves on to another state.
        int n = 0;
        for (auto t : {ResourceType::Coin, ResourceType::Jewel, ResourceType::Item})
            for (LootMove* m : Loot_Spawner::Instance()->Pool(t))
                n += m->isUsingNow && m->Anim()->CurrentState() == LootMove::kPigTrigger;
        return n;
    }
    // The touch is only queued here, and the frame that follows delivers it. The position is read
    // anew for each touch because the pig keeps running.
    void TouchPig() {
        game().input().QueueTouch(pig().TouchTargetCanvasRect().Center());
        session->StepFrame();
    }
};

// Turns that come too early or in the wrong place are put off by 60 rather than lost. Wave 40 is
// high enough for a visit, so in the second half the dungeon alone keeps the pig away.
TEST_F(GoldPigSession, StaysAwayBelowWaveSixAndInDungeonsMovingOnByAMinute) {
    EXPECT_GE(pig().TimeNextPop(), GoldPig::kFirstPopMin);
    EXPECT_LE(pig().TimeNextPop(), GoldPig::kFirstPopMax);
    AtFieldWave(5);
    for (float gap : Gaps(3)) EXPECT_FLOAT_EQ(gap, 60);
    EXPECT_FALSE(pig().IsActivated());
    AtFieldWave(40);
    wave().SetCurDungeon(DungeonName::Dungeon_Ancient);
    for (float gap : Gaps(3)) EXPECT_FLOAT_EQ(gap, 60);
    EXPECT_FALSE(pig().IsActivated());
}

// With the effect, the postponement drops from 60 to 36 and the span between visits from 40 to 600
// down to 20 to 250. Unknown means no pet change is made, so a pet would stay on for later rows.
// That is why the pet row comes last, and it wears the plain dragon so that the pet alone must
// bring the effect.
TEST_F(GoldPigSession, ComesSoonerUnderTheDetectivesEyeOnTheDragonOrOnThePet) {
    struct Case {
        const char* who;
        CharSkinName dragon, pet;
        float postpone, gapMin, gapMax;
    };
    for (const Case& c : {Case{"plain", CharSkinName::Dra_Basic_Baby, CharSkinName::Unknown, 60, 40, 600},
                          Case{"dragon", CharSkinName::Dra_Job_Holmes, CharSkinName::Unknown, 36, 20, 250},
                          Case{"pet", CharSkinName::Dra_Basic_Baby, CharSkinName::Pet_Job_Holmes, 36, 20, 250}}) {
        SCOPED_TRACE(c.who);
        ASSERT_TRUE(Player::Instance()->ChangePlyerSkin(c.dragon));
        if (c.pet != CharSkinName::Unknown) Pet::Instance()->ChangePet(c.pet, true);
        session->StepFrame();
        if (c.pet != CharSkinName::Unknown) {
            // The pet's socket handler must exist by now, or the row would measure the plain
            // schedule.
            ASSERT_NE(Pet::Instance()->GetSocketHandlerIfInited(), nullptr);
        }
        AtFieldWave(5);
        EXPECT_FLOAT_EQ(Gaps(1)[0], c.postpone);
        AtFieldWave(6);
        const std::vector<float> gaps = Gaps(200);
        const auto [lo, hi] = std::minmax_element(gaps.begin(), gaps.end());
        EXPECT_GE(*lo, c.gapMin);
        EXPECT_LE(*hi, c.gapMax);
        // The whole span is used, not one end of it.
        EXPECT_LT(*lo, c.gapMin + 0.1f * (c.gapMax - c.gapMin));
        // The outer tenths must both be reached: for the plain row that means a gap below 96 and
        // one above 544. If the gaps are spread evenly, 200 draws practically never miss either.
        EXPECT_GT(*hi, c.gapMax - 0.1f * (c.gapMax - c.gapMin));
    }
}

TEST_F(GoldPigSession, RunsAcrossTheFieldAndLeaves) {
    LetOut();
    ASSERT_NE(pig().PigObject(), nullptr);
    EXPECT_TRUE(pig().PigObject()->ActiveInHierarchy());
    EXPECT_TRUE(pig().BtnPig()->Shown());
    const Vec2 start = pig().PigObject()->WorldPosition();
    for (int i = 0; i < 40; ++i) session->StepFrame();
    EXPECT_NE(pig().PigObject()->WorldPosition().x, start.x);
    // The pig has to leave by itself, as nothing here touches it or changes the mode. Object and
    // button must then be hidden together.
    EXPECT_TRUE(PlayUntil([&] { return !pig().IsActivated(); }, 6));
    EXPECT_FALSE(pig().PigObject()->ActiveInHierarchy());
    EXPECT_FALSE(pig().BtnPig()->Shown());
}

TEST_F(GoldPigSession, EveryTouchOfOneRunPopsADrop) {
    LetOut();
    for (int i = 0; i < 3; ++i) TouchPig();
    session->StepFrame();
    EXPECT_EQ(PigLootInFlight(), 3);
}

// The limit includes one half itself. The touches are the same three that give three drops at
// normal speed, so only the time scale makes the difference.
TEST_F(GoldPigSession, ATouchAtHalfSpeedOrSlowerGivesNothing) {
    LetOut();
    game().SetTimeScale(0.5f);
    for (int i = 0; i < 3; ++i) TouchPig();
    session->StepFrame();
    EXPECT_EQ(PigLootInFlight(), 0);
    game().SetTimeScale(1);
}

// The argument picks the kind of drop: 0 and 0.54 give coins, 0.6 a jewel and 1.0 an item. The
// booster is switched on by hand with a figure of 2, so coins that obeyed it would differ from the
// plain amount.
TEST_F(GoldPigSession, CoinsAreTheWavesPlainDropWhateverTheCoinBooster) {
    Item* booster = Mng_Item::Instance()->GetItem(ItemName::Bster_2_Coin);
    ASSERT_NE(booster, nullptr);
    booster->isUnderEffectNow = true;
    booster->effectFigure = 2;
    AtFieldWave(12);
    const std::int64_t plain = DBLocator::S_waveDB().GetFieldCoinDropAmount(12, false);
    for (float r : {0.0f, 0.54f}) EXPECT_EQ(GoldPig::MakeDrop(r).num_Coin, plain) << r;
    const DropResult jewel = GoldPig::MakeDrop(0.6f), item = GoldPig::MakeDrop(1.0f);
    EXPECT_EQ(jewel.num_Coin, 0);
    EXPECT_EQ(jewel.num_Jewel, 1);
    EXPECT_EQ(item.num_Jewel, 0);
    EXPECT_EQ(item.itemNames.size(), 1u);
    EXPECT_EQ(item.theUnitTypeOfDead, UnitType::GoldPig);
    EXPECT_EQ(item.theSkinNameForDead, CharSkinName::GoldPig);

    // Touched until a bag of coins pops: it carries the plain amount.
    LetOut(12);
    const LootMove* bag = nullptr;
    // A touch may give a jewel or an item instead, so several are tried and the loop ends at the
    // first bag. The visit was forced at wave 12 to match the wave the plain amount was read for.
    for (int i = 0; i < 12 && !bag; ++i) {
        TouchPig();
        session->StepFrame();
        for (LootMove* m : Loot_Spawner::Instance()->Pool(ResourceType::Coin))
            if (m->isUsingNow && m->Anim()->CurrentState() == LootMove::kPigTrigger) bag = m;
    }
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->Info().numToReward, plain);
}

// Being activated and being visible are separate states. Leaving combat hides the pig and its
// button but does not end the run, and no frame is needed for the change to show.
TEST_F(GoldPigSession, HiddenOutOfCombatAndBackWhileItStillRuns) {
    LetOut();
    episode().SetCurGameMode(GameMode_Dragon::EpisodeMode);
    EXPECT_FALSE(pig().PigObject()->ActiveInHierarchy());
    EXPECT_FALSE(pig().BtnPig()->Shown());
    episode().SetCurGameMode(GameMode_Dragon::CombatMode);
    EXPECT_TRUE(pig().PigObject()->ActiveInHierarchy());
    EXPECT_TRUE(pig().BtnPig()->Shown());

    // Let out during an episode, it stays out of sight.
    EXPECT_TRUE(PlayUntil([&] { return !pig().IsActivated(); }, 6));
    episode().SetCurGameMode(GameMode_Dragon::EpisodeMode);
    // The schedule is called directly, since it still lets the pig out in episode mode. The wave
    // set by LetOut is still in force, so the turn is not put off.
    pig().CheckSchedule(pig().TimeNextPop() + 0.01);
    EXPECT_TRUE(pig().IsActivated());
    EXPECT_FALSE(pig().PigObject()->ActiveInHierarchy());
    EXPECT_FALSE(pig().BtnPig()->Shown());
    episode().SetCurGameMode(GameMode_Dragon::CombatMode);
}

}  // namespace
}  // namespace ew
