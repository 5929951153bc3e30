#pragma once
// The part both preference stores share: reads are served from memory, writes
// and deletes wait in a pending list until Save() moves them into what storage
// holds.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/PrefStore.h"

namespace ew {

class BufferedPrefStore : public PrefStore {
public:
    using PrefStore::GetString;  // keep the fallback overload visible on derived types

    std::optional<std::string> GetString(std::string_view key) const override {
        if (auto p = _pending.find(key); p != _pending.end()) return p->second;
        if (auto f = _inFlight.find(key); f != _inFlight.end()) return f->second;
        if (auto c = _committed.find(key); c != _committed.end()) return c->second;
        return std::nullopt;
    }
    void SetString(std::string_view key, std::string_view value) override {
        _pending.insert_or_assign(std::string(key), std::string(value));
    }
    bool HasKey(std::string_view key) const override { return GetString(key).has_value(); }
    void DeleteKey(std::string_view key) override { _pending.insert_or_assign(std::string(key), std::nullopt); }
    bool HasUnsavedChanges() const { return !_pending.empty(); }

protected:
    // After storage accepted the pending changes.
    void CommitPending() {
        for (auto& [key, value] : _pending) {
            if (value) _committed.insert_or_assign(key, std::move(*value));
            else _committed.erase(key);
        }
        _pending.clear();
    }

    using Changes = std::map<std::string, std::optional<std::string>, std::less<>>;

    // A background commit ended: its changes are what storage holds now, or,
    // when it failed, pending again under any newer write of the same key.
    void SettleInFlight(bool committed) {
        for (auto& [key, value] : _inFlight) {
            if (!committed) _pending.try_emplace(key, std::move(value));
            else if (value) _committed.insert_or_assign(key, std::move(*value));
            else _committed.erase(key);
        }
        _inFlight.clear();
    }

    std::map<std::string, std::string, std::less<>> _committed;  // what storage holds
    // nullopt marks a delete, so a delete of a saved key hides it until Save().
    Changes _pending;
    // Handed to a background commit that has not ended yet; read, never written,
    // by that commit until it ends.
    Changes _inFlight;
};

}  // namespace ew
