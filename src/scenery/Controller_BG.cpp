/*
 * Builds one sprite object per wallpaper and per filter entry in Awake, then shows and hides them
 * through their active flags. The object vectors run parallel to the entry vectors, so one index
 * serves both. Wallpaper changes end in SetCurrent, which tells the observers and stores the type,
 * while filters have no record beyond their objects' flags. A fade works on one remembered
 * wallpaper object, whose opacity has to be put back before another picture takes over. The static
 * snapshot pair reads and restores wallpaper and filters together with the overlay.
 */
#include "scenery/Controller_BG.h"

#include <algorithm>
#include <cmath>

#include "core/ObserverLocator.h"
#include "core/Sound.h"
#include "data/AudioDB.h"
#include "platform/Game.h"
#include "platform/SpriteRenderer.h"
#include "platform/Trace.h"
#include "scenery/BerserkerColorSwitch.h"
#include "scenery/Controller_OverDraw.h"

namespace ew {

Controller_BG* Controller_BG::Instance() { return InstanceOf<Controller_BG>(); }

// A filter type left out of this list gets no object, so adding it later does nothing and
// IsFilterShown stays false for it.
Controller_BG::Controller_BG() : arr_Wallpaper(DefaultWallpapers()) {
    for (FilterType t : {FilterType::Dark, FilterType::Berserker, FilterType::Saturation_Evolution,
                         FilterType::Saturation_GetSkin, FilterType::Castle, FilterType::BossWarning,
                         FilterType::ImpossibleIsNothing, FilterType::PvpWin, FilterType::PvpLose})
        _arr_Filter.push_back({t, "Filter_" + ToString(t)});
}

std::vector<WallpaperDB> Controller_BG::DefaultWallpapers() {
    std::vector<WallpaperDB> all;
    // Relies on the enum running without gaps from Black to TimeRoom; a type placed outside that
    // span gets no wallpaper.
    for (int i = static_cast<int>(WallpaperType::Black); i <= static_cast<int>(WallpaperType::TimeRoom); ++i) {
        const auto t = static_cast<WallpaperType>(i);
        const bool outdoors = t == WallpaperType::Mountain || t == WallpaperType::Desert || t == WallpaperType::Forest ||
                              t == WallpaperType::Beach || t == WallpaperType::Artic || t == WallpaperType::Volcano;
        all.push_back({t, "Wallpaper_" + ToString(t), outdoors});
    }
    return all;
}

void Controller_BG::Awake() {
    // Set before the filter loop, because the boss warning's text sprite takes its picture from it
    // there.
    _sr_bossWarningText = _spr_bossWarningTextForNotCollectable;
    for (const WallpaperDB& w : arr_Wallpaper) {
        GameObject& obj = game().CreateObject(w.theGO, &gameObject());
        auto& sprite = obj.AddComponent<SpriteRenderer>();
        sprite.sprite = w.theGO;
        sprite.size = {18, 10};
        // Behind everything on the field.
        sprite.sortingLayer = -10;
        obj.SetActive(w.theType == _cur);
        _wallpaperObjects.push_back(&obj);
    }
    for (const FilterDB& f : _arr_Filter) {
        GameObject& obj = game().CreateObject(f.theGO, &gameObject());
        auto& sprite = obj.AddComponent<SpriteRenderer>();
        sprite.sprite = f.theGO;
        sprite.size = {18, 10};
        // Part of the background: over the wallpaper, under every unit.
        sprite.sortingLayer = -10;
        sprite.order = 1;
        if (f.theFilterType == FilterType::BossWarning) {
            // The words are a child of the filter's object, so they come and go with it and need
            // no switching of their own.
            auto& text = game().CreateObject("BossWarningText", &obj).AddComponent<SpriteRenderer>();
            text.sprite = _sr_bossWarningText;
            text.size = {18, 10};
            // The warning's words read over the field.
            text.order = 1000;
            _bossWarningTextSprite = &text;
        }
        obj.SetActive(false);
        // The berserker's tint changes colour each time it comes up.
        if (f.theFilterType == FilterType::Berserker) obj.AddComponent<BerserkerColorSwitch>();
        _filterObjects.push_back(&obj);
    }
}

// The index must already be in range; both callers see to that. Setting the type that is already
// current returns early, so observers hear nothing and the change count stays.
void Controller_BG::SetCurrent(int index) {
    const WallpaperType t = arr_Wallpaper[static_cast<std::size_t>(index)].theType;
    if (t == _cur) return;
    // Announced before it is stored, so the HUD texts can take a readable colour for it.
    ObserverLocator::Instance().WallPaperMonitor().NotifyObserver(t, ObservableState::WallpaperChange);
    _cur = t;
    ++_changes;
}

// Matches by type, while ChangeWallpaperByIndex matches by position: with two entries of one type,
// this shows both and that shows one.
void Controller_BG::ChangeWallpaper(WallpaperType t) {
    ResetFadeOutedWallpaper();
    for (std::size_t i = 0; i < arr_Wallpaper.size(); ++i) {
        const bool mine = arr_Wallpaper[i].theType == t;
        // Before Awake there are no objects to switch; the type is still stored, and Awake then
        // shows its object.
        if (i < _wallpaperObjects.size()) _wallpaperObjects[i]->SetActive(mine);
        if (mine) SetCurrent(static_cast<int>(i));
    }
}

void Controller_BG::ChangeWallpaperByIndex(int indexToUse) {
    // A bad index is refused before any object is touched, so the shown picture and _cur stay in
    // step.
    if (indexToUse < 0 || indexToUse >= static_cast<int>(arr_Wallpaper.size())) {
        Trace::Warning("Controller_BG: no wallpaper entry {}; the wallpaper stays", indexToUse);
        return;
    }
    for (std::size_t i = 0; i < _wallpaperObjects.size(); ++i)
        _wallpaperObjects[i]->SetActive(static_cast<int>(i) == indexToUse);
    SetCurrent(indexToUse);
}

// Draws by rejection: an index from the whole list, again and again, until a marked one comes up.
// With the six default outdoor entries Volcano needs two hits in a row, 1/6 x 1/6 = 1/36, and each
// of the other five gets 1/6 + 1/36 = 7/36.
int Controller_BG::GetRandomIndexForFieldWallpaper() {
    // Drawing until a marked entry comes up would never end without one.
    if (std::none_of(arr_Wallpaper.begin(), arr_Wallpaper.end(), [](const WallpaperDB& w) { return w.isForFieldRandomBG; }))
        return -1;
    const int n = static_cast<int>(arr_Wallpaper.size());
    auto draw = [&] {
        int i = 0;
        do i = game().random().Range(0, n);
        while (!arr_Wallpaper[static_cast<std::size_t>(i)].isForFieldRandomBG);
        return i;
    };
    const int first = draw();
    return arr_Wallpaper[static_cast<std::size_t>(first)].theType == WallpaperType::Volcano ? draw() : first;
}

void Controller_BG::ChangeWallpaperByFieldEnemy(CharSkinName enemySkin) {
    Trace::Msg("Random BG change!");
    // Needed for the random path: ChangeWallpaperByIndex leaves a fade alone, so without this the
    // old fade could still be running under a new picture.
    ResetFadeOutedWallpaper();
    switch (enemySkin) {
        case CharSkinName::Elemental_Fire: ChangeWallpaper(WallpaperType::Volcano); return;
        case CharSkinName::Elemental_Ice: ChangeWallpaper(WallpaperType::Artic); return;
        case CharSkinName::Elemental_Light: ChangeWallpaper(WallpaperType::Mountain); return;
        case CharSkinName::Elemental_Water: ChangeWallpaper(WallpaperType::Beach); return;
        default: break;
    }
    const int index = GetRandomIndexForFieldWallpaper();
    // With -1 the current wallpaper stays, fully opaque again after the reset above.
    if (index >= 0) ChangeWallpaperByIndex(index);
}

// Gives the first entry of the type, or null before Awake or when no entry has it.
GameObject* Controller_BG::WallpaperObject(WallpaperType t) const {
    for (std::size_t i = 0; i < _wallpaperObjects.size(); ++i)
        if (arr_Wallpaper[i].theType == t) return _wallpaperObjects[i];
    return nullptr;
}

// A missing object or sprite counts as fully opaque, so a query before Awake gives 1.
float Controller_BG::Opacity(GameObject* obj) {
    const auto* sprite = obj ? obj->GetComponent<SpriteRenderer>() : nullptr;
    return sprite ? static_cast<float>(sprite->color.a) / 255.0f : 1.0f;
}

// Clamping comes before the cast, so the fade's last, negative value becomes 0 and not an
// out-of-range byte. For example, 0.5 gives 127.5, which is rounded to 128.
void Controller_BG::SetOpacity(GameObject* obj, float opacity) {
    if (auto* sprite = obj ? obj->GetComponent<SpriteRenderer>() : nullptr)
        sprite->color.a = static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255));
}

