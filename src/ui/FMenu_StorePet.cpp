/*
 * Lays out one card per pet on sale and sells a pet whole for rubies. Each card's buy button calls
 * the purchase with its own pet, and the menu keeps the button and its caption in a list so that a
 * refresh can switch the caption between buying and owned. A purchase checks level, records and
 * ownership, then spends, then adds the pieces. The captions are not repainted by the purchase
 * itself but when the soul-piece change the menu registered for in Awake is notified.
 */
#include "ui/FMenu_StorePet.h"

#include <algorithm>

#include <fmt/format.h>

#include "collection/SoulPiece.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/SkillController.h"
#include "combat/SocketHandler.h"
#include "core/ObserverLocator.h"
#include "core/UILocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "economy/UserProperty.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "ui/CharacterCard.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/FloatMenuFrame.h"
#include "ui/NoCallbackPopup.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Vec2 kPanelSize = floatmenu::kWideSize;
constexpr float kHeader = 60;
constexpr Vec2 kEntry{200, 490};
constexpr Color kEntryBg{40, 33, 46, 252};
constexpr Color kInk{236, 226, 210, 255};
constexpr Color kGold{255, 204, 96, 255};
constexpr Color kBuy{214, 96, 48, 255};

// Turns a distance from the panel's left and top edges into an anchor, which is a fraction counted
// from the bottom left: At(110, 30) gives x = 110 / 1100 = 0.1 and y = 1 - 30 / 585, about 0.95.
Vec2 At(float x, float yFromTop) { return {x / kPanelSize.x, 1 - yFromTop / kPanelSize.y}; }
// The same within one pet's card: InEntry(100, 80) is halfway across and 1 - 80 / 490, about 0.84,
// of the way up.
Vec2 InEntry(float x, float yFromTop) { return {x / kEntry.x, 1 - yFromTop / kEntry.y}; }

void Board(const std::string& text, bool withButton) {
    if (auto* board = UILocator::S_noCallbackPopup()) board->ActivateBoard(text, withButton);
    else Trace::Msg("no message board for: {}", text);
}
}  // namespace

Prefab FMenu_StorePet::MakePrefab() {
    return {"FMenu_StorePet", [](GameObject& root) {
                floatmenu::WidePanel(root);
                const float headY = kHeader / 2;
                auto& title = uibuild::Text(root, "TxtTitle", "펫 상점", 30, At(110, headY), {200, kHeader}, Color::White());
                title.outline = true;
                uibuild::Text(root, "TxtRule", "150레벨부터 루비로 구매할 수 있습니다.", 20, At(470, headY), {440, kHeader},
                              {200, 190, 176, 255});
                auto toCata = uibuild::Button(root, "BtnToCatalogue", "펫 도감", At(930, headY), {130, 44},
                                              {110, 96, 80, 255}, 24);
                toCata.button->gameObject().AddComponent<Btn_Galaxy>().AddListener([] {
                    if (auto* menus = Controller_FloatMenu::Instance()) menus->ChangeCurMenuType(FloatMenuType::Catalogue_Pet);
                });

                // Added before the loop because each buy listener keeps a reference to it and each
                // card is recorded in its _entries.
                auto& menu = root.AddComponent<FMenu_StorePet>();
                const UnitDB& units = DBLocator::S_unitDB();
                for (std::size_t i = 0; i < kPetsOnSale.size(); ++i) {
                    const CharSkinName pet = kPetsOnSale[i];
                    // Null when the database has no slot for the pet. The card is still made, with
                    // the enum's name, the socket text for no sockets and an empty price, and
                    // PurchasePetByJweel stops such a pet before any spend.
                    const UnitInfo* unit = units.GetPetDBSlot(pet);
                    // Cards are 200 wide and placed 216 apart, leaving gaps of 16. The fifth is
                    // centred at 10 + 100 + 4 * 216 = 974 and ends at 1074, inside the 1100 panel;
                    // a sixth would run past its edge.
                    auto& bg = uibuild::Image(root, "Entry_" + ToString(pet), kEntryBg,
                                              At(10 + kEntry.x / 2 + (static_cast<float>(i)) * 216, kHeader + 8 + kEntry.y / 2),
                                              kEntry);
                    bg.cornerRadius = 16;
                    GameObject& e = bg.gameObject();
                    auto& frame = uibuild::Image(e, "IconFrame", {70, 60, 80, 255}, InEntry(100, 80), {132, 132});
                    frame.cornerRadius = 14;
                    uibuild::Image(e, "ImgIcon", Color::White(), InEntry(100, 80), {120, 120}).sprite = UnitDB::HeadIcon(pet);
                    auto& name = uibuild::Text(e, "TxtName", unit ? unit->TheSkinNameInKorean() : ToString(pet), 24,
                                               InEntry(100, 172), {188, 34}, kGold);
                    name.outline = true;
                    auto& desc = uibuild::Text(e, "TxtSocket",
                                               SocketHandler::CreateSocketDesc(unit ? unit->Sockets() : std::vector<Socket>{}),
                                               15, InEntry(100, 260), {180, 120}, kInk);
                    desc.alignment = UIText::Align::UpperCenter;
                    uibuild::Text(e, "TxtPrice", unit ? fmt::format("{}루비", unit->ThePrice()) : "", 26, InEntry(100, 370),
                                  {188, 36}, Color::White())
                        .outline = true;
                    auto buy = uibuild::Button(e, "BtnBuy", "구매하기", InEntry(100, 436), {168, 54}, kBuy, 24);
                    auto& galaxy = buy.button->gameObject().AddComponent<Btn_Galaxy>();
                    // The pet is captured by value because it is a local of this pass of the loop,
                    // while menu refers to the component, which lives on after the build.
                    galaxy.AddListener([&menu, pet] { menu.PurchasePetByJweel(pet); });
                    menu._entries.push_back({pet, &galaxy, buy.caption});
                }
                auto close = uibuild::Button(root, "BtnClose", "X", At(kPanelSize.x - 30, headY), {44, 44},
                                             {200, 64, 52, 255}, 26);
                close.image->cornerRadius = 22;
                close.button->AddListener([] {
                    if (auto* menus = Controller_FloatMenu::Instance()) menus->DismissCurMenu();
                });
            }};
}

