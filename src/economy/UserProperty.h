#pragma once
#include <cstdint>
#include <map>

#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

// The wallet and the soul-piece records. A first version: counters are held
// without their events and caps; the authored soul-piece tables come with the
// economy.
class UserProperty : public Component {
public:
    static UserProperty* Instance();
    void StealCoin() { ++_thefts; }
    int Thefts() const { return _thefts; }

    std::int64_t NumCoin() const { return _coin; }
    std::int64_t NumJewel() const { return _jewel; }
    std::int64_t NumBattleCoin() const { return _battleCoin; }
    bool HasEnoughCoin(std::int64_t n) const { return _coin >= n; }
    void SpendCoin(std::int64_t n) { _coin -= n; }
    void AddCoin(std::int64_t n) { _coin += n > 0 ? n : 0; }
    void AddJewel(std::int64_t n) { _jewel += n > 0 ? n : 0; }
    bool HasEnoughBattleCoin(std::int64_t n) const { return _battleCoin >= n; }
    void SpendBattleCoin(std::int64_t n) { _battleCoin -= n; }
    void AddBattleCoin(std::int64_t n) { _battleCoin += n > 0 ? n : 0; }

    // Pieces held of a dragon skin (the soul-piece record comes with the economy).
    int GetDraSoulPieceCount(CharSkinName skin) const;
    void AddSoulPiece(CharSkinName skin, int n);
    // Owned once a piece is held, until the soul-piece tables say how many a skin needs.
    bool IsOwned(CharSkinName skin) const { return skin == CharSkinName::Dra_Basic_Baby || GetDraSoulPieceCount(skin) > 0; }

private:
    int _thefts = 0;
    std::int64_t _coin = 0, _jewel = 0, _battleCoin = 0;
    std::map<CharSkinName, int> _soulPieces;
};

}  // namespace ew
