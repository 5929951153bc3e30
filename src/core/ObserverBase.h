#pragma once
#include <vector>

namespace ew {

class ObserverList;

// Shared by every observer interface: the lists this observer has been put in.
// Monitors only hold plain pointers, so an observer that is destroyed while its
// monitor lives on must take itself out of those lists, or the next
// notification would call a dead object.
class ObserverBase {
protected:
    ObserverBase() = default;
    // Registrations belong to the object that made them: a copy (or a moved-to
    // object) starts unregistered, and assignment keeps the target's own.
    ObserverBase(const ObserverBase&) noexcept {}
    ObserverBase& operator=(const ObserverBase&) noexcept { return *this; }
    ~ObserverBase();

private:
    friend class ObserverList;
    std::vector<ObserverList*> _lists;  // each list once, however often we are in it
};

}  // namespace ew
