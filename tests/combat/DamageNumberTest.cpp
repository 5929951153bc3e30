#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/FloatingText.h"
#include "combat/Mng_MsgBox.h"
#include "platform/Game.h"

namespace ew {
namespace {

float Top(const FloatingText& t) { return t.gameObject().WorldPosition().y + WorldText::Height(t.style) / 2; }
float Bottom(const FloatingText& t) { return t.gameObject().WorldPosition().y - WorldText::Height(t.style) / 2; }

// A target's numbers as shown, the newest first.
std::vector<const FloatingText*> StackOf(const Mng_MsgBox& msg, const void* target) {
    std::vector<const FloatingText*> out;
    for (const FloatingText* t : msg.Pool())
        if (t->gameObject().ActiveSelf() && t->StackTarget() == target) out.push_back(t);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->age < b->age; });
    return out;
}

// Hits faster than numbers fade: each target keeps its own short stack that
// hangs from its spot, the newest on top, the older ones on lines of their
// own below it and fainter, and never anything above the spot, where the bar is.
TEST(DamageNumbers, HitsStackUnderTheirSpotAFewATarget) {
    Game game;
    Mng_MsgBox& msg = game.CreateObject("msg").AddComponent<Mng_MsgBox>();
    const int boss = 0, monster = 0;
    const Vec2 bossSpot{0, 2}, monsterSpot{4, 1};
    std::size_t deepest = 0;
    for (int hit = 0; hit < 30; ++hit) {
        msg.ShowDmg(bossSpot, 100 + hit, hit % 3 == 0, &boss);
        if (hit % 2 == 0) msg.ShowDotDmg(monsterSpot, 20, &monster);
        // Four frames, a tenth of a second, to the next hit.
        for (int f = 0; f < 4; ++f) {
            game.Step(Game::kFixedStep);
            for (auto [target, spot] : {std::pair{&boss, bossSpot}, std::pair{&monster, monsterSpot}}) {
                const auto stack = StackOf(msg, target);
                SCOPED_TRACE(testing::Message() << "hit " << hit << " frame " << f << (target == &boss ? " boss" : " monster"));
                ASSERT_FALSE(stack.empty());
                EXPECT_LE(stack.size(), static_cast<std::size_t>(Mng_MsgBox::kMaxPerTarget));
                deepest = std::max(deepest, stack.size());
                EXPECT_NEAR(Top(*stack[0]), spot.y - FloatingText::kDrift * stack[0]->age, 1e-4f);
                EXPECT_FLOAT_EQ(stack[0]->fade, 1);
                for (std::size_t i = 0; i < stack.size(); ++i) {
                    EXPECT_LE(Top(*stack[i]), spot.y + 1e-4f);
                    EXPECT_NEAR(stack[i]->gameObject().WorldPosition().x, spot.x, 1e-4f);
                    if (i == 0) continue;
                    EXPECT_LT(stack[i]->fade, stack[i - 1]->fade + 1e-6f);
                    // A pushed number has slid to its line by the next hit.
                    if (f == 3) {
                        EXPECT_LE(Top(*stack[i]), Bottom(*stack[i - 1]) + 0.02f) << i;
                    }
                }
            }
        }
    }
    EXPECT_EQ(deepest, static_cast<std::size_t>(Mng_MsgBox::kMaxPerTarget));

    // The text and its style are the hit's own, as without a stack.
    msg.ShowDmg(bossSpot, 12345, true, &boss);
    const auto stack = StackOf(msg, &boss);
    EXPECT_EQ(stack[0]->text, "1만2345");
    EXPECT_EQ(stack[0]->style, WorldText::Style::Critical);

    // Loot belongs to no stack and still rises.
    msg.PopMsBoxForLoot({-3, 0}, 50);
    const auto loot = StackOf(msg, nullptr);
    ASSERT_EQ(loot.size(), 1u);
    EXPECT_EQ(loot[0]->text, "+50");
    const float before = loot[0]->gameObject().WorldPosition().y;
    game.Step(Game::kFixedStep);
    EXPECT_GT(loot[0]->gameObject().WorldPosition().y, before);
}

}  // namespace
}  // namespace ew
