#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GameRequests.h"
#include "data/DBLocator.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "platform/Game.h"
#include "waves/Helper_FieldCollectable.h"

namespace ew {
namespace {

// The field's early dragons come one after another, and each comes back only
// while its entry is open: an entry closes once the player holds its pieces.
// With the authored soul-piece table, the pieces those bosses hand out must
// own every one of these skins, or the early rewards can never be paid.
TEST(SequentialCollectables, ThePiecesTheFieldHandsOutOwnEachDragonAndPayTheRewards) {
    Game game;
    auto& persistent = game.CreateObject("GameManagers");
    persistent.AddComponent<DBLocator>();
    auto* wallet = &persistent.AddComponent<UserProperty>();
    persistent.AddComponent<Mng_Item>();
    auto& board = game.CreateObject("board");
    std::vector<std::string> rewards;
    GameRequests::Of(game).rewardBoard.Answer(board, [&](const std::string& text, const RewardBox&) { rewards.push_back(text); });

    Helper_FieldCollectable helper;
    std::map<CharSkinName, int> handedOut;
    // Every boss of the open entry is beaten and drops its one piece.
    for (int boss = 0; boss < 100; ++boss) {
        const int index = helper.GetIndexOfNextSequentialFC();
        if (index < 0) break;
        const CharSkinName skin = helper.SequentialFCs()[static_cast<std::size_t>(index)].TheSkinName();
        wallet->AddSoulPiece(skin, 1, false);
        ++handedOut[skin];
    }
    ASSERT_EQ(helper.GetIndexOfNextSequentialFC(), -1);
    for (const FieldCollectable& fc : helper.SequentialFCs()) {
        const SoulPiece* record = wallet->GetDraSoulPiece(fc.TheSkinName());
        ASSERT_NE(record, nullptr) << ToString(fc.TheSkinName());
        EXPECT_TRUE(record->IsOwned()) << ToString(fc.TheSkinName()) << ": " << handedOut[fc.TheSkinName()]
                                       << " pieces handed out, " << record->RequiedQtyToOwn() << " required";
    }
    EXPECT_EQ(rewards, (std::vector<std::string>{"<size=36>두번째 진화 성공! 빨간 물약 5개 획득</size>",
                                                 "<size=36>공주의 비상금! 루비 50개 획득</size>"}));
}

}  // namespace
}  // namespace ew
