/*
 * Builds one catalogue page per menu type: a row of tabs, a grid of slots for the page's skins,
 * and a count of those owned. MakePrefab picks the skins through SkinsOfPage and hangs their slots
 * under the root, where Awake gathers them into arr_Slot; counting, lookup and the card all work
 * from that list. Tabs ask the menu controller to change page, while ActivateMenu decides what the
 * character card, shared between the pages, shows. The functions at the end search across pages
 * rather than within one.
 */
#include "ui/FMenu_Catalogue.h"

#include <fmt/format.h>

#include "combat/Pet.h"
#include "combat/Player.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "ui/CharacterCard.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/EachCataSlot.h"
#include "ui/FMenu_StorePet.h"
#include "ui/FloatMenuFrame.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
// The item and adventure menus' place: right of the bottom-left buttons.
constexpr Vec2 kPanelSize = floatmenu::kWideSize;
constexpr float kHeader = 60;
constexpr int kColumns = 8;
constexpr int kRows = 5;
constexpr float kGridLeft = 12, kGridWidth = 680;
constexpr Vec2 kSlot{80, 96};
constexpr Color kTab{110, 96, 80, 255};
constexpr Color kTabOn{214, 96, 48, 255};

constexpr FloatMenuType kPages[] = {FloatMenuType::Catalogue_Normal, FloatMenuType::Catalogue_Rare,
                                    FloatMenuType::Catalogue_Variety, FloatMenuType::Catalogue_Legend,
                                    FloatMenuType::Catalogue_Pet};

const char* TabCaption(FloatMenuType t) {
    switch (t) {
        case FloatMenuType::Catalogue_Rare: return "희귀";
        case FloatMenuType::Catalogue_Variety: return "이색";
        case FloatMenuType::Catalogue_Legend: return "전설";
        case FloatMenuType::Catalogue_Pet: return "펫";
        default: return "일반";
    }
}

// A point of the panel by its distance from the panel's left and top edges.
Vec2 At(float x, float yFromTop) { return {x / kPanelSize.x, 1 - yFromTop / kPanelSize.y}; }

// The anchor goes to the UI elements on the object itself; its children are not visited. An object
// without such an element stays where it is.
void Place(GameObject& obj, Vec2 anchor) {
    for (const auto& c : obj.Components())
        if (auto* e = dynamic_cast<UIElement*>(c.get())) e->SetAnchor(anchor);
}
}  // namespace

const char* FMenu_Catalogue::TitleOf(FloatMenuType type) { return TabCaption(type); }

std::vector<CharSkinName> FMenu_Catalogue::SkinsOfPage(FloatMenuType type) {
    std::vector<CharSkinName> out;
    const UnitDB& units = DBLocator::S_unitDB();
    if (type == FloatMenuType::Catalogue_Pet) {
        for (const UnitInfo& u : units.PetInfos()) out.push_back(u.TheSkinName());
        return out;
    }
    auto grades = [type]() -> std::vector<CollectableSkinGrade> {
        switch (type) {
            case FloatMenuType::Catalogue_Rare: return {CollectableSkinGrade::Rare};
            case FloatMenuType::Catalogue_Variety: return {CollectableSkinGrade::Variety};
            case FloatMenuType::Catalogue_Legend: return {CollectableSkinGrade::Legend};
            default: return {CollectableSkinGrade::DefalutOwned, CollectableSkinGrade::Normal};
        }
    }();
    // Grades are the outer loop, so the table's order holds within a grade: on the normal page the
    // DefalutOwned skins come first, wherever the table has them, and the Normal ones follow.
    for (CollectableSkinGrade g : grades)
        for (const UnitInfo& u : units.DraInfos())
            if (u.TheSkinGrade() == g) out.push_back(u.TheSkinName());
    return out;
}

