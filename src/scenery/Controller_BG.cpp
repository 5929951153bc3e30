#include "scenery/Controller_BG.h"

#include <algorithm>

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

Controller_BG::Controller_BG() {
    for (FilterType t : {FilterType::Dark, FilterType::Berserker, FilterType::Saturation_Evolution,
                         FilterType::Saturation_GetSkin, FilterType::Castle, FilterType::BossWarning,
                         FilterType::ImpossibleIsNothing, FilterType::PvpWin, FilterType::PvpLose})
        _arr_Filter.push_back({t, "Filter_" + ToString(t)});
}

void Controller_BG::Awake() {
    _sr_bossWarningText = _spr_bossWarningTextForNotCollectable;
    for (const FilterDB& f : _arr_Filter) {
        GameObject& obj = game().CreateObject(f.theGO, &gameObject());
        obj.SetActive(false);
        // The berserker's tint changes colour each time it comes up.
        if (f.theFilterType == FilterType::Berserker) obj.AddComponent<BerserkerColorSwitch>();
        _filterObjects.push_back(&obj);
    }
}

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
    ResetFadeOutedWallpaper();
    if (t == _cur) return;
    // Announced before it is stored, so the HUD texts can take a readable colour for it.
    ObserverLocator::Instance().WallPaperMonitor().NotifyObserver(t, ObservableState::WallpaperChange);
    _cur = t;
    ++_changes;
}

void Controller_BG::FadeOutWallpaper(float preDelay) {
    StopRoutine(_routine_FadeOut);
    _isWallpaperFaded = true;
    _routine_FadeOut = StartRoutine(FadeOut(preDelay));
}

Routine Controller_BG::FadeOut(float preDelay) {
    co_await WaitRealSeconds(preDelay);
    while (_wallpaperOpacity > 0.05f) {
        _wallpaperOpacity -= 0.05f;
        co_await WaitRealSeconds(0.05);
    }
    _wallpaperOpacity = std::max(0.0f, _wallpaperOpacity - 0.1f);
    _routine_FadeOut.Reset();
}

void Controller_BG::ResetFadeOutedWallpaper() {
    StopRoutine(_routine_FadeOut);
    if (!_isWallpaperFaded) return;
    _isWallpaperFaded = false;
    _wallpaperOpacity = 1;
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

// ---- filters -------------------------------------------------------------------

std::vector<FilterType> Controller_BG::GetCurrentFilters() const {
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
    _sr_bossWarningText = skinGrade == CollectableSkinGrade::NotCollectableSkin ? _spr_bossWarningTextForNotCollectable
                                                                               : _spr_bossWarningTextForCollectable;
}

void Controller_BG::AddBossWarningBG(CollectableSkinGrade skinGrade) {
    ChangeBossWarningText(skinGrade);
    AddFilter(FilterType::BossWarning);
    sound::PlayOnce(game(), AudioDB::Instance().bossWarning);
}

// ---- snapshot --------------------------------------------------------------------

BGSetting Controller_BG::CreateCurBGSetting() {
    BGSetting s;
    if (auto* bg = Instance()) {
        s.wallPaper = bg->CurWallpaper();
        s.list_filterType = bg->GetCurrentFilters();
    }
    if (auto* od = Controller_OverDraw::Instance()) s.overDrawType = od->CurOverDraw();
    return s;
}

void Controller_BG::ApplyBGSetting(const BGSetting& setting) {
    if (auto* bg = Instance()) {
        bg->ChangeWallpaper(setting.wallPaper);
        bg->ChangeFilter(setting.list_filterType);
    }
    if (auto* od = Controller_OverDraw::Instance()) od->ChangeOverDraw(setting.overDrawType, 0);
}

}  // namespace ew
