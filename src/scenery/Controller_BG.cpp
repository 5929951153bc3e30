#include "scenery/Controller_BG.h"

#include "platform/Game.h"
#include "platform/SpriteRenderer.h"

namespace ew {

Controller_BG* Controller_BG::Instance() { return InstanceOf<Controller_BG>(); }

void Controller_BG::BuildBackdrop(Game& game) {
    constexpr Color kSky{126, 192, 238, 255};
    constexpr Color kGround{98, 160, 72, 255};
    auto& sky = game.CreateObject("Sky");
    auto& skySpr = sky.AddComponent<SpriteRenderer>();
    skySpr.size = {18, 10};
    skySpr.color = kSky;
    skySpr.sortingLayer = -10;
    auto& ground = game.CreateObject("Ground");
    ground.transform().position = {0, -3.8f};
    auto& groundSpr = ground.AddComponent<SpriteRenderer>();
    groundSpr.size = {18, 2.4f};
    groundSpr.color = kGround;
    groundSpr.sortingLayer = -9;
}

void Controller_BG::ChangeWallpaper(WallpaperType t) {
    if (t == _cur) return;
    _cur = t;
    ++_changes;
}

// Until the wallpaper table exists, the field cycles through its outdoor looks.
void Controller_BG::ChangeWallpaperByFieldEnemy(CharSkinName) {
    static constexpr WallpaperType kField[] = {WallpaperType::Forest, WallpaperType::Mountain, WallpaperType::Desert,
                                               WallpaperType::Beach, WallpaperType::Artic, WallpaperType::Volcano};
    int next = 0;
    for (int i = 0; i < 6; ++i)
        if (kField[i] == _cur) next = (i + 1) % 6;
    ChangeWallpaper(kField[next]);
}

void Controller_BG::AddBossWarningBG(CollectableSkinGrade) { _bossWarning = true; }

}  // namespace ew
