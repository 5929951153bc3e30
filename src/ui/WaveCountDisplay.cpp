#include "ui/WaveCountDisplay.h"

#include "core/NumberFormat.h"
#include "core/ObserverLocator.h"
#include "platform/Trace.h"
#include "story/Mng_Tutorial.h"
#include "ui/Controller_BG.h"
#include "waves/Controller_KillCount.h"
#include "waves/Mng_Wave.h"
#include "waves/WaveDB.h"

namespace ew {

namespace {
constexpr int kHardStagesBeforeDash = 5000;
}  // namespace

WaveCountDisplay* WaveCountDisplay::Instance() { return InstanceOf<WaveCountDisplay>(); }

std::string WaveCountDisplay::StageText(int w, bool hard) {
    constexpr int normal = WaveDB::MAX_WAVECOUNT_NORMAL_FIELD;
    if (hard) {
        if (w <= normal + kHardStagesBeforeDash)
            return NumberFormat::Format("하드 스테이지 : {0:N0}", {std::int64_t{w - normal}});
        return NumberFormat::Format("하드 스테이지 : {0}-{1}",
                                    {std::int64_t{kHardStagesBeforeDash}, std::int64_t{w - normal - kHardStagesBeforeDash}});
    }
    if (w <= normal) return NumberFormat::Format("스테이지 : {0:N0}", {std::int64_t{w}});
    return NumberFormat::Format("스테이지 : {0}-{1}", {std::int64_t{normal}, std::int64_t{w - normal}});
}

void WaveCountDisplay::Awake() {
    auto& loc = ObserverLocator::Instance();
    loc.ObserverMonitorGeneral().RegisterAsObserver(
        static_cast<IObserver<>*>(this), {ObservableState::ScnPGStarted, ObservableState::WaveCountChange,
                                          ObservableState::GameModeChange, ObservableState::DungeonChange});
    loc.ObserverMonitor_Tut().RegisterAsObserver(this, {Tut_Goal::BeLevelTwo});
    loc.WallPaperMonitor().RegisterAsObserver(this);
    if (_myText) {
        auto* bg = Controller_BG::Instance();
        Controller_KillCount::PaintWaveText(*_myText, bg ? bg->CurWallpaper() : WallpaperType::Forest);
        RefreshVisibility();
    }
}

void WaveCountDisplay::SyncUI() {
    if (!_myText) return;
    auto* wave = Mng_Wave::Instance();
    auto* tut = Mng_Tutorial::Instance();
    const int w = wave ? wave->GetWaveCountOfCurDungeon() : 1;
    _myText->SetText(StageText(w, tut && tut->IsCompleted(Tut_Goal::MoveToHardMode)));
}

void WaveCountDisplay::RefreshVisibility() {
    if (_myText) _myText->gameObject().SetActive(Controller_KillCount::IsWaveHudShown());
}

void WaveCountDisplay::OnNotify(ObservableState state) {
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

void WaveCountDisplay::OnNotify(Tut_Goal goal) {
    if (goal != Tut_Goal::BeLevelTwo) return;
    RefreshVisibility();
    SyncUI();
}

void WaveCountDisplay::OnNotify(WallpaperType w, ObservableState) {
    if (_myText) Controller_KillCount::PaintWaveText(*_myText, w);
}

}  // namespace ew
