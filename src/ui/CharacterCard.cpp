/*
 * Fills one detail card from a catalogue slot and carries out its buttons. MakePrefab builds the
 * objects with the card hidden and hands their pointers to the component on the root. ShowCard
 * remembers the slot and rewrites the card from it, handing the part that differs between dragons
 * and pets to ComposeSoulPieceInfo or ComposePetInfo. Notices of changed pieces or jewels redraw a
 * visible card through ShowCardAsItis. The slot is held through a Ref that may come back empty, so
 * the code that fetches it later tests it first.
 */
#include "ui/CharacterCard.h"

#include <fmt/format.h>

#include "collection/SoulPiece.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/SkillController.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "core/UILocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "economy/UserProperty.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/EachCataSlot.h"
#include "ui/FMenu_StorePet.h"
#include "ui/FloatMenuFrame.h"
#include "ui/NoCallbackPopup.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Vec2 kCard{392, 512};
// The catalogue panel's right part, on the canvas.
constexpr Vec2 kCardCentre{1066, 274};
constexpr Color kCardBg{40, 33, 46, 252};
constexpr Color kInk{236, 226, 210, 255};
constexpr Color kGold{255, 204, 96, 255};
constexpr Color kUse{88, 160, 96, 255};
constexpr Color kBuy{214, 96, 48, 255};
constexpr Color kStore{88, 120, 196, 255};
constexpr Color kDev{90, 90, 160, 255};

// A point of the card by its distance from the card's left and top edges.
Vec2 At(float x, float yFromTop) { return {x / kCard.x, 1 - yFromTop / kCard.y}; }

// Starts empty; the position is given in card units through At, so the parent must be the card or
// an element stretched over it.
UIText& CardText(GameObject& parent, std::string name, float size, float x, float yFromTop, Vec2 box,
                 UIText::Align align, Color color = kInk) {
    auto& t = uibuild::Text(parent, std::move(name), "", size, At(x, yFromTop), box, color);
    t.alignment = align;
    return t;
}

// The hint under the holding line of the skins that only an event hands out.
const char* EventHint(CharSkinName skin) {
    // Null means no event is involved, and ComposeSoulPieceInfo then words the hint from the drop
    // chance and the pieces held.
    switch (skin) {
        case CharSkinName::Dra_Pumpkin: return "할로윈 이벤트를 통해서 얻을 수 있습니다.";
        case CharSkinName::Dra_Day_Cristmas: return "크리스마스 이벤트를 통해서 얻을 수 있습니다.";
        case CharSkinName::Dra_Rabbit: return "설날 이벤트를 통해서 얻을 수 있습니다.";
        case CharSkinName::Dra_Job_Surfing: return "여름 이벤트를 통해서 얻을 수 있습니다.";
        case CharSkinName::Dra_Job_Ballon: return "어린이날 이벤트를 통해서 얻을 수 있습니다.";
        default: return nullptr;
    }
}

// Without a skill manager the level reads 0, which is below the level needed to buy a pet.
int GrowBodyLevel() {
    auto* skills = Mng_PlayerSkill::Instance();
    return skills ? skills->Controller().GetCurSkillLvl(SkillName::GrowBody) : 0;
}

// With no popup to show it, the message goes to the trace instead of being lost.
void Board(const std::string& text, bool withButton) {
    if (auto* board = UILocator::S_noCallbackPopup()) board->ActivateBoard(text, withButton);
    else Trace::Msg("no message board for: {}", text);
}
}  // namespace