float Controller_BG::WallpaperOpacity() const {
    // The remembered object goes first: it is the one whose alpha the fade changes, and it stays
    // remembered after the fade has ended.
    GameObject* shown = _fadeOutedWallpaper ? _fadeOutedWallpaper : WallpaperObject(_cur);
    return Opacity(shown);
}

// A second call restarts the delay but does not restore the opacity, so the new fade goes on from
// the level the first had reached. The target is stored before the routine starts, since the
// routine reads it from the member.
void Controller_BG::FadeOutWallpaper(float preDelay) {
    StopRoutine(_routine_FadeOut);
    _fadeOutedWallpaper = WallpaperObject(_cur);
    _routine_FadeOut = StartRoutine(FadeOut(preDelay));
}

Routine Controller_BG::FadeOut(float preDelay) {
    co_await WaitRealSeconds(preDelay);
    // Kept as a float of its own: the sprite's alpha is rounded to 1/255.
    float opacity = Opacity(_fadeOutedWallpaper);
    // From 1 the steps go 0.95, 0.90 and so on, one every 0.05 seconds, about a second in all. The
    // loop stops at 0.05 or less, and the last write, 0.1 lower still, clamps to exactly 0.
    while (opacity > 0.05f) {
        opacity -= 0.05f;
        SetOpacity(_fadeOutedWallpaper, opacity);
        co_await WaitRealSeconds(0.05);
    }
    SetOpacity(_fadeOutedWallpaper, opacity - 0.1f);
    _routine_FadeOut.Reset();
}

