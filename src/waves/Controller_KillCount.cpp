#include "waves/Controller_KillCount.h"

#include <fmt/format.h>

#include "core/DBLocator.h"
#include "core/ObserverLocator.h"
#include "persistence/Container_SaveData.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "ui/Controller_BG.h"
#include "waves/Mng_Wave.h"
#include "waves/WaveDB.h"

namespace ew {

Controller_KillCount* Controller_KillCount::Instance() { return InstanceOf<Controller_KillCount>(); }

bool Controller_KillCount::IsWaveHudShown() {
    auto* tut = Mng_Tutorial::Instance();
    auto* epi = Mng_Episode::Instance();
    auto* wave = Mng_Wave::Instance();
    return tut && tut->IsCompleted(Tut_Goal::BeLevelTwo) && epi && epi->IsCombatMode() && wave &&
           wave->CurDungeon() == DungeonName::Field;
}

Color Controller_KillCount::TextColorFor(WallpaperType w) {
    return w == WallpaperType::Volcano || w == WallpaperType::Temple ? Color::White() : Color::Black();
}

void Controller_KillCount::PaintWaveText(UIText& text, WallpaperType w) {
    text.color = TextColorFor(w);
    text.outline = true;
    text.outlineColor = text.color == Color::White() ? Color::Black() : Color::White();
}

void Controller_KillCount::Awake() {
    auto& loc = ObserverLocator::Instance();
    loc.ObserverMonitorGeneral().RegisterAsObserver(
        static_cast<IObserver<>*>(this), {ObservableState::ScnPGStarted, ObservableState::WaveCountChange,
                                          ObservableState::GameModeChange, ObservableState::DungeonChange});
    loc.ObserverMonitor_Tut().RegisterAsObserver(this, {Tut_Goal::BeLevelTwo});
    loc.WallPaperMonitor().RegisterAsObserver(this);
    loc.Save_Load_RequestMonitor().RegisterAsObserver(this);
    if (txt_KillCount) {
        auto* bg = Controller_BG::Instance();
        PaintWaveText(*txt_KillCount, bg ? bg->CurWallpaper() : WallpaperType::Forest);
        RefreshVisibility();
    }
}

void Controller_KillCount::SetEnemyKilled(int n) {
    _enemyKilled = n;
    SyncUI();
}

void Controller_KillCount::SyncUI() {
    if (!txt_KillCount) return;
    auto* wave = Mng_Wave::Instance();
    const int w = wave ? wave->GetWaveCountOfCurDungeon() : 1;
    txt_KillCount->SetText(fmt::format("{} / {}", _enemyKilled, DBLocator::S_waveDB().NumOfEnemyPerFieldWave(w)));
}

void Controller_KillCount::ResetCounter() { SetEnemyKilled(0); }

void Controller_KillCount::RefreshVisibility() {
    if (txt_KillCount) txt_KillCount->gameObject().SetActive(IsWaveHudShown());
}

void Controller_KillCount::OnNotify(ObservableState state) {
    switch (state) {
        case ObservableState::ScnPGStarted:
        case ObservableState::DungeonChange:
            RefreshVisibility();
            SyncUI();
            break;
        case ObservableState::GameModeChange: RefreshVisibility(); break;
        case ObservableState::WaveCountChange: SyncUI(); break;
        default: Trace::Warning("something wrong"); break;
    }
}

void Controller_KillCount::OnNotify(Tut_Goal goal) {
    if (goal != Tut_Goal::BeLevelTwo) return;
    RefreshVisibility();
    SyncUI();
}

void Controller_KillCount::OnNotify(WallpaperType w, ObservableState) {
    if (txt_KillCount) PaintWaveText(*txt_KillCount, w);
}

void Controller_KillCount::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    record.killCount = _enemyKilled;
}

}  // namespace ew
