#pragma once
#include <cstdint>
#include <vector>

namespace ew {

class Component;

// Components of one kind that a frame must visit — those with an Update or a
// Start still to run, animators, trigger areas — while they are active and
// enabled, in creation order, which is the order the frame visits them in.
// Every change bumps the version, so a walk whose callbacks switch members on
// or off can tell the list moved under it and find its place again.
class ActiveList {
public:
    // Which of a component's list flags records membership of this list.
    explicit ActiveList(std::uint8_t flag) : _flag(flag) {}

    // Keeps the creation order; adding a member or dropping a stranger does nothing.
    void Set(Component& c, bool member);
    // Drops the members whose destroy is under way.
    void Prune();
    void Clear();

    std::size_t Size() const { return _members.size(); }
    Component* operator[](std::size_t i) const { return _members[i]; }
    // Index of the first member created after `order`.
    std::size_t FirstAfter(std::uint64_t order) const;
    std::uint64_t Version() const { return _version; }

private:
    std::uint8_t _flag;
    std::vector<Component*> _members;
    std::uint64_t _version = 0;
};

}  // namespace ew
