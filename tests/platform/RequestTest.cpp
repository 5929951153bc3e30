#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Game.h"
#include "platform/Request.h"

namespace ew {
namespace {

TEST(Request, TheNewestLiveAnswererAnswersAndFallbacksOnlyWhenNoneIsThere) {
    Game game;
    Request<void(int)> request;
    std::vector<std::string> calls;
    EXPECT_FALSE(request.Raise(1));  // nobody answers: the raiser carries on

    auto& wallet = game.CreateObject("wallet");
    auto& boardA = game.CreateObject("boardA");
    auto& boardB = game.CreateObject("boardB");
    // The fallback came last and still yields to the ordinary answerers.
    request.Answer(boardA, [&](int v) { calls.push_back("A" + std::to_string(v)); });
    request.Answer(boardB, [&](int v) { calls.push_back("B" + std::to_string(v)); });
    request.AnswerAsFallback(wallet, [&](int v) { calls.push_back("wallet" + std::to_string(v)); });
    EXPECT_TRUE(request.Raise(1));

    game.Destroy(boardB);  // being destroyed: no longer answers, even before the frame ends
    EXPECT_TRUE(request.Raise(2));
    game.Step();
    game.Destroy(boardA);
    game.Step();
    EXPECT_TRUE(request.Raise(3));
    game.Destroy(wallet);
    game.Step();
    EXPECT_FALSE(request.Raise(4));
    EXPECT_EQ(calls, (std::vector<std::string>{"B1", "A2", "wallet3"}));
}

TEST(Request, QuestionsAreEmptyWithoutAnAnswererAndAnAnswerMayChangeTheAnswerers) {
    Game game;
    Request<int()> level;
    EXPECT_FALSE(level.Ask().has_value());
    auto& first = game.CreateObject("first");
    auto& second = game.CreateObject("second");
    level.Answer(first, [&] {
        level.Answer(second, [] { return 7; });  // answering while being asked must not break the call
        return 3;
    });
    EXPECT_EQ(level.Ask(), 3);
    EXPECT_EQ(level.Ask(), 7);
    EXPECT_TRUE(level.HasAnswerer());
}

}  // namespace
}  // namespace ew
