#pragma once
#include "core/IObserver.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// Now and then asks a grown player to rate the game in the store. Yes opens
// the store page and is remembered for good; no lets it ask again another day.
class RateUsPopup : public Component, public IObserver<> {
public:
    static constexpr const char* kText = "엠버윙을 재미있게 즐기고 계신가요?\n<size=28>스토어에 별점을 남겨 주시면 큰 힘이 됩니다!</size>";
    static constexpr int kMinGrowBody = 200;  // asked only above this level
    static constexpr float kChance = 0.2f;    // of a start that may ask

    static Prefab MakePrefab();
    static RateUsPopup* Instance();

    // The draw of whether to ask at this start, from a stream of its own: the
    // question never moves the battle's random draws.
    float DrawDice() { return _dice.Value01HalfOpen(); }
    void Activate();
    void Deactivate();
    void OnPressed_btnOK();
    void OnPressed_btnNo();
    bool IsBoardPop() const { return _isBoardPop; }
    UIButton* OKButton() const { return _btn_OK; }
    UIButton* NoButton() const { return _btn_No; }

    void Awake() override;
    void OnNotify(ObservableState state) override;

private:
    GameObject* _go_board = nullptr;
    UIButton* _btn_OK = nullptr;
    UIButton* _btn_No = nullptr;
    bool _isBoardPop = false;
    Random _dice;
};

}  // namespace ew
