#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/DropResult.h"
#include "economy/LootMove.h"
#include "platform/Game.h"

namespace ew {

// Turns a drop into loot objects that pop out one kind after another. The
// ordinary kills' rewards are credited by the loot; the bosses' and the
// arena's by the boss reward popup.
class Loot_Spawner : public Component {
public:
    static constexpr int MAX_NUM_COINBAG = 5;
    struct PoolSizes {
        int coin = 10, jewel = 6, item = 6, soulPiece = 3;
    };
    // Where the coin and jewel counters sit on the 1280x720 canvas.
    static constexpr Vec2 kCoinCounterOnCanvas{110, 675};
    static constexpr Vec2 kJewelCounterOnCanvas{330, 675};

    Loot_Spawner() = default;
    explicit Loot_Spawner(PoolSizes sizes) : _sizes(sizes) {}
    static Loot_Spawner* Instance();
    void Awake() override;
    void OnDisable() override;

    void InitNewDrop(const DropResult& result);
    // For a drop with no spawner to show it: bosses and the arena go to the
    // popup, an ordinary kill's currency and items straight to the wallet.
    static void HandOutWithoutLoot(const DropResult& result);
    static std::array<std::int64_t, MAX_NUM_COINBAG> ComposeCoinBags(const DropResult& result);

    LootMove* GetFreeLootMove(ResourceType type);
    const std::vector<LootMove*>& Pool(ResourceType type) const;

private:
    Routine HandOutRoutine(std::shared_ptr<DropResult> result);
    void HandOutCoins(const DropResult& result);
    void StartLoot(ResourceType type, std::int64_t amount, const DropResult& result, ItemName item);
    void BuildPool(std::vector<LootMove*>& pool, ResourceType type, int count);

    PoolSizes _sizes;
    Vec2 _tf_CoinDesti{0, 0}, _tf_JewelDesti{0, 0};
    std::vector<LootMove*> _coinPool, _jewelPool, _itemPool, _soulPiecePool;
    std::array<std::int64_t, MAX_NUM_COINBAG> _coinBag{};
    int _lootAnimSequence = 0;
    // Drops whose hand-out routine has not reached every kind yet; the kinds
    // handed out are zeroed, so what is left is what would be lost if the
    // routine stopped with the scene.
    std::vector<std::shared_ptr<DropResult>> _inFlight;
};

}  // namespace ew
