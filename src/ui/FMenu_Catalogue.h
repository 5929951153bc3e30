#pragma once
#include <vector>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "ui/A_FloatMenu.h"

namespace ew {

class EachCataSlot;
class UIText;

// One catalogue page: the slots of one grade (the pet page: every pet), with
// tabs to flip to the other pages. The character card lies over its right part.
class FMenu_Catalogue : public A_FloatMenu, public IObserver<> {
public:
    // `type` is one of the five catalogue pages.
    static Prefab MakePrefab(FloatMenuType type);
    // The skins of a page, in the table's order; the normal page also holds
    // the dragon every player starts with.
    static std::vector<CharSkinName> SkinsOfPage(FloatMenuType type);
    static const char* TitleOf(FloatMenuType type);

    explicit FMenu_Catalogue(FloatMenuType type) { theBtmMenuType = type; }

    // Hiding hides the card too. Showing brings the card back as it was when
    // the player flipped here from another page or it is still up, and
    // otherwise shows the player's current dragon (or pet) or the first slot.
    void ActivateMenu(bool show) override;
    void RefreshAllMenus() override;
    // Logs when the page has no such slot.
    EachCataSlot* GetEachCataSlot(CharSkinName skin) const;
    const std::vector<EachCataSlot*>& Arr_Slot() const { return arr_Slot; }

    void Awake() override;
    // The owned count in the header follows purchases made on the open page.
    void OnNotify(ObservableState state) override;

private:
    void RefreshOwnedCount();
    std::vector<EachCataSlot*> arr_Slot;
    UIText* _txt_owned = nullptr;
};

// The catalogue page that holds a skin, and the owned slot a simulated player
// would pick: the highest grade, the later skin of the table among equals.
namespace catalogue {
FMenu_Catalogue* PageOf(Game& game, CharSkinName skin);
EachCataSlot* BestOwnedSlot(Game& game, bool pets);
}  // namespace catalogue

}  // namespace ew
