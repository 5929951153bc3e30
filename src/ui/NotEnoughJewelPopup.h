/*
 * Declares a popup that is both a component and an observer: ActivateBoard and the two press
 * handlers drive it, and the const accessors let other code read its state.
 */
#pragma once
#include "core/IObserver.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// Tells the player rubies are short and offers a rewarded video.
class NotEnoughJewelPopup : public Component, public IObserver<> {
public:
    static constexpr const char* kText = "루비가 부족합니다!\n<size=26>광고를 보고 루비를 받을 수 있습니다.</size>";

    static Prefab MakePrefab();
    static NotEnoughJewelPopup* Instance();

    void ActivateBoard();
    void OnPressed_BtnAD();
    void OnPressed_BtnNo();

    bool IsBoardPop() const { return _isBoardPop; }
    int TimesActivated() const { return _timesActivated; }
    UIButton* ADButton() const { return _btn_AD; }
    UIButton* NoButton() const { return _btn_No; }

    void Awake() override;
    void OnNotify(ObservableState state) override;

private:
    void Close();

    GameObject* _go_board = nullptr;
    // ADButton and NoButton return null until these are assigned, so a caller has to check.
    UIButton* _btn_AD = nullptr;
    UIButton* _btn_No = nullptr;
    bool _isBoardPop = false;
    int _timesActivated = 0;
};

}  // namespace ew
