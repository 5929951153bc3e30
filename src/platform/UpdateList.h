#pragma once
#include <cstdint>
#include <vector>

namespace ew {

class Component;

// The components a frame must visit — active, enabled, and with an Update of
// their own or a Start still to run — in creation order, which is the order
// the frame runs them in. Every change bumps the version, so a walk that
// runs Updates can tell the list moved under it and find its place again.
class UpdateList {
public:
    // Both keep the creation order; adding a member or dropping a stranger does nothing.
    void Insert(Component& c);
    void Erase(Component& c);
    // Drops the members whose destroy is under way.
    void Prune();
    void Clear();

    std::size_t Size() const { return _members.size(); }
    Component* operator[](std::size_t i) const { return _members[i]; }
    // Index of the first member created after `order`.
    std::size_t FirstAfter(std::uint64_t order) const;
    std::uint64_t Version() const { return _version; }

private:
    std::vector<Component*> _members;
    std::uint64_t _version = 0;
};

}  // namespace ew