// The component and the placed area live on the root, the visible card on a child. Two groups
// inside the card, SoulPieceInfo and PetInfo, cover the same space, and ShowCard turns on one of
// them at a time.
Prefab CharacterCard::MakePrefab() {
    return {"CharacterCard", [](GameObject& root) {
                auto& area = root.AddComponent<UIElement>();
                area.SetAnchor({kCardCentre.x / kCanvasWidth, kCardCentre.y / kCanvasHeight});
                area.sizeDelta = kCard;
                auto& bg = uibuild::Image(root, "Card", kCardBg, {0.5f, 0.5f}, kCard);
                bg.cornerRadius = 16;
                bg.raycastTarget = true;
                GameObject& card = bg.gameObject();

                auto& frame = uibuild::Image(card, "IconFrame", {70, 60, 80, 255}, At(72, 70), {120, 120});
                frame.cornerRadius = 14;
                auto& icon = uibuild::Image(card, "ImgIcon", Color::Black(), At(72, 70), {108, 108});
                auto& name = CardText(card, "TxtSkinName", 26, 262, 34, {236, 40}, UIText::Align::MiddleLeft, kGold);
                name.outline = true;
                auto& desc = CardText(card, "TxtSkinDesc", 15, 262, 96, {236, 76}, UIText::Align::UpperLeft);

                // The dragons' part: pieces held and how to get more.
                auto& pieces = uibuild::Child(card, "SoulPieceInfo");
                // At turns distances into fractions of kCard, so this group has to be as large as
                // the card for its children to land where the numbers say. PetInfo is stretched
                // for the same reason.
                pieces.AddComponent<UIElement>().StretchToParent();
                auto& num = CardText(pieces, "TxtNumSoulPiece", 19, kCard.x / 2, 150, {360, 26}, UIText::Align::MiddleLeft);
                std::vector<UIImage*> icons;
                // Centres run from x = 31 to 31 + 36.5 * 9 = 359.5. With icons 32 wide the row
                // spans 15 to 375.5, inside the card's width of 392; more icons would need a
                // smaller step.
                for (int i = 0; i < kNumPieceIcons; ++i) {
                    auto& p = uibuild::Image(pieces, "ImgSoulPiece" + std::to_string(i), Color::Black(),
                                             At(31 + 36.5f * static_cast<float>(i), 182), {32, 32});
                    // A stand-by picture; ComposeSoulPieceInfo puts in the head of the slot's own
                    // skin.
                    p.sprite = UnitDB::HeadIcon(CharSkinName::Unknown);
                    icons.push_back(&p);
                }
                auto& hint = CardText(pieces, "TxtIndicationSoulPiece", 14, kCard.x / 2, 232, {360, 56},
                                      UIText::Align::UpperLeft, {200, 190, 176, 255});

                // The pets' part: the price, the buy button and the way to the pet store.
                auto& petInfo = uibuild::Child(card, "PetInfo");
                petInfo.AddComponent<UIElement>().StretchToParent();
                auto& price = CardText(petInfo, "TxtPrice", 24, 110, 160, {190, 40}, UIText::Align::MiddleLeft, kGold);
                price.outline = true;
                auto& buy = floatmenu::MenuButton(petInfo, "BtnPurchase", "구매하기", At(298, 160), {160, 48}, kBuy, 22);
                auto& store = floatmenu::MenuButton(petInfo, "BtnStore", "펫 상점 가기", At(298, 220), {160, 44}, kStore, 20);

                uibuild::Image(card, "Rule", {90, 78, 100, 255}, At(kCard.x / 2, 268), {360, 2});
                CardText(card, "TxtSkillTitle", 18, kCard.x / 2, 286, {360, 24}, UIText::Align::MiddleLeft, kGold)
                    .SetText("특수 능력");
                auto& skill = CardText(card, "TxtSkillDesc", 15, kCard.x / 2, 360, {360, 120}, UIText::Align::UpperLeft);

                // The caption is written again by ComposeUseButton, which also decides whether the
                // button can be pressed.
                auto use = uibuild::Button(card, "BtnUseSkin", "사용하기", At(kCard.x / 2, 468), {190, 54}, kUse, 26);
                auto& useBtn = use.button->gameObject().AddComponent<Btn_Galaxy>();
                auto& dev = floatmenu::MenuButton(card, "BtnDevPurchase", "+10", At(350, 468), {60, 40}, kDev, 20);

                auto& c = root.AddComponent<CharacterCard>();
                c._go_Card = &card;
                c._go_soulPieceInfo = &pieces;
                c._go_petInfo = &petInfo;
                c._img_Icon = &icon;
                c._txt_SkinName = &name;
                c._txt_SkinDesc = &desc;
                c._txt_numSoulPiece = &num;
                c._txt_indicationSoulPiece = &hint;
                c._txt_SkillDesc = &skill;
                c._txt_btnUse = use.caption;
                c._txt_price = &price;
                c._btn_UseSkin = &useBtn;
                c._btn_Purchase = &buy;
                c._btn_DevPurchase = &dev;
                c._btn_Store = &store;
                c._imgs_soulPiece = std::move(icons);
                // The listeners hold a reference to the component, which sits on the root above
                // these buttons.
                useBtn.AddListener([&c] { c.OnPressed_BtnUse(); });
                buy.AddListener([&c] { c.OnPressed_BtnPurchase(); });
                dev.AddListener([&c] { c.OnPressed_BtnDevPurchase(); });
                store.AddListener([&c] { c.OnPressed_BtnStore(); });
                // Only the child is hidden. The root with the component stays as it is, so
                // ShowCard can bring the card back later.
                card.SetActive(false);
            }};
}

