#pragma once
#include <string>
#include <vector>

#include "data/BGSetting.h"
#include "data/Enums.h"
#include "data/FilterDB.h"
#include "data/WallpaperDB.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace ew {

class SpriteRenderer;

// The battlefield's background: the wallpaper, and the full-screen filters
// laid over it (darkening, tints, the boss warning, the berserker and hero
// overlays, the arena's win and loss). Several filters can be shown at once.
// Each wallpaper, filter and overlay entry is an object with a sprite named
// after its look; its active flag says whether it is shown, and the renderer
// draws the shown ones.
class Controller_BG : public Component {
public:
    // One entry per filter type, in the type's order; one wallpaper per type.
    Controller_BG();
    explicit Controller_BG(std::vector<FilterDB> filters, std::vector<WallpaperDB> wallpapers = DefaultWallpapers())
        : arr_Wallpaper(std::move(wallpapers)), _arr_Filter(std::move(filters)) {}
    static Controller_BG* Instance();
    // Every wallpaper type, in the type's order; the outdoor ones may come up
    // as the field's random wallpaper.
    static std::vector<WallpaperDB> DefaultWallpapers();

    void Awake() override;

    WallpaperType CurWallpaper() const { return _cur; }
    int WallpaperChanges() const { return _changes; }
    void ChangeWallpaper(WallpaperType t);
    // A new field wave after a boss: an elemental monster brings its own
    // wallpaper, any other a random field wallpaper.
    void ChangeWallpaperByFieldEnemy(CharSkinName enemySkin);
    // An entry marked for the field, drawn uniformly; Volcano is drawn twice,
    // so it comes up less often. -1 when no entry is marked.
    int GetRandomIndexForFieldWallpaper();
    void ChangeWallpaperByIndex(int indexToUse);
    // The shown wallpaper fades to nothing after `preDelay` seconds, on real
    // time so that it runs while an episode holds the game still.
    void FadeOutWallpaper(float preDelay);
    void ResetFadeOutedWallpaper();
    // 1 when fully shown; lower while (or after) a fade.
    float WallpaperOpacity() const;
    GameObject* WallpaperObject(WallpaperType t) const;

    std::vector<WallpaperDB> arr_Wallpaper;

    // The shown filters' types, in entry order.
    std::vector<FilterType> GetCurrentFilters() const;
    bool IsFilterShown(FilterType t) const;
    // Shows exactly the entries of that type (NoFilter hides all).
    void ChangeFilter(FilterType typeToApply);
    // Shows exactly the entries whose type is listed; an empty list hides all.
    void ChangeFilter(const std::vector<FilterType>& listToApply);
    void ResetFiters();
    // These two leave every other filter as it is.
    void AddFilter(FilterType typeToAdd);
    void RemoveFilter(FilterType typeToRemove);
    const std::vector<FilterDB>& Filters() const { return _arr_Filter; }
    GameObject* FilterObject(FilterType t) const;

    void AddBossWarningBG(CollectableSkinGrade skinGrade);
    void ChangeBossWarningText(CollectableSkinGrade skinGrade);
    void RemoveBossWarningBG() { RemoveFilter(FilterType::BossWarning); }
    bool IsBossWarningShown() const { return IsFilterShown(FilterType::BossWarning); }
    // The picture the boss warning's text shows: a monster's or a dragon's.
    const std::string& BossWarningText() const { return _sr_bossWarningText; }
    void AddBerserkerBG() { AddFilter(FilterType::Berserker); }
    void RemoveBerserkerBG() { RemoveFilter(FilterType::Berserker); }
    void AddHeroBG(bool willYouOn) { Switch(FilterType::ImpossibleIsNothing, willYouOn); }
    void AddFilterPvpWin(bool willYouOn) { Switch(FilterType::PvpWin, willYouOn); }
    void AddFilterPvpLose(bool willYouOn) { Switch(FilterType::PvpLose, willYouOn); }

    // The whole background as it is now (wallpaper, filters, overlay)...
    static BGSetting CreateCurBGSetting();
    // ...and put back: the wallpaper, then the filters, then the overlay at x = 0.
    static void ApplyBGSetting(const BGSetting& setting);

    std::string _spr_bossWarningTextForNotCollectable = "bossWarningText_monster";
    std::string _spr_bossWarningTextForCollectable = "bossWarningText_dragon";

private:
    void Switch(FilterType t, bool on) { on ? AddFilter(t) : RemoveFilter(t); }
    Routine FadeOut(float preDelay);
    // Makes entry `index` the current wallpaper, announcing a real change.
    void SetCurrent(int index);
    static float Opacity(GameObject* obj);
    static void SetOpacity(GameObject* obj, float opacity);

    WallpaperType _cur = WallpaperType::Forest;
    int _changes = 0;
    GameObject* _fadeOutedWallpaper = nullptr;
    RoutineHandle _routine_FadeOut;
    std::vector<GameObject*> _wallpaperObjects;  // one per entry, same order
    std::vector<FilterDB> _arr_Filter;
    std::vector<GameObject*> _filterObjects;  // one per entry, same order
    SpriteRenderer* _bossWarningTextSprite = nullptr;
    std::string _sr_bossWarningText;
};

}  // namespace ew
