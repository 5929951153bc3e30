/*
 * A save either commits the pending changes and counts the flush, or is refused once on request; a
 * simulated crash drops whatever is still pending.
 */
#include "platform/MemoryPrefStore.h"

#include "platform/Trace.h"

namespace ew {

std::unique_ptr<MemoryPrefStore> MakeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

bool MemoryPrefStore::Save() {
    if (_failNextSave) {
        // One request refuses one save; a later one can commit the same changes.
        _failNextSave = false;
        EngineLog::Error("Preferences: save refused by storage (simulated failure); {} changes stay pending",
                         _pending.size());
        return false;
    }
    CommitPending();
    ++_saveCount;
    return true;
}

void MemoryPrefStore::SimulateCrash() { _pending.clear(); }

void MemoryPrefStore::FailNextSave() { _failNextSave = true; }

}  // namespace ew
