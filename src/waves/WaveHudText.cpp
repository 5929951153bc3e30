/*
 * Decides when a wave text is visible and how it is coloured, leaving its wording to the derived
 * class's SyncUI. Awake subscribes to the general, tutorial and wallpaper monitors, and their
 * notifications then refresh visibility, wording or colours. HudText may return null, in which
 * case painting and showing are skipped.
 */
#include "waves/WaveHudText.h"

#include "core/ObserverLocator.h"
#include "platform/Trace.h"
#include "scenery/Controller_BG.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "waves/Mng_Wave.h"

namespace ew {

bool WaveHudText::IsWaveHudShown() {
    auto* tut = Mng_Tutorial::Instance();
    auto* epi = Mng_Episode::Instance();
    auto* wave = Mng_Wave::Instance();
    return tut && tut->IsTutCompleted(Tut_Goal::BeLevelTwo) && epi && epi->IsCombatMode() && wave &&
           wave->CurDungeon() == DungeonName::Field;
}

Color WaveHudText::TextColorFor(WallpaperType w) {
    return w == WallpaperType::Volcano || w == WallpaperType::Temple ? Color::White() : Color::Black();
}

void WaveHudText::PaintWaveText(UIText& text, WallpaperType w) {
    text.color = TextColorFor(w);
    text.outline = true;
    // Derived from the colour set two lines above, so the order matters: Volcano gives white text
    // with a black outline, Forest the reverse.
    text.outlineColor = text.color == Color::White() ? Color::Black() : Color::White();
}

void WaveHudText::Awake() {
    auto& loc = ObserverLocator::Instance();
    // The states listed here match the cases in OnNotify; one added here alone would end in its
    // warning.
    loc.ObserverMonitorGeneral().RegisterAsObserver(
        static_cast<IObserver<>*>(this), {ObservableState::ScnPGStarted, ObservableState::WaveCountChange,
                                          ObservableState::GameModeChange, ObservableState::DungeonChange});
    loc.ObserverMonitor_Tut().RegisterAsObserver(this, {Tut_Goal::BeLevelTwo});
    loc.WallPaperMonitor().RegisterAsObserver(this);
    if (UIText* text = HudText()) {
        auto* bg = Controller_BG::Instance();
        // Without this first painting the text would keep its old colours until a wallpaper
        // notification came.
        PaintWaveText(*text, bg ? bg->CurWallpaper() : WallpaperType::Forest);
        RefreshVisibility();
    }
}

void WaveHudText::RefreshVisibility() {
    if (UIText* text = HudText()) text->gameObject().SetActive(IsWaveHudShown());
}

void WaveHudText::OnNotify(ObservableState state) {
    switch (state) {
        case ObservableState::ScnPGStarted:
        case ObservableState::DungeonChange:
            RefreshVisibility();
            SyncUI();
            break;
        // A mode change affects visibility alone, so the wording is not rebuilt.
        case ObservableState::GameModeChange: RefreshVisibility(); break;
        case ObservableState::WaveCountChange: SyncUI(); break;
        default: Trace::Warning("something wrong"); break;
    }
}

void WaveHudText::OnNotify(Tut_Goal goal) {
    if (goal != Tut_Goal::BeLevelTwo) return;
    RefreshVisibility();
    SyncUI();
}

void WaveHudText::OnNotify(WallpaperType w, ObservableState) {
    if (UIText* text = HudText()) PaintWaveText(*text, w);
}

}  // namespace ew
