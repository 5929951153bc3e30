#pragma once
// Preference store that lives in memory, for tests and headless runs. It keeps
// the same flush model as the file-backed store: a committed map (what storage
// would hold) and the writes and deletes made since the last Save(), so callers
// can be tested against lost unsaved writes and refused flushes.
#include "platform/PrefStore.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

class MemoryPrefStore final : public PrefStore {
public:
    using PrefStore::GetString;  // keep the fallback overload visible on this type

    std::optional<std::string> GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Save() override;

    // Forgets every write and delete since the last successful Save(), as a
    // killed process would; what was saved survives.
    void SimulateCrash();
    // The next Save() is refused as storage would refuse it (disk full, lock):
    // it returns false, logs an engine error and keeps the writes pending.
    void FailNextSave();
    // Successful flushes so far (a Save() with nothing pending counts too).
    std::size_t SaveCount() const { return _saveCount; }
    bool HasUnsavedChanges() const { return !_pending.empty(); }

private:
    std::map<std::string, std::string, std::less<>> _committed;
    // nullopt marks a delete, so a delete of a saved key hides it until Save().
    std::map<std::string, std::optional<std::string>, std::less<>> _pending;
    std::size_t _saveCount = 0;
    bool _failNextSave = false;
};

}  // namespace ew
