#pragma once
#include "core/IObserver.h"
#include "core/IObserver_Tut.h"
#include "data/Enums.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

class Container_SaveData;

// The kills of the current field wave against its quota, "k / quota". The
// count is the one the field controller reads to decide when the boss comes,
// and it travels in every save.
class Controller_KillCount : public Component,
                             public IObserver<>,
                             public IObserver_Tut,
                             public IObserver<WallpaperType>,
                             public IObserver<Container_SaveData> {
public:
    explicit Controller_KillCount(UIText* txtKillCount = nullptr) : txt_KillCount(txtKillCount) {}
    static Controller_KillCount* Instance();

    // The stage display follows the same rules: the wave texts show once the
    // player has grown to level two, in combat, on the open field.
    static bool IsWaveHudShown();
    static Color TextColorFor(WallpaperType wallpaper);
    // Restyles a wave text for the wallpaper behind it; the outline takes the
    // other colour so the text reads over sky and ground alike.
    static void PaintWaveText(UIText& text, WallpaperType wallpaper);

    [[nodiscard]] int EnemyKilled() const { return _enemyKilled; }
    void SetEnemyKilled(int n);
    void SyncUI();
    void ResetCounter();

    UIText* txt_KillCount;

    void Awake() override;
    void OnNotify(ObservableState state) override;
    void OnNotify(Tut_Goal tutAchieved) override;
    void OnNotify(WallpaperType wallpaper, ObservableState state) override;
    void OnNotify(Container_SaveData& record, ObservableState state) override;

private:
    void RefreshVisibility();
    int _enemyKilled = 0;
};

}  // namespace ew
