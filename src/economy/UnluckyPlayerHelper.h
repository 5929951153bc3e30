#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/IObserver.h"
#include "data/Enums.h"

namespace ew {

class Container_SaveData;
class UnitInfo;

// The pity record: failed soul-piece rolls per dragon since its last success.
// Enough failures make the next roll certain.
class UnluckyPlayerHelper : public IObserver<Container_SaveData> {
public:
    // 100 once the failures reach the dragon's limit, otherwise its drop chance.
    UnluckyPlayerHelper() { _unluckyRecord.reserve(16); }
    float GetAdjustedChance(const UnitInfo& dragon) const;
    void RecordSuccess(CharSkinName skin);
    // Owned dragons need no pity: their failures are not counted.
    void RecordFailure(CharSkinName skin, bool isAlreadyOwned);
    int FailureCount(CharSkinName skin) const;

    void StartObservingSaves();
    void LoadRecord(const std::map<std::int32_t, std::int32_t>& saved);
    std::map<std::int32_t, std::int32_t> CreateRecord() const;
    void OnNotify(Container_SaveData& record, ObservableState state) override;

private:
    // Sorted by skin; a flat list keeps its room when a success clears an
    // entry, so the next failure of a boss kill allocates nothing.
    std::vector<std::pair<CharSkinName, std::int32_t>> _unluckyRecord;
    std::vector<std::pair<CharSkinName, std::int32_t>>::iterator Find(CharSkinName skin);
    bool _observing = false;
};

}  // namespace ew
