#pragma once
#include "core/IObserver.h"
#include "core/IObserver_Tut.h"
#include "data/Enums.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// The two wave texts at the top of the battle screen (the stage and the kill
// counter) show, redraw and colour themselves by the same rules; each says
// only what its text reads.
class WaveHudText : public Component, public IObserver<>, public IObserver_Tut, public IObserver<WallpaperType> {
public:
    // The wave texts show once the player has grown to level two, in combat, on the open field.
    static bool IsWaveHudShown();
    static Color TextColorFor(WallpaperType wallpaper);
    // Restyles a wave text for the wallpaper behind it; the outline takes the
    // other colour so the text reads over sky and ground alike.
    static void PaintWaveText(UIText& text, WallpaperType wallpaper);

    virtual void SyncUI() = 0;

    void Awake() override;
    void OnNotify(ObservableState state) override;
    void OnNotify(Tut_Goal tutAchieved) override;
    void OnNotify(WallpaperType wallpaper, ObservableState state) override;

protected:
    virtual UIText* HudText() const = 0;
    void RefreshVisibility();
};

}  // namespace ew
