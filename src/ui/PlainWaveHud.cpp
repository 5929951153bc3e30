#include "ui/PlainWaveHud.h"

#include <fmt/format.h>

#include "core/DBLocator.h"
#include "waves/Controller_KillCount.h"
#include "waves/FieldWave.h"
#include "waves/Mng_Wave.h"
#include "waves/WaveDB.h"

namespace ew {

void PlainWaveHud::Update() {
    auto* wave = Mng_Wave::Instance();
    auto* kc = Controller_KillCount::Instance();
    if (!wave || !kc) return;
    const int w = wave->CurFieldWaveCount();
    const int k = kc->KillCount();
    // Redrawn only on a change: no text is built on an ordinary frame.
    if (w == _shownWave && k == _shownKills) return;
    _shownWave = w;
    _shownKills = k;
    _txt_stage->SetText(fmt::format("스테이지 : {}", w));
    _txt_kills->SetText(fmt::format("{} / {}", k, DBLocator::S_waveDB().NumOfEnemyPerFieldWave(w)));
}

}  // namespace ew
