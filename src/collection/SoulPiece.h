#pragma once
#include "data/Enums.h"

namespace ew {

// How many pieces of one collectable skin (a dragon or a pet) the player holds
// and how many make it owned. Pieces only grow, and never past the requirement.
class SoulPiece {
public:
    SoulPiece() = default;
    SoulPiece(CharSkinName skin, int qtyRequiredForOwn);

    bool IsDirty() const { return _isDirty; }
    void SetIsDirty(bool v) { _isDirty = v; }
    CharSkinName TheSkinName() const { return _theSkinName; }
    int RequiedQtyToOwn() const { return _qtyRequiedForOwn; }
    int RemainingQtyToOwn() const { return _qtyRequiedForOwn - _curQty; }
    int CurQty() const { return _curQty; }
    void SetCurQty(int v);
    bool IsOwned() const { return _curQty >= _qtyRequiedForOwn; }

    void AddSoulPiece(int qtyToAdd, bool doYouWantEvolutionIfAvailable);
    // Saved counts are clamped: a save from another table, or an edited one,
    // must not leave a record holding more than it needs.
    void LoadSoulPieceData(int qty);

private:
    void OnBecameOwned(bool doYouWantEvolutionIfAvailable);

    bool _isDirty = true;
    CharSkinName _theSkinName = CharSkinName::Unknown;
    int _qtyRequiedForOwn = 0;
    int _curQty = 0;
};

}  // namespace ew