CharacterCard* CharacterCard::Instance() { return InstanceOf<CharacterCard>(); }

void CharacterCard::Awake() {
    // Pieces or jewels may change under an open card: a drop, a coupon, a purchase.
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::NumSoulPieceChange, ObservableState::NumJewelChange});
}

// Handles the two states registered in Awake; another one arriving here is only traced.
void CharacterCard::OnNotify(ObservableState state) {
    if (state != ObservableState::NumSoulPieceChange && state != ObservableState::NumJewelChange) {
        Trace::Warning("something wrong");
        return;
    }
    // ShowCard ends by activating the card, so without this test a change in jewels would reopen a
    // card that HideCard had put away.
    if (IsCardGOActive()) ShowCardAsItis();
}

// Looks at the whole chain of parents, so a card switched on under a hidden parent counts as not
// shown.
bool CharacterCard::IsCardGOActive() const { return _go_Card && _go_Card->ActiveInHierarchy(); }

// Rewrites the card from the slot and shows it. It is also the redraw path, so it has to give the
// right result when called again for the same slot: each optional part is switched both on and
// off, never just on.
void CharacterCard::ShowCard(EachCataSlot& slot) {
    // Remembered first, since the buttons and later redraws act on this slot and not on one passed
    // to them.
    _curEachCataSlot = Ref<EachCataSlot>(&slot);
    const UnitInfo* unit = slot.MyUnitDBSlot();
    // Ownership is read afresh on each call. It decides the icon's colour, the secret skill text
    // and the developer button below.
    const bool owned = slot.IsOwned();
    if (_img_Icon) {
        _img_Icon->sprite = UnitDB::HeadIcon(slot.TheSkinName());
        // An unowned skin is tinted black and so appears as a silhouette.
        _img_Icon->color = owned ? Color::White() : Color::Black();
    }
    // A slot without unit data still gets a name, taken from the skin's enum value, and an empty
    // description.
    if (_txt_SkinName) _txt_SkinName->SetText(unit ? unit->TheSkinNameInKorean() : ToString(slot.TheSkinName()));
    if (_txt_SkinDesc) _txt_SkinDesc->SetText(unit ? unit->SkinDesc() : "");

    // The other group must be hidden each time, because the slot shown before may have been of the
    // other kind.
    if (slot.IsThisPetSlot) {
        if (_go_petInfo) _go_petInfo->SetActive(true);
        if (_go_soulPieceInfo) _go_soulPieceInfo->SetActive(false);
        ComposePetInfo(slot);
    } else {
        if (_go_soulPieceInfo) _go_soulPieceInfo->SetActive(true);
        if (_go_petInfo) _go_petInfo->SetActive(false);
        ComposeSoulPieceInfo(slot);
    }

    // The slime god keeps its secret until it is caught.
    if (_txt_SkillDesc)
        _txt_SkillDesc->SetText(slot.TheSkinName() == CharSkinName::Dra_Slime_God && !owned ? "<color=white>?\?</color>"
                                                                                           : slot.SocketDesc());
    // Shared by dragons and pets, so it runs after either branch.
    ComposeUseButton(slot);

    // The developer's shortcut to any skin, only in developer builds.
    auto* mng = Mng_Game::Instance();
    // Hidden as well when there is no game manager or the skin is owned already.
    if (_btn_DevPurchase) _btn_DevPurchase->gameObject().SetActive(mng && mng->isDevMode && !owned);

    if (_go_Card) _go_Card->SetActive(true);
    // Over the page it belongs to, which the controller has just brought up.
    gameObject().SetAsLastSibling();
}

