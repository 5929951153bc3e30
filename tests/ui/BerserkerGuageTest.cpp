/*
 * Plays a hud session until berserker points are earned, then checks that the text and the gauge's
 * fill both follow the handler's count out of 800.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/BerserkerGuage.h"
#include "combat/BerserkerHandler.h"
#include "core/UILocator.h"
#include "platform/UI.h"
#include "ui/BerserkerGuageHud.h"
#include "ui/HudSession.h"

namespace ew {
namespace {

class BerserkerGuageOnScreen : public HudSession {};

TEST_F(BerserkerGuageOnScreen, TheBattleScreenShowsThePointsAndThePool) {
    UIText* text = UILocator::S_berserkerText();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->Shown());
    EXPECT_EQ(text->text, "0/800");
    auto* handler = BerserkerHandler::Instance();
    ASSERT_TRUE(PlayUntil([&] { return handler->CurBerserkerPoint() > 0; }, 120));
    EXPECT_EQ(text->text, std::to_string(handler->CurBerserkerPoint()) + "/800");
    // The fill is a fraction of the pool, so 200 points would give 0.25; the cast keeps the
    // integer division from cutting it to 0.
    EXPECT_FLOAT_EQ(BerserkerGuage::Instance()->FillRate(), static_cast<float>(handler->CurBerserkerPoint()) / 800);

    // A second gauge is refused: the first one stays the one that is drawn.
    BerserkerGuage* first = BerserkerGuage::Instance();
    game().Instantiate(BerserkerGuageHud::MakePrefab());
    EXPECT_EQ(BerserkerGuage::Instance(), first);
}

}  // namespace
}  // namespace ew
