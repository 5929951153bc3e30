/*
 * Shows the rage level on whichever gauge woke first: Awake stores it in a per-game slot, Instance
 * reads that slot, and SyncGuage passes the share on to the filler image.
 */
#include "combat/BerserkerGuage.h"

#include "platform/Game.h"
#include "platform/Trace.h"
#include "platform/UI.h"

namespace ew {

namespace {
struct BerserkerGuageSlot {
    Ref<BerserkerGuage> first;
};
}  // namespace

BerserkerGuage* BerserkerGuage::Instance() { return Game::Current().Singleton<BerserkerGuageSlot>().first.Get(); }

void BerserkerGuage::Awake() {
    auto& slot = game().Singleton<BerserkerGuageSlot>();
    // The slot reads empty once its gauge is destroyed, so a later one can take its place.
    if (slot.first) {
        Trace::Warning("Something weird happens. second singleton created!!!");
        return;
    }
    slot.first = Ref<BerserkerGuage>(this);
}

void BerserkerGuage::SyncGuage(float fillRate) {
    if (!_tf_Filler) return;
    _tf_Filler->fillMethod = UIImage::FillMethod::Horizontal;
    _tf_Filler->SetFill(fillRate);
}

float BerserkerGuage::FillRate() const { return _tf_Filler ? _tf_Filler->fillAmount : 0; }

}  // namespace ew