// Works at each stage of a fade, in its delay, midway or after its end, since the object stays
// remembered until this call.
void Controller_BG::ResetFadeOutedWallpaper() {
    StopRoutine(_routine_FadeOut);
    if (!_fadeOutedWallpaper) return;
    // Only the opacity comes back: the picture keeps its colour.
    SetOpacity(_fadeOutedWallpaper, 1);
    _fadeOutedWallpaper = nullptr;
}

// ---- filters -------------------------------------------------------------------

std::vector<FilterType> Controller_BG::GetCurrentFilters() const {
    // Read from the active flags, the only store of filter state; the result can be handed to
    // ChangeFilter to bring the same set back.
    std::vector<FilterType> shown;
    for (std::size_t i = 0; i < _filterObjects.size(); ++i)
        if (_filterObjects[i]->ActiveSelf()) shown.push_back(_arr_Filter[i].theFilterType);
    return shown;
}

bool Controller_BG::IsFilterShown(FilterType t) const {
    for (std::size_t i = 0; i < _filterObjects.size(); ++i)
        if (_arr_Filter[i].theFilterType == t && _filterObjects[i]->ActiveSelf()) return true;
    return false;
}

GameObject* Controller_BG::FilterObject(FilterType t) const {
    for (std::size_t i = 0; i < _filterObjects.size(); ++i)
        if (_arr_Filter[i].theFilterType == t) return _filterObjects[i];
    return nullptr;
}

void Controller_BG::ChangeFilter(FilterType typeToApply) {
    for (std::size_t i = 0; i < _filterObjects.size(); ++i)
        _filterObjects[i]->SetActive(_arr_Filter[i].theFilterType == typeToApply);
}

void Controller_BG::ChangeFilter(const std::vector<FilterType>& listToApply) {
    if (listToApply.empty()) {
        ResetFiters();
        return;
    }
    for (std::size_t i = 0; i < _filterObjects.size(); ++i) {
        const FilterType t = _arr_Filter[i].theFilterType;
        // Membership is tested per entry, so order and duplicates in the list do not matter.
        const bool on = std::find(listToApply.begin(), listToApply.end(), t) != listToApply.end();
        if (on) Trace::Msg("Set Active :{}", ToString(t));
        _filterObjects[i]->SetActive(on);
    }
}

void Controller_BG::ResetFiters() {
    for (GameObject* obj : _filterObjects) obj->SetActive(false);
}

void Controller_BG::AddFilter(FilterType typeToAdd) {
    for (std::size_t i = 0; i < _filterObjects.size(); ++i)
        if (_arr_Filter[i].theFilterType == typeToAdd) _filterObjects[i]->SetActive(true);
}

void Controller_BG::RemoveFilter(FilterType typeToRemove) {
    for (std::size_t i = 0; i < _filterObjects.size(); ++i)
        if (_arr_Filter[i].theFilterType == typeToRemove) _filterObjects[i]->SetActive(false);
}

void Controller_BG::ChangeBossWarningText(CollectableSkinGrade skinGrade) {
    // The chosen picture is remembered apart from the sprite, since an entry list without
    // BossWarning makes no text sprite.
    _sr_bossWarningText = skinGrade == CollectableSkinGrade::NotCollectableSkin ? _spr_bossWarningTextForNotCollectable
                                                                               : _spr_bossWarningTextForCollectable;
    if (_bossWarningTextSprite) _bossWarningTextSprite->sprite = _sr_bossWarningText;
}

void Controller_BG::AddBossWarningBG(CollectableSkinGrade skinGrade) {
    // The words are chosen before the filter is shown, so it does not come up with the previous
    // boss's text. The sound plays on each call, even when the warning is already up.
    ChangeBossWarningText(skinGrade);
    AddFilter(FilterType::BossWarning);
    sound::PlayOnce(game(), AudioDB::Instance().bossWarning);
}

// ---- snapshot --------------------------------------------------------------------

BGSetting Controller_BG::CreateCurBGSetting() {
    BGSetting s;
    // Either controller may be absent; its fields then keep what BGSetting starts with.
    if (auto* bg = Instance()) {
        s.wallPaper = bg->CurWallpaper();
        s.list_filterType = bg->GetCurrentFilters();
    }
    if (auto* od = Controller_OverDraw::Instance()) s.overDrawType = od->CurOverDraw();
    return s;
}

void Controller_BG::ApplyBGSetting(const BGSetting& setting) {
    if (auto* bg = Instance()) {
        // ChangeWallpaper also undoes a fade, so the wallpaper returns fully opaque; the snapshot
        // carries no opacity.
        bg->ChangeWallpaper(setting.wallPaper);
        bg->ChangeFilter(setting.list_filterType);
    }
    if (auto* od = Controller_OverDraw::Instance()) od->ChangeOverDraw(setting.overDrawType, 0);
}

}  // namespace ew
