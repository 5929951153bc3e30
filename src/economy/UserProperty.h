#pragma once
#include <cstdint>
#include <map>

#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

// The wallet and the soul-piece records. A first version: coins and soul
// pieces are held and counted; caps, spending, the authored soul-piece tables
// and their events come with the economy.
class UserProperty : public Component {
public:
    static UserProperty* Instance();
    void StealCoin() { ++_thefts; }
    int Thefts() const { return _thefts; }

    std::int64_t NumCoin() const { return _coin; }
    std::int64_t NumJewel() const { return _jewel; }
    void AddCoin(std::int64_t n) { _coin += n > 0 ? n : 0; }
    void AddJewel(std::int64_t n) { _jewel += n > 0 ? n : 0; }
    int GetDraSoulPiece(CharSkinName skin) const;
    void AddSoulPiece(CharSkinName skin, int n);
    // Owned once a piece is held, until the soul-piece tables say how many a skin needs.
    bool IsOwned(CharSkinName skin) const { return skin == CharSkinName::Dra_Basic_Baby || GetDraSoulPiece(skin) > 0; }

private:
    int _thefts = 0;
    std::int64_t _coin = 0, _jewel = 0;
    std::map<CharSkinName, int> _soulPieces;
};

}  // namespace ew
