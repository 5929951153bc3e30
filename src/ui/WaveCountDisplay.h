#pragma once
#include <string>

#include "core/IObserver.h"
#include "core/IObserver_Tut.h"
#include "data/Enums.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// The stage text at the top of the battle screen. It shows and colours itself
// as the kill counter does.
class WaveCountDisplay : public Component, public IObserver<>, public IObserver_Tut, public IObserver<WallpaperType> {
public:
    explicit WaveCountDisplay(UIText* myText = nullptr) : _myText(myText) {}
    static WaveCountDisplay* Instance();

    // Normal waves run 1..500 and then on as "500-n"; hard waves are stored
    // after the 500 normal ones and read from 1 up to 5000, then "5000-n".
    static std::string StageText(int waveCount, bool hardMode);
    void SyncUI();
    UIText* MyText() const { return _myText; }

    void Awake() override;
    void OnNotify(ObservableState state) override;
    void OnNotify(Tut_Goal tutAchieved) override;
    void OnNotify(WallpaperType wallpaper, ObservableState state) override;

private:
    void RefreshVisibility();
    UIText* _myText;
};

}  // namespace ew