FMenu_StorePet* FMenu_StorePet::Instance() { return InstanceOf<FMenu_StorePet>(); }

void FMenu_StorePet::Awake() {
    // Registers for this one state, which is why OnNotify treats any other as a mistake.
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(this, {ObservableState::NumSoulPieceChange});
}

void FMenu_StorePet::OnNotify(ObservableState state) {
    if (state == ObservableState::NumSoulPieceChange) {
        // A change that arrives while the menu is hidden is not painted; the captions keep their
        // old text until the next RefreshAllMenus.
        if (IsMenuShown()) RefreshAllMenus();
    } else {
        Trace::Warning("something wrong");
    }
}

bool FMenu_StorePet::Sells(CharSkinName pet) {
    return std::find(kPetsOnSale.begin(), kPetsOnSale.end(), pet) != kPetsOnSale.end();
}

Btn_Galaxy* FMenu_StorePet::BuyButton(CharSkinName pet) const {
    for (const Entry& e : _entries)
        if (e.pet == pet) return e.buy;
    // A pet without a card gives null, so callers have to check.
    return nullptr;
}

void FMenu_StorePet::RefreshAllMenus() {
    auto* wallet = UserProperty::Instance();
    for (Entry& e : _entries) {
        // With no wallet each pet counts as not owned and shows the buying caption.
        const bool owned = wallet && wallet->IsOwned(e.pet);
        // An owned pet's button stays lit: a press says the player has it already.
        if (e.caption) e.caption->SetText(owned ? "보유 중" : "구매하기");
    }
}

void FMenu_StorePet::PurchasePetByJweel(CharSkinName pet) {
    auto* skills = Mng_PlayerSkill::Instance();
    if (!skills || skills->Controller().GetCurSkillLvl(SkillName::GrowBody) < CharacterCard::kGrowBodyLevelToBuyPet) {
        Board("150랩부터 구매할 수 있습니다!", false);
        return;
    }
    auto* wallet = UserProperty::Instance();
    // A missing wallet leaves record null, so the check on record below also covers the wallet use
    // further down.
    SoulPiece* record = wallet ? wallet->GetPetSoulPiece(pet) : nullptr;
    const UnitInfo* unit = DBLocator::S_unitDB().GetPetDBSlot(pet);
    if (!record || !unit) {
        Trace::Warning("the pet store has no record of {}", ToString(pet));
        return;
    }
    // Owned pets have to be turned away here, before the spend, because their buttons can still be
    // pressed.
    if (record->IsOwned()) {
        Board("이미 가지고 있습니다.", false);
        return;
    }
    // The last step that can refuse. Nothing after it returns early, so a paid price is followed
    // by the pieces; a new check belongs above this line.
    if (!wallet->TrySpendJewel(unit->ThePrice())) return;
    record->AddSoulPiece(CharacterCard::kPiecesPerPetPurchase, false);
    Board(unit->TheSkinNameInKorean() + "를 구매 하셨습니다.", true);
}

}  // namespace ew
