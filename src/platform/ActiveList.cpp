/*
 * Keeps a vector of component pointers sorted by creation order, in step with a flag bit on each
 * component. The bit answers membership without a search; binary search finds where to insert,
 * erase or resume a walk.
 */
#include "platform/ActiveList.h"

#include <algorithm>

#include "platform/Object.h"

namespace ew {

void ActiveList::Set(Component& c, bool member) {
    if (((c._listedIn & _flag) != 0) == member) return;
    auto at = std::lower_bound(_members.begin(), _members.end(), c.CreationOrder(),
                               [](const Component* m, std::uint64_t order) { return m->CreationOrder() < order; });
    if (member) {
        _members.insert(at, &c);
        c._listedIn |= _flag;
    } else {
        if (at != _members.end() && *at == &c) _members.erase(at);
        c._listedIn &= static_cast<std::uint8_t>(~_flag);
    }
    ++_version;
}

void ActiveList::Prune() {
    const auto before = _members.size();
    std::erase_if(_members, [this](Component* c) {
        if (!c->_destroyRequested) return false;
        c->_listedIn &= static_cast<std::uint8_t>(~_flag);
        return true;
    });
    // An unchanged list keeps its version, so a walk need not find its place again.
    if (_members.size() != before) ++_version;
}

void ActiveList::Clear() {
    for (Component* c : _members) c->_listedIn &= static_cast<std::uint8_t>(~_flag);
    _members.clear();
    ++_version;
}

std::size_t ActiveList::FirstAfter(std::uint64_t order) const {
    // With members of order 2, 5 and 9, order 5 gives index 2, and order 9 gives 3, the size,
    // meaning none is left.
    auto at = std::upper_bound(_members.begin(), _members.end(), order,
                               [](std::uint64_t o, const Component* c) { return o < c->CreationOrder(); });
    return static_cast<std::size_t>(at - _members.begin());
}

}  // namespace ew
