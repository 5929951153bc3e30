#include "economy/UnluckyPlayerHelper.h"

#include <limits>

#include "core/ObserverLocator.h"
#include "data/UnitInfo.h"
#include "savedata/Container_SaveData.h"

namespace ew {

float UnluckyPlayerHelper::GetAdjustedChance(const UnitInfo& dragon) const {
    if (static_cast<float>(FailureCount(dragon.TheSkinName())) >= dragon.MaxDropFailureCount()) return 100.0f;
    return dragon.SoulPieceDropChance();
}

void UnluckyPlayerHelper::RecordFailure(CharSkinName skin, bool isAlreadyOwned) {
    if (isAlreadyOwned) return;
    auto& n = _unluckyRecord[skin];
    if (n < std::numeric_limits<std::int32_t>::max()) ++n;
}

int UnluckyPlayerHelper::FailureCount(CharSkinName skin) const {
    auto it = _unluckyRecord.find(skin);
    return it == _unluckyRecord.end() ? 0 : it->second;
}

void UnluckyPlayerHelper::StartObservingSaves() {
    if (_observing) return;
    _observing = true;
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
}

void UnluckyPlayerHelper::LoadRecord(const std::map<std::int32_t, std::int32_t>& saved) {
    _unluckyRecord.clear();
    for (auto [skin, count] : saved)
        if (count > 0) _unluckyRecord[static_cast<CharSkinName>(skin)] = count;
}

std::map<std::int32_t, std::int32_t> UnluckyPlayerHelper::CreateRecord() const {
    std::map<std::int32_t, std::int32_t> out;
    for (auto [skin, count] : _unluckyRecord) out[static_cast<std::int32_t>(skin)] = count;
    return out;
}

void UnluckyPlayerHelper::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) return;
    record.unluckyPlayerRecord = CreateRecord();
}

}  // namespace ew
