#pragma once
#include <optional>
#include <string>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

class Btn_Galaxy;
class SoulPiece;
class UIImage;
class UIText;
class UnitInfo;

// One collectable skin on a catalogue page: its head, drawn as a silhouette
// until the player owns it. A press opens the character card for it.
class EachCataSlot : public Component, public IObserver<> {
public:
    // A slot of a dragon skin, or of a pet for a pet slot.
    static Prefab MakePrefab(CharSkinName skin, bool isPetSlot, Vec2 size);

    explicit EachCataSlot(CharSkinName skin) : _charSkinName(skin) {}

    CharSkinName TheSkinName() const { return _charSkinName; }
    bool IsThisPetSlot = false;
    // The wallet's record of the skin; looked up each time, as a new game
    // replaces the wallet's records.
    SoulPiece* SoulPieceToRefer() const;
    const UnitInfo* MyUnitDBSlot() const { return _myUnitDBSlot; }
    bool IsOwned() const;

    // Takes the unit and listens for the playground's start and for soul pieces.
    virtual void Init();
    // Wears the dragon skin, or takes the pet along.
    virtual void ApplyThisSkin();
    // A dragon is never bought; see the pet slot.
    virtual void Purchase() {}
    // The developer's shortcut: ten pieces, without evolution.
    virtual void PurchaseByDev();

    // Redraws the picture when the record changed since it was last drawn.
    void RefreshSlot();
    void OnPressed_BtnSlot();
    void PopCard();
    const std::string& SocketDesc();

    UIImage* Img_Card() const { return _img_Card; }
    Btn_Galaxy* Button() const { return _btn; }

    void Awake() override;
    void OnNotify(ObservableState state) override;

protected:
    CharSkinName _charSkinName;
    const UnitInfo* _myUnitDBSlot = nullptr;

private:
    UIImage* _img_Card = nullptr;
    UIText* _txt_name = nullptr;
    UIText* _txt_pieces = nullptr;
    Btn_Galaxy* _btn = nullptr;
    std::optional<std::string> _socketDesc;
};

// A pet's slot: the pet table, the pet records, and a price in jewels.
class EachCataSlotForPet : public EachCataSlot {
public:
    using EachCataSlot::EachCataSlot;

    void Init() override;
    void ApplyThisSkin() override;
    // Ten pieces without evolution, for a pet priced in jewels; the card
    // spends the jewels.
    void Purchase() override;
    void PurchaseByDev() override;
};

}  // namespace ew
