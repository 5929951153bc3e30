#pragma once
#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// The wallet's counters at the top of the battle screen: coins and jewels,
// shown in combat mode, white on dark wallpapers.
class CounterDisplay : public Component, public IObserver<>, public IObserver<WallpaperType> {
public:
    enum class Kind { Coin, Jewel };
    CounterDisplay(Kind kind, UIText* text, GameObject* ui) : _kind(kind), _myText(text), _go_UI(ui) {}

    void SyncUI(bool callbackAnimNeeded);
    void ShowUI(bool doYouWantShow);
    void ChangeTextColor(WallpaperType wallpaperTypeToRefer);
    int Zooms() const { return _zooms; }

    void Awake() override;
    void OnNotify(ObservableState state) override;
    void OnNotify(WallpaperType wallpaperChanged, ObservableState state) override;

private:
    Kind _kind;
    UIText* _myText;
    GameObject* _go_UI;
    int _zooms = 0;
};

class CoinDisplay : public CounterDisplay {
public:
    CoinDisplay(UIText* text, GameObject* ui) : CounterDisplay(Kind::Coin, text, ui) {}
    static CoinDisplay* Instance();
};

class JewelDisplay : public CounterDisplay {
public:
    JewelDisplay(UIText* text, GameObject* ui) : CounterDisplay(Kind::Jewel, text, ui) {}
    static JewelDisplay* Instance();
};

}  // namespace ew
