#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/Enums.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// One reward slot of a reward board: a picture, a small badge picture and a
// count. Every Create… fills the slot and shows it.
class Slot_Reward : public Component {
public:
    static constexpr Vec2 kSize{140, 150};

    // A hidden slot under `parent`, with its picture, badge and count.
    static Slot_Reward& Build(GameObject& parent, std::string name);
    // Centres the shown slots of a row around `centre` (an anchor of the
    // parent), `spacing` canvas pixels apart.
    static void ArrangeShown(std::span<Slot_Reward* const> slots, Vec2 centre, float spacing);

    void CreateCoinSlot(std::int64_t num_Coin);
    void CreateArenaCoinSlot(std::int64_t num_arenaCoin);
    void CreateJewelSlot(std::int64_t num_Jewel);
    void CreateSoulPieceSlot(CharSkinName skinName);
    void CreateItemSlot(ItemName droppedItemName, int numItem);
    void CreateItemSlot(ItemName droppedItemName) { CreateItemSlot(droppedItemName, 1); }
    void Hide();

    bool IsShown() const { return gameObject().ActiveSelf(); }
    UIImage* MainImage() const { return _img_Main; }
    UIImage* SubImage() const { return _img_Sub; }
    UIText* NumText() const { return _txt_Num; }

    void Awake() override;

private:
    void Fill(const std::string& mainSprite, Color mainColor, std::string_view text, bool withSub);
    // "X n" written into the kept count text, so a boss reward allocates nothing.
    std::string_view CountText(std::int64_t n, bool shortForm);

    UIImage* _img_Main = nullptr;
    UIImage* _img_Sub = nullptr;
    UIText* _txt_Num = nullptr;
    std::string _countText;
};

}  // namespace ew
