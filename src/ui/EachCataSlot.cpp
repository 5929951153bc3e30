/*
 * Draws one catalogue tile and keeps it in step with the wallet. MakePrefab lays out the children,
 * and Awake finds them again by the same names before calling the virtual Init, where a pet slot
 * picks its own unit table. After that, notifications lead to RefreshSlot, which redraws only
 * while the skin's SoulPiece record is dirty. A press hands the slot itself to the shared
 * character card.
 */
#include "ui/EachCataSlot.h"

#include <algorithm>

#include "collection/SoulPiece.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/SocketHandler.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "economy/UserProperty.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "ui/CharacterCard.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Color kTile{96, 82, 70, 255};
constexpr Color kOwnedName{255, 240, 200, 255};
constexpr Color kUnownedName{170, 156, 140, 255};
constexpr int kDevPieces = 10;
}  // namespace

Prefab EachCataSlot::MakePrefab(CharSkinName skin, bool isPetSlot, Vec2 size) {
    // The arguments are captured by value because the function runs when the prefab is built,
    // after this call has returned.
    return {"Slot_" + ToString(skin), [skin, isPetSlot, size](GameObject& root) {
                // The button is the slot's box, the one its page places; the tile fills it.
                auto& btn = root.AddComponent<UIButton>();
                btn.sizeDelta = size;
                auto& tile = uibuild::Image(root, "Tile", kTile, {0.5f, 0.5f}, size);
                tile.StretchToParent();
                tile.cornerRadius = 10;
                // Room under the head for a name of two lines.
                const float pic = std::min(size.x - 12, size.y - 38);
                // The head starts 6 below the top edge. For a tile of 100 by 130, pic is min(88,
                // 92) = 88 and the middle lies 6 + 44 = 50 from the top, so the anchor's y is 1 -
                // 50 / 130, about 0.62.
                auto& head = uibuild::Image(root, "ImgCard", Color::Black(), {0.5f, 1 - (6 + pic / 2) / size.y},
                                            {pic, pic});
                head.sprite = UnitDB::HeadIcon(skin);
                uibuild::Text(root, "TxtName", "", 12, {0.5f, 18 / size.y}, {size.x - 4, 30}, kUnownedName);
                // How far the collection has come, in the tile's corner.
                auto& pieces = uibuild::Text(root, "TxtPieces", "", 12, {1 - 26 / size.x, 1 - 12 / size.y}, {44, 16},
                                             Color::White());
                pieces.outline = true;
                pieces.alignment = UIText::Align::MiddleRight;
                root.AddComponent<Btn_Galaxy>();
                // The slot goes on last, so the children and the Btn_Galaxy that its Awake looks
                // up already exist.
                if (isPetSlot) root.AddComponent<EachCataSlotForPet>(skin);
                else root.AddComponent<EachCataSlot>(skin);
            }};
}

void EachCataSlot::Awake() {
    // A child that is missing leaves its pointer null, and RefreshSlot then skips that part.
    _img_Card = gameObject().FindChild("ImgCard") ? gameObject().FindChild("ImgCard")->GetComponent<UIImage>() : nullptr;
    if (GameObject* t = gameObject().FindChild("TxtName")) _txt_name = t->GetComponent<UIText>();
    if (GameObject* t = gameObject().FindChild("TxtPieces")) _txt_pieces = t->GetComponent<UIText>();
    _btn = gameObject().GetComponent<Btn_Galaxy>();
    if (_btn) _btn->AddListener([this] { OnPressed_BtnSlot(); });
    // Must follow the lookups: Init ends in RefreshSlot, which clears the record's dirty flag. Run
    // earlier, it would draw nothing and still mark the record as drawn.
    Init();
}

void EachCataSlot::Init() {
    _myUnitDBSlot = DBLocator::S_unitDB().GetDragonDBSlot(_charSkinName);
    // The slot still works without its unit: it shows the skin's identifier as its name and
    // describes an empty socket list.
    if (!_myUnitDBSlot) Trace::Warning("catalogue slot {} has no dragon in the unit table", ToString(_charSkinName));
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::ScnPGStarted, ObservableState::NumSoulPieceChange});
    RefreshSlot();
}

