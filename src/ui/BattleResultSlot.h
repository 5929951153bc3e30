#pragma once
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

class Btn_Galaxy;
class RecordPvpView;
struct BattleResult;

// One line of the arena's record list: won or lost, against whom, and the
// button that starts a revenge on an opponent who beat the player.
class BattleResultSlot : public Component {
public:
    static constexpr Color kRed{241, 73, 80, 255};  // (0.945, 0.286, 0.313) in 8 bits
    static constexpr Color kBlue{41, 171, 226, 255};
    static constexpr float kHeight = 105;

    static Prefab MakePrefab();

    // The entry stays the record list's own: a revenge marks it there.
    void FillSlot(BattleResult& result);
    void Clear() { _curBattleResult = nullptr; }
    void OnPressed_BtnRevenge();

    BattleResult* CurBattleResult() const { return _curBattleResult; }
    UIImage* Img_panel() const { return _img_panel; }
    UIText* Txt_result() const { return _txt_result; }
    UIImage* Img_icon() const { return _img_icon; }
    UIText* Txt_description() const { return _txt_description; }
    UIText* Txt_btnRevenge() const { return _txt_btnRevenge; }
    Btn_Galaxy* Btn_Revenge() const { return _btn_Revenge; }

    void Awake() override;

private:
    UIImage* _img_panel = nullptr;
    UIText* _txt_result = nullptr;
    UIImage* _img_icon = nullptr;
    UIText* _txt_description = nullptr;
    UIText* _txt_btnRevenge = nullptr;
    Btn_Galaxy* _btn_Revenge = nullptr;
    Color _red = kRed;
    Color _blue = kBlue;
    BattleResult* _curBattleResult = nullptr;
};

}  // namespace ew
