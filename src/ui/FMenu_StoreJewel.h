#pragma once
#include <memory>

#include "ui/A_FloatMenu.h"

namespace ew {

class Btn_Galaxy;
class RandomSoulPieceMC;

// The jewel store: for 100 jewels, a soul piece of a random dragon from the
// soul-piece machine, which the menu builds when it is created.
class FMenu_StoreJewel : public A_FloatMenu {
public:
    static constexpr const char* kTitle = "루비 상점";
    static constexpr const char* kLockedText = "150랩부터 사용할 수 있습니다!";
    static constexpr int kRequiredGrowBody = 150;
    static constexpr int kPrice = 100;

    static Prefab MakePrefab();
    static FMenu_StoreJewel* Instance();

    FMenu_StoreJewel();
    ~FMenu_StoreJewel() override;

    void Awake() override;
    void RefreshAllMenus() override {}

    void OnPressed_BtnRandomSoulPiece();

    RandomSoulPieceMC* Machine() const { return _randomSoulPieceMC.get(); }
    Btn_Galaxy* BuyButton() const { return _btn_randomSoulPiece; }
    Btn_Galaxy* _btn_randomSoulPiece = nullptr;

private:
    std::unique_ptr<RandomSoulPieceMC> _randomSoulPieceMC;
};

}  // namespace ew
