/*
 * Holds the kill count of the current field wave, shows it against the wave's quota and copies it
 * into the save record when a save is requested. Both the setter and the reset go through one path
 * that redraws the text, so count and display change together.
 */
#include "waves/Controller_KillCount.h"

#include <fmt/format.h>

#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/WaveDB.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"
#include "waves/Mng_Wave.h"

namespace ew {

Controller_KillCount* Controller_KillCount::Instance() { return InstanceOf<Controller_KillCount>(); }

void Controller_KillCount::Awake() {
    WaveHudText::Awake();
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
}

void Controller_KillCount::SetEnemyKilled(int n) {
    _enemyKilled = n;
    SyncUI();
}

void Controller_KillCount::SyncUI() {
    // The count itself is kept even with no text to draw on; without a wave director the quota
    // shown is that of wave 1.
    if (!txt_KillCount) return;
    auto* wave = Mng_Wave::Instance();
    const int w = wave ? wave->GetWaveCountOfCurDungeon() : 1;
    txt_KillCount->SetText(fmt::format("{} / {}", _enemyKilled, DBLocator::S_waveDB().NumOfEnemyPerFieldWave(w)));
}

void Controller_KillCount::ResetCounter() { SetEnemyKilled(0); }

void Controller_KillCount::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    record.killCount = _enemyKilled;
}

}  // namespace ew
