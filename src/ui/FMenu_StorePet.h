#pragma once
#include <array>
#include <vector>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "ui/A_FloatMenu.h"

namespace ew {

class Btn_Galaxy;
class UIText;

// The pet store: the five pets sold for rubies, each bought whole at once.
class FMenu_StorePet : public A_FloatMenu, public IObserver<> {
public:
    static constexpr std::array<CharSkinName, 5> kPetsOnSale{
        CharSkinName::Pet_Wyvern_Fire, CharSkinName::Pet_Wyvern_Sea, CharSkinName::Pet_Wyvern_Lightning,
        CharSkinName::Pet_Weather_Rain, CharSkinName::Pet_Weather_Hot};
    static Prefab MakePrefab();
    static FMenu_StorePet* Instance();

    // The store has no menu type of its own among the bar's: it is the plain store.
    static constexpr FloatMenuType kMenuType = FloatMenuType::Store_Normal;
    FMenu_StorePet() { theBtmMenuType = kMenuType; }

    static bool Sells(CharSkinName pet);
    // Refused below GrowBody level 150 and for a pet already owned; otherwise
    // the price in rubies buys all ten pieces, without an evolution.
    void PurchasePetByJweel(CharSkinName pet);
    Btn_Galaxy* BuyButton(CharSkinName pet) const;

    void RefreshAllMenus() override;
    void Awake() override;
    void OnNotify(ObservableState state) override;

private:
    struct Entry {
        CharSkinName pet;
        Btn_Galaxy* buy = nullptr;
        UIText* caption = nullptr;
    };
    std::vector<Entry> _entries;
};

}  // namespace ew
