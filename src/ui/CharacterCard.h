#pragma once
#include <vector>

#include "core/IObserver.h"
#include "platform/Game.h"
#include "platform/Ref.h"

namespace ew {

class Btn_Galaxy;
class EachCataSlot;
class FMenu_StorePet;
class UIImage;
class UIText;

// The catalogue's single card: what one slot's skin is, how many soul pieces
// the player holds of it and how to get more, its special effects, and the
// buttons to use it or, for a pet, to buy it. It keeps its slot while the
// player flips between the catalogue's pages.
class CharacterCard : public Component, public IObserver<> {
public:
    static constexpr int kPiecesPerPetPurchase = 10;
    static constexpr int kGrowBodyLevelToBuyPet = 150;
    static constexpr int kNumPieceIcons = 10;
    // Where the card sits: the right part of the catalogue's panel.
    static Prefab MakePrefab();
    static CharacterCard* Instance();

    void ShowCard(EachCataSlot& slot);
    // The slot shown last, brought up to date; nothing without one.
    void ShowCardAsItis();
    void HideCard();
    bool IsCardGOActive() const;
    EachCataSlot* CurEachCataSlot() const { return _curEachCataSlot.Get(); }

    void OnPressed_BtnUse();
    void OnPressed_BtnPurchase();
    void OnPressed_BtnDevPurchase();
    void OnPressed_BtnStore();

    // The card's parts, for tests and the simulated player.
    Btn_Galaxy* UseButton() const { return _btn_UseSkin; }
    Btn_Galaxy* PurchaseButton() const { return _btn_Purchase; }
    Btn_Galaxy* DevPurchaseButton() const { return _btn_DevPurchase; }
    Btn_Galaxy* StoreButton() const { return _btn_Store; }
    UIText* Txt_SkinName() const { return _txt_SkinName; }
    UIText* Txt_NumSoulPiece() const { return _txt_numSoulPiece; }
    UIText* Txt_IndicationSoulPiece() const { return _txt_indicationSoulPiece; }
    UIText* Txt_SkillDesc() const { return _txt_SkillDesc; }
    UIText* Txt_BtnUse() const { return _txt_btnUse; }
    UIText* Txt_Price() const { return _txt_price; }
    UIImage* Img_Icon() const { return _img_Icon; }
    const std::vector<UIImage*>& Imgs_SoulPiece() const { return _imgs_soulPiece; }
    GameObject* SoulPieceInfo() const { return _go_soulPieceInfo; }
    GameObject* PetInfo() const { return _go_petInfo; }
    FMenu_StorePet* _fMenu_StorePet = nullptr;

    void Awake() override;
    void OnNotify(ObservableState state) override;

private:
    void ComposeSoulPieceInfo(EachCataSlot& slot);
    void ComposePetInfo(EachCataSlot& slot);
    void ComposeUseButton(EachCataSlot& slot);

    GameObject* _go_Card = nullptr;
    GameObject* _go_soulPieceInfo = nullptr;
    GameObject* _go_petInfo = nullptr;
    UIImage* _img_Icon = nullptr;
    UIText* _txt_SkinName = nullptr;
    UIText* _txt_SkinDesc = nullptr;
    UIText* _txt_numSoulPiece = nullptr;
    UIText* _txt_indicationSoulPiece = nullptr;
    UIText* _txt_SkillDesc = nullptr;
    UIText* _txt_btnUse = nullptr;
    UIText* _txt_price = nullptr;
    Btn_Galaxy* _btn_UseSkin = nullptr;
    Btn_Galaxy* _btn_Purchase = nullptr;
    Btn_Galaxy* _btn_DevPurchase = nullptr;
    Btn_Galaxy* _btn_Store = nullptr;
    std::vector<UIImage*> _imgs_soulPiece;
    Ref<EachCataSlot> _curEachCataSlot;
};

}  // namespace ew