void EachCataSlotForPet::Init() {
    // Set before RefreshSlot, since SoulPieceToRefer uses it to choose the pet records. The base
    // Init is not called, as it would look the skin up among the dragons.
    IsThisPetSlot = true;
    _myUnitDBSlot = DBLocator::S_unitDB().GetPetDBSlot(_charSkinName);
    if (!_myUnitDBSlot) Trace::Warning("catalogue slot {} has no pet in the unit table", ToString(_charSkinName));
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::ScnPGStarted, ObservableState::NumSoulPieceChange});
    RefreshSlot();
}

SoulPiece* EachCataSlot::SoulPieceToRefer() const {
    auto* wallet = UserProperty::Instance();
    if (!wallet) return nullptr;
    return IsThisPetSlot ? wallet->GetPetSoulPiece(_charSkinName) : wallet->GetDraSoulPiece(_charSkinName);
}

bool EachCataSlot::IsOwned() const {
    const SoulPiece* record = SoulPieceToRefer();
    return record && record->IsOwned();
}

void EachCataSlot::OnNotify(ObservableState state) {
    if (state == ObservableState::ScnPGStarted || state == ObservableState::NumSoulPieceChange) RefreshSlot();
    else Trace::Warning("something wrong");
}

void EachCataSlot::RefreshSlot() {
    SoulPiece* record = SoulPieceToRefer();
    // A soul piece change reaches every listening slot, and the flag keeps those whose record did
    // not change from redrawing. With no record yet nothing is drawn, and a later notification
    // tries again.
    if (!record || !record->IsDirty()) return;
    const bool owned = record->IsOwned();
    if (_img_Card) _img_Card->color = owned ? Color::White() : Color::Black();
    if (_txt_name) {
        _txt_name->SetText(_myUnitDBSlot ? _myUnitDBSlot->TheSkinNameInKorean() : ToString(_charSkinName));
        _txt_name->color = owned ? kOwnedName : kUnownedName;
    }
    // With 3 pieces out of 10 the corner reads "3/10"; an owned skin shows no count.
    if (_txt_pieces)
        _txt_pieces->SetText(owned ? "" : std::to_string(record->CurQty()) + "/" + std::to_string(record->RequiedQtyToOwn()));
    record->SetIsDirty(false);
}

void EachCataSlot::OnPressed_BtnSlot() {
    auto* card = CharacterCard::Instance();
    // Pressing the slot whose card is already open does nothing, while a press on another slot
    // hands the card over to that one.
    if (card && card->IsCardGOActive() && card->CurEachCataSlot() == this) return;
    PopCard();
}

void EachCataSlot::PopCard() {
    if (auto* card = CharacterCard::Instance()) card->ShowCard(*this);
    else Trace::Warning("no character card in the scene");
}

void EachCataSlot::ApplyThisSkin() {
    if (auto* player = Player::Instance()) player->ChangePlyerSkin(_charSkinName);
}

void EachCataSlotForPet::ApplyThisSkin() {
    if (Pet* pet = Pet::Instance()) pet->ChangePet(_charSkinName, true);
}

void EachCataSlot::PurchaseByDev() {
    if (SoulPiece* record = SoulPieceToRefer()) record->AddSoulPiece(kDevPieces, false);
}

void EachCataSlotForPet::Purchase() {
    // A pet without a unit, or one priced in anything but jewels, gets no pieces.
    if (!_myUnitDBSlot || _myUnitDBSlot->ThePriceUnit() != PriceUnit::Jewel) return;
    if (SoulPiece* record = SoulPieceToRefer()) record->AddSoulPiece(CharacterCard::kPiecesPerPetPurchase, false);
}

void EachCataSlotForPet::PurchaseByDev() { EachCataSlot::PurchaseByDev(); }

const std::string& EachCataSlot::SocketDesc() {
    // Built at the first call and then kept, so call it only after Init has looked up the unit.
    // Before that, the description of an empty socket list would stay for good.
    if (!_socketDesc)
        _socketDesc = SocketHandler::CreateSocketDesc(_myUnitDBSlot ? _myUnitDBSlot->Sockets() : std::vector<Socket>{});
    return *_socketDesc;
}

}  // namespace ew
