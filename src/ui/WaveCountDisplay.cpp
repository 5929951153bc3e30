/*
 * Turns the current wave number into the stage label and writes it to the HUD text. SyncUI gathers
 * the wave and the mode, and AppendStageText does the wording, which StageText offers as a new
 * string.
 */
#include "ui/WaveCountDisplay.h"

#include "core/NumberFormat.h"
#include "data/WaveDB.h"
#include "story/Mng_Tutorial.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
constexpr int kHardStagesBeforeDash = 5000;
}  // namespace

WaveCountDisplay* WaveCountDisplay::Instance() { return InstanceOf<WaveCountDisplay>(); }

std::string WaveCountDisplay::StageText(int w, bool hard) {
    std::string out;
    AppendStageText(out, w, hard);
    return out;
}

void WaveCountDisplay::AppendStageText(std::string& out, int w, bool hard) {
    constexpr int normal = WaveDB::MAX_WAVECOUNT_NORMAL_FIELD;
    if (hard) {
        // With 500 normal waves, a hard w of 501 reads 1, 5500 reads 5,000 and 5501 reads 5000-1.
        if (w <= normal + kHardStagesBeforeDash)
            return NumberFormat::AppendFormat(out, "하드 스테이지 : {0:N0}", {std::int64_t{w - normal}});
        return NumberFormat::AppendFormat(out, "하드 스테이지 : {0}-{1}",
                                          {std::int64_t{kHardStagesBeforeDash}, std::int64_t{w - normal - kHardStagesBeforeDash}});
    }
    if (w <= normal) return NumberFormat::AppendFormat(out, "스테이지 : {0:N0}", {std::int64_t{w}});
    NumberFormat::AppendFormat(out, "스테이지 : {0}-{1}", {std::int64_t{normal}, std::int64_t{w - normal}});
}

// Written into a kept buffer: the stage changes with every boss fight.
void WaveCountDisplay::SyncUI() {
    // The constructor's default leaves the text null, and then there is nothing to update.
    if (!_myText) return;
    auto* wave = Mng_Wave::Instance();
    auto* tut = Mng_Tutorial::Instance();
    // Without a Mng_Wave the label falls back to stage 1.
    const int w = wave ? wave->GetWaveCountOfCurDungeon() : 1;
    // AppendStageText adds to what is already there, so the previous label has to go first.
    _scratch.clear();
    AppendStageText(_scratch, w, tut && tut->IsTutCompleted(Tut_Goal::MoveToHardMode));
    _myText->SetText(_scratch);
}

}  // namespace ew