Prefab FMenu_Catalogue::MakePrefab(FloatMenuType type) {
    return {std::string("FMenu_Catalogue_") + ToString(type), [type](GameObject& root) {
                floatmenu::WidePanel(root);
                const float headY = kHeader / 2;
                auto& title = uibuild::Text(root, "TxtTitle", "도감", 30, At(70, headY), {120, kHeader}, Color::White());
                title.outline = true;

                // Tabs: flipping pages keeps the card the player is reading.
                float x = 190;
                for (FloatMenuType page : kPages) {
                    auto tab = uibuild::Button(root, std::string("Tab_") + ToString(page), TabCaption(page), At(x, headY),
                                               {92, 44}, page == type ? kTabOn : kTab, 24);
                    auto& galaxy = tab.button->gameObject().AddComponent<Btn_Galaxy>();
                    // Both types are captured by value because the loop variable is gone by the
                    // time a tab is pressed. The page's own tab gets a listener too, but pressing
                    // it changes nothing.
                    galaxy.AddListener([page, type] {
                        auto* menus = Controller_FloatMenu::Instance();
                        if (menus && page != type) menus->ChangeCurMenuType(page);
                    });
                    x += 100;
                }
                auto& owned = uibuild::Text(root, "TxtOwned", "", 22, At(775, headY), {150, kHeader}, {236, 226, 210, 255});
                if (type == FloatMenuType::Catalogue_Pet) {
                    auto store = uibuild::Button(root, "BtnStorePet", "펫 상점", At(940, headY), {130, 44},
                                                 {88, 120, 196, 255}, 24);
                    store.button->gameObject().AddComponent<Btn_Galaxy>().AddListener([] {
                        auto* menus = Controller_FloatMenu::Instance();
                        if (menus) menus->ChangeCurMenuType(FMenu_StorePet::kMenuType);
                    });
                }

                const std::vector<CharSkinName> skins = SkinsOfPage(type);
                const float bodyH = kPanelSize.y - kHeader - 8;
                // Cells are 680 / 8 = 85 wide. Slot 9 falls in column 1, row 1, so its centre lies
                // 12 + 1.5 * 85 = 139.5 from the left edge.
                const float cellW = kGridWidth / kColumns, cellH = bodyH / kRows;
                for (std::size_t i = 0; i < skins.size(); ++i) {
                    const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
                    // The grid holds 8 * 5 = 40 slots. Index 40 would start row 5, so the
                    // remaining skins are dropped with a single warning and can't be found through
                    // arr_Slot.
                    if (row >= kRows) {
                        Trace::Warning("catalogue page {} has more skins than it has room for", ToString(type));
                        break;
                    }
                    GameObject& slot = root.game().Instantiate(
                        EachCataSlot::MakePrefab(skins[i], type == FloatMenuType::Catalogue_Pet, kSlot), &root);
                    Place(slot, At(kGridLeft + (static_cast<float>(col) + 0.5f) * cellW,
                                   kHeader + (static_cast<float>(row) + 0.5f) * cellH));
                }

                auto& menu = root.AddComponent<FMenu_Catalogue>(type);
                menu._txt_owned = &owned;
                // The menu covers its own bottom button, so it closes from its corner.
                auto close = uibuild::Button(root, "BtnClose", "X", At(kPanelSize.x - 30, headY), {44, 44},
                                             {200, 64, 52, 255}, 26);
                close.image->cornerRadius = 22;
                close.button->AddListener([] {
                    if (auto* menus = Controller_FloatMenu::Instance()) menus->DismissCurMenu();
                });
            }};
}

void FMenu_Catalogue::Awake() {
    // Takes the direct children that carry a slot and passes over the title, tabs and other
    // buttons. Slots added to the page after this would be neither counted nor found.
    for (auto* child : gameObject().Children())
        if (auto* slot = child->GetComponent<EachCataSlot>()) arr_Slot.push_back(slot);
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(this, {ObservableState::NumSoulPieceChange});
}

void FMenu_Catalogue::OnNotify(ObservableState state) {
    if (state == ObservableState::NumSoulPieceChange) {
        // A hidden page leaves its count as it was; RefreshAllMenus brings it up to date.
        if (IsMenuShown()) RefreshOwnedCount();
    } else {
        Trace::Warning("something wrong");
    }
}

