/*
 * Counts failed soul-piece rolls per skin in a list kept sorted by skin, and turns a long enough
 * run of failures into a certain drop. A failure adds one, a success deletes the entry, and the
 * chance query compares the count with the dragon's limit. Once StartObservingSaves has registered
 * the object, a save request copies the list into the save record; LoadRecord replaces the list
 * from such a copy.
 */
#include "economy/UnluckyPlayerHelper.h"

#include <algorithm>
#include <limits>

#include "core/ObserverLocator.h"
#include "data/UnitInfo.h"
#include "savedata/Container_SaveData.h"

namespace ew {

float UnluckyPlayerHelper::GetAdjustedChance(const UnitInfo& dragon) const {
    // With a limit of 5, counts 0 to 4 give the dragon's own chance and count 5 gives 100.
    if (static_cast<float>(FailureCount(dragon.TheSkinName())) >= dragon.MaxDropFailureCount()) return 100.0f;
    return dragon.SoulPieceDropChance();
}

std::vector<std::pair<CharSkinName, std::int32_t>>::iterator UnluckyPlayerHelper::Find(CharSkinName skin) {
    return std::lower_bound(_unluckyRecord.begin(), _unluckyRecord.end(), skin,
                            [](const auto& entry, CharSkinName s) { return entry.first < s; });
}

void UnluckyPlayerHelper::RecordSuccess(CharSkinName skin) {
    auto it = Find(skin);
    if (it != _unluckyRecord.end() && it->first == skin) _unluckyRecord.erase(it);
}

void UnluckyPlayerHelper::RecordFailure(CharSkinName skin, bool isAlreadyOwned) {
    if (isAlreadyOwned) return;
    auto it = Find(skin);
    // Find's position is also where a new entry belongs, so inserting there keeps the order its
    // binary search relies on.
    if (it == _unluckyRecord.end() || it->first != skin) it = _unluckyRecord.insert(it, {skin, 0});
    if (it->second < std::numeric_limits<std::int32_t>::max()) ++it->second;
}

int UnluckyPlayerHelper::FailureCount(CharSkinName skin) const {
    for (const auto& [s, n] : _unluckyRecord)
        if (s == skin) return n;
    return 0;
}

void UnluckyPlayerHelper::StartObservingSaves() {
    if (_observing) return;
    _observing = true;
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
}

void UnluckyPlayerHelper::LoadRecord(const std::map<std::int32_t, std::int32_t>& saved) {
    _unluckyRecord.clear();
    // Counts of zero or less are dropped, so a stored entry stands for at least one failure.
    for (auto [skin, count] : saved)
        if (count > 0) {
            auto it = Find(static_cast<CharSkinName>(skin));
            if (it != _unluckyRecord.end() && it->first == static_cast<CharSkinName>(skin))
                it->second = count;
            else
                _unluckyRecord.insert(it, {static_cast<CharSkinName>(skin), count});
        }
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
