#pragma once
#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

class Animator;

// What the coin and jewel counters at the top of the battle screen share:
// shown in combat mode, a "Zoom" when the count changes on screen, white on
// dark wallpapers.
class CounterDisplay : public Component, public IObserver<>, public IObserver<WallpaperType> {
public:
    void SyncUI(bool callbackAnimNeeded);
    void ShowUI(bool doYouWantShow);
    void ChangeTextColor(WallpaperType wallpaperTypeToRefer);
    int Zooms() const { return _zooms; }
    UIText* MyText() const { return _myText; }
    GameObject* Go_UI() const { return _go_UI; }

    void Awake() override;
    void OnNotify(ObservableState state) override;
    void OnNotify(WallpaperType wallpaperChanged, ObservableState state) override;

protected:
    CounterDisplay(ObservableState changeState, UIText* text, GameObject* ui)
        : _changeState(changeState), _myText(text), _go_UI(ui) {}
    virtual std::int64_t Count() const = 0;

private:
    ObservableState _changeState;
    UIText* _myText;
    GameObject* _go_UI;
    Animator* _anim = nullptr;
    int _zooms = 0;
};

}  // namespace ew