void FMenu_Catalogue::RefreshAllMenus() {
    for (auto* slot : arr_Slot) slot->RefreshSlot();
    RefreshOwnedCount();
}

void FMenu_Catalogue::RefreshOwnedCount() {
    int owned = 0;
    for (auto* slot : arr_Slot)
        if (slot->IsOwned()) ++owned;
    // The total is the number of slots on this page, not in the whole catalogue: 3 owned among 12
    // slots reads 3 / 12.
    if (_txt_owned) _txt_owned->SetText(fmt::format("보유 {} / {}", owned, arr_Slot.size()));
}

void FMenu_Catalogue::ActivateMenu(bool show) {
    A_FloatMenu::ActivateMenu(show);
    CharacterCard* card = CharacterCard::Instance();
    if (!card) return;
    if (!show) {
        card->HideCard();
        return;
    }
    auto* menus = Controller_FloatMenu::Instance();
    // An active card or a flip from another page isn't enough: the card must also have a current
    // slot to return to. Without one, the choice is made afresh below.
    if ((card->IsCardGOActive() || (menus && menus->isPreviousMenuCatalogueType())) && card->CurEachCataSlot()) {
        card->ShowCardAsItis();
        return;
    }
    Trace::Msg("New char card!!");
    // The pet page opens on the pet the player has along, the others on the dragon worn.
    CharSkinName current = CharSkinName::Unknown;
    // A pet skin code of 0 counts as no pet, which leaves current at Unknown, as does a missing
    // player or dragon.
    if (theBtmMenuType == FloatMenuType::Catalogue_Pet) {
        if (Pet* pet = Pet::Instance(); pet && pet->GetPetSkinCode() != 0)
            current = static_cast<CharSkinName>(pet->GetPetSkinCode());
    } else if (auto* player = Player::Instance(); player && player->curDraInfo()) {
        current = player->curDraInfo()->TheSkinName();
    }
    EachCataSlot* slot = GetEachCataSlot(current);
    // The wanted skin may belong to another page, such as a Legend dragon worn while the Rare page
    // opens; the page's first slot then stands in. A page without slots shows no card.
    if (!slot && !arr_Slot.empty()) slot = arr_Slot.front();
    if (slot) card->ShowCard(*slot);
}

EachCataSlot* FMenu_Catalogue::GetEachCataSlot(CharSkinName skin) const {
    for (auto* slot : arr_Slot)
        if (slot->TheSkinName() == skin) return slot;
    Trace::Msg("no catalogue slot you are looking for");
    return nullptr;
}

namespace catalogue {

// The slots are searched here rather than through GetEachCataSlot, which would log a line for each
// page that lacks the skin.
FMenu_Catalogue* PageOf(Game& game, CharSkinName skin) {
    return game.FindObjectOfType<FMenu_Catalogue>(true, [skin](FMenu_Catalogue* page) {
        for (auto* slot : page->Arr_Slot())
            if (slot->TheSkinName() == skin) return true;
        return false;
    });
}

EachCataSlot* BestOwnedSlot(Game& game, bool pets) {
    EachCataSlot* best = nullptr;
    // Visited in place: a simulated player asks every few seconds, and steady frames allocate nothing.
    game.ForEachObjectOfType<FMenu_Catalogue>(true, [&](FMenu_Catalogue* page) {
        // Skips a page whose kind, pet or dragon, differs from the one asked for.
        if ((page->theBtmMenuType == FloatMenuType::Catalogue_Pet) != pets) return;
        for (auto* slot : page->Arr_Slot()) {
            if (!slot->IsOwned() || !slot->MyUnitDBSlot()) continue;
            // With >= a later slot replaces an equal one: grades met as 1, 3, 3 end on the second
            // 3. Slots without a unit entry were skipped above, so both grades can be read.
            if (!best || slot->MyUnitDBSlot()->TheSkinGrade() >= best->MyUnitDBSlot()->TheSkinGrade()) best = slot;
        }
    });
    // Still null if no slot of the wanted kind is owned.
    return best;
}

}  // namespace catalogue

}  // namespace ew
