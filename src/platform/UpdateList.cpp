/*
 * Keeps component pointers sorted by creation order, so joining, leaving and finding a place are
 * binary searches. Each component's _inUpdates flag mirrors its membership and lets a repeated
 * Insert or Erase return early. A walk by index that sees Version change picks up again at
 * FirstAfter of the order it last ran.
 */
#include "platform/UpdateList.h"

#include <algorithm>

#include "platform/Object.h"

namespace ew {

namespace {
bool Before(const Component* a, std::uint64_t order) { return a->CreationOrder() < order; }
}  // namespace

void UpdateList::Insert(Component& c) {
    if (c._inUpdates) return;
    auto at = std::lower_bound(_members.begin(), _members.end(), c.CreationOrder(), Before);
    _members.insert(at, &c);
    c._inUpdates = true;
    ++_version;
}

void UpdateList::Erase(Component& c) {
    if (!c._inUpdates) return;
    auto at = std::lower_bound(_members.begin(), _members.end(), c.CreationOrder(), Before);
    if (at != _members.end() && *at == &c) _members.erase(at);
    c._inUpdates = false;
    ++_version;
}

void UpdateList::Prune() {
    const auto before = _members.size();
    std::erase_if(_members, [](Component* c) {
        if (!c->_destroyRequested) return false;
        // Without this reset a later Insert of the component would return early.
        c->_inUpdates = false;
        return true;
    });
    if (_members.size() != before) ++_version;
}

void UpdateList::Clear() {
    for (Component* c : _members) c->_inUpdates = false;
    _members.clear();
    ++_version;
}

// With members of orders 2, 5 and 9, FirstAfter(5) is 2 and FirstAfter(9) is 3, which equals
// Size().
std::size_t UpdateList::FirstAfter(std::uint64_t order) const {
    return static_cast<std::size_t>(std::upper_bound(_members.begin(), _members.end(), order,
                                                     [](std::uint64_t o, const Component* c) {
                                                         return o < c->CreationOrder();
                                                     }) -
                                    _members.begin());
}

}  // namespace ew
