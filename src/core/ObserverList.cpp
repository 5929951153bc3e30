#include "core/ObserverList.h"

#include <algorithm>

namespace ew {

ObserverList::~ObserverList() {
    // The observers outlive us: they must not try to leave a list that is gone.
    for (ObserverBase* entry : _entries)
        if (entry) std::erase(entry->_lists, this);
}

void ObserverList::Append(ObserverBase& observer) {
    _entries.push_back(&observer);
    if (std::find(observer._lists.begin(), observer._lists.end(), this) == observer._lists.end())
        observer._lists.push_back(this);
}

std::size_t ObserverList::Count() const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [](ObserverBase* e) { return e != nullptr; }));
}

void ObserverList::Remove(ObserverBase& observer) {
    if (_notifyDepth > 0) {
        // A loop is walking the entries by index: keep the indexes where they are.
        for (ObserverBase*& entry : _entries) {
            if (entry == &observer) {
                entry = nullptr;
                _hasHoles = true;
            }
        }
        return;
    }
    std::erase(_entries, &observer);
}

void ObserverList::EndNotify() {
    if (--_notifyDepth == 0 && _hasHoles) {
        std::erase(_entries, nullptr);
        _hasHoles = false;
    }
}

}  // namespace ew
