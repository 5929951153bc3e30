#include <gtest/gtest.h>

#include <string>

#include "platform/Game.h"
#include "story/TextEmitter.h"

namespace ew {
namespace {

// The message line keeps the newest messages in the order they came, however
// many came before, and each one reads exactly as reserved.
TEST(ReservedMessagesTest, TheNewestAreKeptInOrder) {
    Game game;
    auto& emitter = game.CreateObject("emitter").AddComponent<TextEmitter>();
    const std::string longOne(300, 'x');  // longer than the room kept for a message
    for (int i = 0; i < 75; ++i) emitter.ReserveDisplayMsg(i == 60 ? longOne : "message " + std::to_string(i));
    ASSERT_EQ(emitter.Reserved().size(), TextEmitter::kMaxReserved);
    for (std::size_t k = 0; k < TextEmitter::kMaxReserved; ++k) {
        const int i = 75 - static_cast<int>(TextEmitter::kMaxReserved) + static_cast<int>(k);
        EXPECT_EQ(emitter.Reserved()[k], i == 60 ? longOne : "message " + std::to_string(i)) << k;
    }
}

}  // namespace
}  // namespace ew
