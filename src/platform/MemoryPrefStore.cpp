#include "platform/MemoryPrefStore.h"

#include "platform/Trace.h"

namespace ew {

std::unique_ptr<MemoryPrefStore> MakeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

std::optional<std::string> MemoryPrefStore::GetString(std::string_view key) const {
    if (auto p = _pending.find(key); p != _pending.end()) return p->second;
    if (auto c = _committed.find(key); c != _committed.end()) return c->second;
    return std::nullopt;
}

void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    _pending.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPrefStore::HasKey(std::string_view key) const { return GetString(key).has_value(); }

void MemoryPrefStore::DeleteKey(std::string_view key) {
    _pending.insert_or_assign(std::string(key), std::nullopt);
}

bool MemoryPrefStore::Save() {
    if (_failNextSave) {
        _failNextSave = false;
        EngineLog::Error("Preferences: save refused by storage (simulated failure); {} changes stay pending",
                         _pending.size());
        return false;
    }
    for (auto& [key, value] : _pending) {
        if (value)
            _committed.insert_or_assign(key, std::move(*value));
        else
            _committed.erase(key);
    }
    _pending.clear();
    ++_saveCount;
    return true;
}

void MemoryPrefStore::SimulateCrash() { _pending.clear(); }

void MemoryPrefStore::FailNextSave() { _failNextSave = true; }

}  // namespace ew