// Goes through ShowCard, so it also makes a hidden card visible. A slot that no longer exists
// leaves the card untouched.
void CharacterCard::ShowCardAsItis() {
    if (EachCataSlot* slot = _curEachCataSlot.Get()) ShowCard(*slot);
}

void CharacterCard::HideCard() {
    // The slot is kept, so ShowCardAsItis can bring the same card back.
    if (_go_Card) _go_Card->SetActive(false);
}

// Shows the count, the hint and the row of icons for a dragon. A slot without a piece record reads
// as 0 held of 0 required, which prints (0/0) and hides the whole row; one without unit data shows
// a drop chance of 0.
void CharacterCard::ComposeSoulPieceInfo(EachCataSlot& slot) {
    const SoulPiece* record = slot.SoulPieceToRefer();
    const int held = record ? record->CurQty() : 0;
    const int required = record ? record->RequiedQtyToOwn() : 0;
    const UnitInfo* unit = slot.MyUnitDBSlot();
    const float chance = unit ? unit->SoulPieceDropChance() : 0;
    if (_txt_numSoulPiece) _txt_numSoulPiece->SetText(fmt::format("영혼조각 보유량 ({0}/{1})", held, required));
    if (_txt_indicationSoulPiece) {
        // The order matters: an event skin keeps its event hint however many pieces are held.
        // After that, a record with nothing left to collect mentions only the drop chance, and the
        // rest are told how many pieces are still to be gathered.
        if (const char* hint = EventHint(slot.TheSkinName())) _txt_indicationSoulPiece->SetText(hint);
        else if (record && record->RemainingQtyToOwn() <= 0)
            _txt_indicationSoulPiece->SetText(fmt::format("처치 시, {0}%로 영혼조각을 획득할 수 있습니다.", chance));
        else
            _txt_indicationSoulPiece->SetText(
                fmt::format("{0}개의 {1} 영혼조각을 모아 진화하세요!\n처치 시, {2}%로 영혼조각을 획득할 수 있습니다.",
                            record ? record->RemainingQtyToOwn() : 0, unit ? unit->TheSkinNameInKorean() : "", chance));
    }
    // With 4 held of 7 required, icons 0 to 3 are white, 4 to 6 black and 7 to 9 hidden. A
    // requirement above the number of icons lights or darkens the whole row and can be read only
    // from the text.
    for (std::size_t i = 0; i < _imgs_soulPiece.size(); ++i) {
        UIImage* img = _imgs_soulPiece[i];
        const int n = static_cast<int>(i);
        img->sprite = UnitDB::HeadIcon(slot.TheSkinName());
        img->gameObject().SetActive(n < required);
        img->color = n < held ? Color::White() : Color::Black();
    }
}

// Three cases in order: owned, priced in jewels, not sold here. Ownership is tested first, so a
// pet already held shows that instead of its price.
void CharacterCard::ComposePetInfo(EachCataSlot& slot) {
    const UnitInfo* unit = slot.MyUnitDBSlot();
    // Also false without unit data, which is why ThePrice can be read in the jewel branch without
    // another test.
    const bool jewelPriced = unit && unit->ThePriceUnit() == PriceUnit::Jewel;
    const bool owned = slot.IsOwned();
    if (owned) {
        if (_txt_price) _txt_price->SetText("보유 중");
        if (_btn_Purchase) _btn_Purchase->SetInteractable(false);
    } else if (jewelPriced) {
        if (_txt_price) _txt_price->SetText(fmt::format("{}루비", unit->ThePrice()));
        auto* wallet = UserProperty::Instance();
        // Dark while the jewels fall short: at a price of 300, 299 leaves it dark and 300 lights
        // it. The level needed to buy is not part of this test, so a lit button may still be
        // answered with the level message.
        if (_btn_Purchase) _btn_Purchase->SetInteractable(wallet && wallet->NumJewel() >= unit->ThePrice());
    } else {
        // Not for sale in the game: an event or another shop hands it out.
        if (_txt_price) _txt_price->SetText("");
        if (_btn_Purchase) _btn_Purchase->SetInteractable(false);
    }
    // Offered only for an unowned pet that the store page sells; with no store page assigned the
    // button stays hidden.
    if (_btn_Store)
        _btn_Store->gameObject().SetActive(!owned && _fMenu_StorePet && _fMenu_StorePet->Sells(slot.TheSkinName()));
}

