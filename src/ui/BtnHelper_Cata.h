#pragma once
#include "platform/Game.h"

namespace ew {

class Btn_Galaxy;
class FMenu_Catalogue;

// The bottom bar's catalogue button: it opens the page of the grade of the
// dragon the player wears, where that dragon's card is waiting.
class BtnHelper_Cata : public Component {
public:
    FMenu_Catalogue* _cataNormal = nullptr;
    FMenu_Catalogue* _cataRare = nullptr;
    FMenu_Catalogue* _cataVariety = nullptr;
    FMenu_Catalogue* _cataLegend = nullptr;

    void OnPressedBtnCata();

    void Awake() override;
    // The pages exist by the first frame; without them the button stays dark.
    void Start() override;

private:
    void FindPages();
    Btn_Galaxy* _btn = nullptr;
};

}  // namespace ew
