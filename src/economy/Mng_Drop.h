#pragma once
#include <cstdint>
#include <optional>

#include "core/IObserver.h"
#include "data/DropResult.h"
#include "data/DropChance.h"
#include "economy/FixedDropHandler.h"
#include "economy/UnfixedDropHandler.h"
#include "platform/Object.h"

namespace ew {

class EachEnemyControl;
class SocketHandler;
struct Item;

// Decides what a dead enemy leaves behind and hands it to the loot spawner.
class Mng_Drop : public Component, public IObserver<> {
public:
    Mng_Drop();
    Mng_Drop(std::vector<DropChance> fixedRows, std::vector<DropChance> unfixedRows);
    static Mng_Drop* Instance();
    void Awake() override;

    void OnEnemyDie(EachEnemyControl& enemy);
    void OnPlayerDie(bool triedEnough);
    std::int64_t CalcCoinDropAmount(const DropResult& result);
    int CalcJewelDropAmount(const DropResult&) const { return 1; }
    std::int64_t CalcBattleCoinDropAmountForWin();
    // The amount for a normalized opponent rank (rank / board size).
    static std::int64_t BattleCoinsForNormalizedRank(float normalizedRank);
    // Where the opponent stands on the arena's board; the arena sets it when a
    // match starts.
    void SetArenaStanding(std::int64_t opponentRank, std::int64_t matchboardSize);

    void OnPlayerSkinChange(const DropChance& tableOfSkin) { _m_unfixedDropHandler.OnPlayerSkinChange(tableOfSkin); }
    void OnPetChange(std::optional<DropChance> tableOfPet) { _m_unfixedDropHandler.OnPetChange(tableOfPet); }
    void OnLoad();

    void AddCoinAmount(DropResult& result);
    void AddRandomItem(DropResult& result);
    Item* CoinBsterToRefer();

    FixedDropHandler& FixedHandler() { return _m_FixedDropHandler; }
    UnfixedDropHandler& UnfixedHandler() { return _m_unfixedDropHandler; }
    int DeathsReported() const { return _deaths; }

    void OnNotify(ObservableState state) override;

private:
    void RefreshSocketTables();
    void HandOut(const DropResult& result);

    FixedDropHandler _m_FixedDropHandler;
    UnfixedDropHandler _m_unfixedDropHandler;
    Item* _coinBsterToRefer = nullptr;
    std::int64_t _opponentRank = 0, _matchboardSize = 0;
    bool _loaded = false;
    int _deaths = 0;
};

}  // namespace ew
