#pragma once
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

class Item;
class UIButton;
class UIImage;
class UIText;

// In an item's menu entry: registers the item for automatic use or takes it off.
class ItemAutoUseSwitch : public Component {
public:
    static constexpr const char* kRegistered = "등록됨";
    static constexpr const char* kUnregistered = "등록 해제됨";

    ItemAutoUseSwitch(ItemName item, UIButton* btn, UIImage* img, UIText* txt)
        : _myItemName(item), _btn(btn), _img_Btn(img), _txt_Btn(txt) {}

    void OnPressed_Btn();
    void RefreshLook();
    UIButton* Button() const { return _btn; }
    UIText* Txt() const { return _txt_Btn; }

    void Awake() override;

private:
    ItemName _myItemName;
    UIButton* _btn;
    UIImage* _img_Btn;
    UIText* _txt_Btn;
    Item* _ref_item = nullptr;
};

}  // namespace ew
