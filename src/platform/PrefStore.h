#pragma once
// String key-value preference store with an explicit flush. Writes are visible
// to reads at once but reach storage only on Save(); a crash between two Save()
// calls loses the writes since the last one and never tears a value.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

class PrefStore {
public:
    virtual ~PrefStore() = default;
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    // The stored text, or `fallback` when the key is absent.
    std::string GetString(std::string_view key, std::string_view fallback) const {
        auto v = GetString(key);
        return v ? *v : std::string(fallback);
    }
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Flushes every write since the last Save() as one unit. False (and an
    // engine-log error) when storage refused it; the writes stay pending.
    virtual bool Save() = 0;

    // The same without waiting for the disk where the store can: a store that
    // commits on a thread of its own hands the writes over and returns at
    // once. The outcome comes from TakeBackgroundResult(); Save() waits for a
    // commit under way before its own. Here: a plain Save().
    virtual void SaveInBackground() { _backgroundResult = Save(); }
    // Whether the background saves finished since it was last asked all
    // reached storage; nothing while none has finished.
    virtual std::optional<bool> TakeBackgroundResult() {
        auto r = _backgroundResult;
        _backgroundResult.reset();
        return r;
    }

protected:
    std::optional<bool> _backgroundResult;
};

// In-memory store for tests and headless runs. SimulateCrash() throws away the
// writes not yet saved, as a killed process would.
class MemoryPrefStore;
std::unique_ptr<MemoryPrefStore> MakeMemoryPrefStore();

}  // namespace ew