// Pets are compared by the skin code the live pet reports, dragons by the player's current dragon
// info. If neither is there to ask, the skin counts as not in use.
void CharacterCard::ComposeUseButton(EachCataSlot& slot) {
    bool inUse = false;
    if (slot.IsThisPetSlot) {
        Pet* pet = Pet::Instance();
        inUse = pet && pet->GetPetSkinCode() == static_cast<std::int32_t>(slot.TheSkinName());
    } else if (auto* player = Player::Instance()) {
        inUse = player->curDraInfo() && player->curDraInfo()->TheSkinName() == slot.TheSkinName();
    }
    const bool owned = slot.IsOwned();
    // Owned and worn reads as in use and is dark; owned and not worn is lit; unowned keeps the
    // ordinary caption but is dark.
    if (_txt_btnUse) _txt_btnUse->SetText(owned && inUse ? "사용 중" : "사용하기");
    if (_btn_UseSkin) _btn_UseSkin->SetInteractable(owned && !inUse);
}

void CharacterCard::OnPressed_BtnUse() {
    EachCataSlot* slot = _curEachCataSlot.Get();
    if (!slot) {
        Trace::Warning("Something wrong. character card is not assigned to any dragon skin.");
        return;
    }
    // The button is dark for these; a press from code must not wear an unowned skin either.
    if (!slot->IsOwned()) {
        Trace::Warning("{} is not owned: it cannot be used", ToString(slot->TheSkinName()));
        return;
    }
    // The skin is applied while the slot is at hand; the card and then the menu around it are
    // closed afterwards.
    slot->ApplyThisSkin();
    HideCard();
    if (auto* menus = Controller_FloatMenu::Instance()) menus->DismissCurMenu();
}

void CharacterCard::OnPressed_BtnPurchase() {
    EachCataSlot* slot = _curEachCataSlot.Get();
    const UnitInfo* unit = slot ? slot->MyUnitDBSlot() : nullptr;
    // The same conditions that darken the button are tested again, since a call may come from
    // code. Unit is null whenever the slot is, so both are tested before use.
    if (!slot || !slot->IsThisPetSlot || !unit || slot->IsOwned() || unit->ThePriceUnit() != PriceUnit::Jewel) return;
    // Checked before the wallet is touched, so a refusal costs nothing: level 149 gets the
    // message, level 150 may buy.
    if (GrowBodyLevel() < kGrowBodyLevelToBuyPet) {
        Board("150랩부터 구입할 수 있습니다!", false);
        return;
    }
    auto* wallet = UserProperty::Instance();
    // The pet is handed over only after the jewels are spent; a failed payment ends here with
    // nothing changed.
    if (!wallet || !wallet->TrySpendJewel(unit->ThePrice())) return;
    slot->Purchase();
    // Ownership has to be read again after Purchase. A redraw set off by the payment itself would
    // have run while the pet was still unowned.
    ComposePetInfo(*slot);
    ComposeUseButton(*slot);
}

void CharacterCard::OnPressed_BtnDevPurchase() {
    auto* mng = Mng_Game::Instance();
    EachCataSlot* slot = _curEachCataSlot.Get();
    // Developer mode is tested at the press too, not only when the button is shown.
    if (!slot || !mng || !mng->isDevMode) return;
    slot->PurchaseByDev();
    // A full redraw, because ownership also changes the icon's colour, the secret skill text and
    // this button's visibility.
    ShowCard(*slot);
}

void CharacterCard::OnPressed_BtnStore() {
    auto* menus = Controller_FloatMenu::Instance();
    // ChangeCurMenuType closes the open menu and remembers it as the previous one, so the store
    // can tell that the player came from the catalogue. If the store were already open, the same
    // call would close it.
    if (menus && _fMenu_StorePet) menus->ChangeCurMenuType(_fMenu_StorePet->theBtmMenuType);
}

}  // namespace ew
