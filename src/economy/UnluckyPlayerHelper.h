#pragma once
#include <cstdint>
#include <map>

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
    float GetAdjustedChance(const UnitInfo& dragon) const;
    void RecordSuccess(CharSkinName skin) { _unluckyRecord.erase(skin); }
    // Owned dragons need no pity: their failures are not counted.
    void RecordFailure(CharSkinName skin, bool isAlreadyOwned);
    int FailureCount(CharSkinName skin) const;

    void StartObservingSaves();
    void LoadRecord(const std::map<std::int32_t, std::int32_t>& saved);
    std::map<std::int32_t, std::int32_t> CreateRecord() const;
    void OnNotify(Container_SaveData& record, ObservableState state) override;

private:
    std::map<CharSkinName, std::int32_t> _unluckyRecord;
    bool _observing = false;
};

}  // namespace ew
