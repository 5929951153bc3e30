/*
 * Checks the sleep skin's attack bonus against stepped game time. Changing the skin starts or
 * stops the clock, and the timer, though handed no Game, follows the one being stepped.
 */
#include <gtest/gtest.h>

#include "combat/DraSleepTimer.h"
#include "platform/Game.h"
#include "story/TextEmitter.h"

namespace ew {
namespace {

TEST(DraSleepTimerTest, BonusStepsEveryTwentyMinutesUpToFiveTimes) {
    Game game;
    auto& emitter = game.CreateObject("emitter").AddComponent<TextEmitter>();
    DraSleepTimer t;
    t.OnPlayerSkinChanged(CharSkinName::Dra_Sleep);
    ASSERT_TRUE(t.IsDraSleepOn);
    ASSERT_EQ(emitter.Reserved().size(), 1u);
    EXPECT_EQ(emitter.Reserved()[0], "수면용은 오래 잘수록(켜둘수록) 공격력이 상승합니다!!");
    struct Case {
        double at;
        float bonus;
    };
    // Cases hold absolute seconds, so each step covers the gap from the last and they must ascend.
    // Twelve steps of 0.4 make 4.8; a thirteenth would make 5.2 and stops at 5.0.
    double now = 0;
    for (const Case& c : {Case{1199, 0.0f}, Case{1200, 0.4f}, Case{2400, 0.8f}, Case{14400, 4.8f}, Case{15600, 5.0f},
                          Case{18000, 5.0f}}) {
        game.Step(static_cast<float>(c.at - now));
        now = c.at;
        EXPECT_FLOAT_EQ(t.CalcAdditionalPercent(), c.bonus) << c.at;
    }
    // The bonus comes on top of the base: 100 x (1 + 5.0) = 600.
    EXPECT_EQ(t.ApplyDraSleepEffect(100), 600);

    // The same skin again keeps the clock; another skin and back restarts it.
    t.RefreshDraSleepMode();
    EXPECT_FLOAT_EQ(t.CalcAdditionalPercent(), 5.0f);
    t.OnPlayerSkinChanged(CharSkinName::Dra_Red);
    EXPECT_FALSE(t.IsDraSleepOn);
    EXPECT_FLOAT_EQ(t.CalcAdditionalPercent(), 0.0f);
    t.OnPlayerSkinChanged(CharSkinName::Dra_Sleep);
    EXPECT_FLOAT_EQ(t.CalcAdditionalPercent(), 0.0f);
    EXPECT_DOUBLE_EQ(t.GetTimePassed(), 0.0);
}

TEST(DraSleepTimerTest, EpisodesDoNotCount) {
    Game game;
    DraSleepTimer t;
    t.OnPlayerSkinChanged(CharSkinName::Dra_Sleep);
    game.SetTimeScale(0);
    // Unscaled, 5000 s would be four full steps, a bonus of 1.6.
    game.Step(5000);
    EXPECT_FLOAT_EQ(t.CalcAdditionalPercent(), 0.0f);
}

}  // namespace
}  // namespace ew
