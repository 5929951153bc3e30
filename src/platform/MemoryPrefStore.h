#pragma once
// Preference store that lives in memory, for tests and headless runs. It keeps
// the same flush model as the file-backed store: a committed map (what storage
// would hold) and the writes and deletes made since the last Save(), so callers
// can be tested against lost unsaved writes and refused flushes.
#include "platform/BufferedPrefStore.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

class MemoryPrefStore final : public BufferedPrefStore {
public:
    bool Save() override;

    // Forgets every write and delete since the last successful Save(), as a
    // killed process would; what was saved survives.
    void SimulateCrash();
    // The next Save() is refused as storage would refuse it (disk full, lock):
    // it returns false, logs an engine error and keeps the writes pending.
    void FailNextSave();
    // Successful flushes so far (a Save() with nothing pending counts too).
    std::size_t SaveCount() const { return _saveCount; }

private:
    std::size_t _saveCount = 0;
    bool _failNextSave = false;
};

}  // namespace ew
