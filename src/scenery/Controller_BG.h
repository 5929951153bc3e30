#pragma once
#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

// The battlefield's background. A first version: it keeps which wallpaper is
// shown and whether the boss warning is up; fades, filters and the random
// field wallpapers come with the background work.
class Controller_BG : public Component {
public:
    static Controller_BG* Instance();
    // The battlefield behind everything: sky, ground and the dragon's place on the left.
    static void BuildBackdrop(Game& game);
    WallpaperType CurWallpaper() const { return _cur; }
    bool IsBossWarningShown() const { return _bossWarning; }
    int WallpaperChanges() const { return _changes; }

    void ChangeWallpaper(WallpaperType t);
    void ChangeWallpaperByFieldEnemy(CharSkinName enemySkin);
    void AddBossWarningBG(CollectableSkinGrade bossGrade);
    void RemoveBossWarningBG() { _bossWarning = false; }

private:
    WallpaperType _cur = WallpaperType::Forest;
    bool _bossWarning = false;
    int _changes = 0;
};

}  // namespace ew
