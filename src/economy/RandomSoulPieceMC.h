#pragma once
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Random.h"

namespace ew {

class Container_SaveData;
class Game;
class LoadedRecord;

// One rarity tier of the soul-piece machine: its dragons and its share of draws.
struct TierForMC {
    std::vector<CharSkinName> skinNames;
    float chance = 0;
};

// The jewel store's machine: a soul piece of a random dragon, drawn first by
// rarity tier and then among the tier's dragons. Its random numbers are drawn
// ahead into a saved pool, so what the next draws give is fixed before the
// player pays and a reload does not draw again.
class RandomSoulPieceMC : public IObserver<Container_SaveData> {
public:
    static constexpr std::size_t kPoolSize = 50;
    static constexpr float kMaxDice = 0.99999f;
    static constexpr int kNumTiers = 19;
    static constexpr int kRefundJewels = 20;
    static constexpr const char* kOwnedText = "<size=25>{0}은 이미 보유 중입니다!\n{1}루비를 돌려 받았습니다</size>";

    static const std::array<TierForMC, kNumTiers>& Tiers();
    // Where each tier's running sum of chances ends: a dice value below the
    // end of tier i and not below the end of tier i - 1 chooses tier i.
    static const std::array<float, kNumTiers>& TierEnds();
    // The tier a dice value chooses; none when it lies at or above the last end.
    static std::optional<int> TierOf(float d);
    // The dragon a second value picks among a tier's `count` dragons.
    static std::size_t SkinIndexOf(float e, std::size_t count);

    // Takes the pool of the record the start-up load applied, when it holds one.
    RandomSoulPieceMC(Game& game, const LoadedRecord* loader);

    // Draws a tier and a dragon and puts the result on a reward board; the
    // reward is handed out when the board closes, and `afterHandout` runs then.
    void OperateMC(std::function<void()> afterHandout = {});

    const std::deque<float>& DiceResultPool() const { return _diceResultPool; }
    // The dragon of the last draw (Unknown before the first).
    CharSkinName SoulPieceRewarded() const { return _soulPieceRewarded; }

    void OnNotify(Container_SaveData& record, ObservableState state) override;

private:
    void TopUpPool();
    float TakeDice();

    Game& _game;
    // Its own dice: the pool is drawn when the store is built, and the battle's
    // random numbers must not shift because the store exists.
    Random _dice;
    std::deque<float> _diceResultPool;
    CharSkinName _soulPieceRewarded = CharSkinName::Unknown;
};

}  // namespace ew
