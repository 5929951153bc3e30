#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "core/ObserverBase.h"

namespace ew {

// One list of observers of a monitor, in registration order. It tolerates
// observers coming and going while it is being notified: an observer added
// during the loop is called in the same pass, and one destroyed during the loop
// leaves an empty slot that is skipped and swept out once the outermost
// notification of this list has returned, so nobody is skipped or called twice.
class ObserverList {
public:
    ObserverList() = default;
    ~ObserverList();
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    // The same observer may be appended more than once; it is then called once
    // per entry.
    void Append(ObserverBase& observer);
    // Entries of live observers, duplicates included.
    std::size_t Count() const;

    // Calls call(Interface&) for every entry, index 0 upwards, re-reading the
    // length at each step. Every entry must have been appended as an Interface.
    template <typename Interface, typename Call>
    void NotifyEach(Call&& call) {
        NotifyScope scope(*this);
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (ObserverBase* entry = _entries[i]) call(*static_cast<Interface*>(entry));
        }
    }

private:
    friend class ObserverBase;

    // Keeps the depth right when an observer throws out of the loop.
    struct NotifyScope {
        explicit NotifyScope(ObserverList& list) : list(list) { ++list._notifyDepth; }
        ~NotifyScope() { list.EndNotify(); }
        NotifyScope(const NotifyScope&) = delete;
        NotifyScope& operator=(const NotifyScope&) = delete;
        ObserverList& list;
    };

    void Remove(ObserverBase& observer);
    void EndNotify();

    std::vector<ObserverBase*> _entries;
    int _notifyDepth = 0;
    bool _hasHoles = false;
};

}  // namespace ew
