#pragma once
#include <string>
#include <vector>

#include "data/BGSetting.h"
#include "data/Enums.h"
#include "data/FilterDB.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace ew {

// The battlefield's background: the wallpaper, and the full-screen filters
// laid over it (darkening, tints, the boss warning, the berserker and hero
// overlays, the arena's win and loss). Several filters can be shown at once.
// Each filter entry is an object whose active flag says whether it is shown;
// the renderer will draw them from that state.
class Controller_BG : public Component {
public:
    // One entry per filter type, in the type's order.
    Controller_BG();
    explicit Controller_BG(std::vector<FilterDB> filters) : _arr_Filter(std::move(filters)) {}
    static Controller_BG* Instance();
    // The battlefield behind everything: sky, ground and the dragon's place on the left.
    static void BuildBackdrop(Game& game);

    void Awake() override;

    WallpaperType CurWallpaper() const { return _cur; }
    int WallpaperChanges() const { return _changes; }
    void ChangeWallpaper(WallpaperType t);
    void ChangeWallpaperByFieldEnemy(CharSkinName enemySkin);
    // The shown wallpaper fades to nothing after `preDelay` seconds, on real
    // time so that it runs while an episode holds the game still.
    void FadeOutWallpaper(float preDelay);
    void ResetFadeOutedWallpaper();
    // 1 when fully shown; lower while (or after) a fade.
    float WallpaperOpacity() const { return _wallpaperOpacity; }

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

    WallpaperType _cur = WallpaperType::Forest;
    int _changes = 0;
    float _wallpaperOpacity = 1;
    bool _isWallpaperFaded = false;
    RoutineHandle _routine_FadeOut;
    std::vector<FilterDB> _arr_Filter;
    std::vector<GameObject*> _filterObjects;  // one per entry, same order
    std::string _sr_bossWarningText;
};

}  // namespace ew
