/*
 * Keeps one member list per lookup type, filled as components arrive. Add finds or makes the
 * record of the component's concrete type, then Readd appends the component to each list that
 * record answers. A lookup first made later goes through QueryIndex, which has Resolve test one
 * live component per concrete type and copy that type's members over. MarkDying only flags lists;
 * members leave in Prune, or all at once in Clear.
 */
#include "platform/ComponentRegistry.h"

#include <algorithm>
#include <atomic>

#include "platform/Object.h"

namespace ew {

// Atomic: games on several threads (the balance sweeps) may meet a type for
// the first time at once, and every type must get a key of its own.
TypeKey NewTypeKey() {
    static std::atomic<TypeKey> next{0};
    return next++;
}

namespace {
template <typename V>
V& Grow(std::vector<V>& table, std::size_t index, V fill) {
    if (table.size() <= index) table.resize(index + 1, fill);
    return table[index];
}
}  // namespace

std::uint32_t ComponentRegistry::QueryIndex(TypeKey key, Matcher isA) {
    std::uint32_t& slot = Grow(_queryByKey, key, kNone);
    if (slot != kNone) return slot;
    const auto index = static_cast<std::uint32_t>(_queries.size());
    slot = index;
    auto q = std::make_unique<Query>();
    q->isA = isA;
    _queries.push_back(std::move(q));
    for (std::uint32_t ci = 0; ci < _concretes.size(); ++ci) Resolve(ci);
    // Resolve appends type by type, so creation orders 1 and 4 of one type followed by 2 of
    // another are put back to 1, 2, 4.
    for (auto& query : _queries)
        if (query->unsorted) {
            std::sort(query->members.begin(), query->members.end(),
                      [](const Component* a, const Component* b) { return a->_order < b->_order; });
            query->unsorted = false;
        }
    return index;
}

void ComponentRegistry::Resolve(std::uint32_t ci) {
    Concrete& cc = _concretes[ci];
    if (cc.checkedUpTo >= _queries.size()) return;
    const auto& own = _queries[cc.exactQuery]->members;
    auto mine = [ci](const Component* m) { return m->_concrete == ci; };
    auto sample = std::find_if(own.begin(), own.end(), mine);
    // checkedUpTo stays as it is, so Readd decides the waiting lookups when a component of this
    // type arrives.
    if (sample == own.end()) return;
    for (std::size_t qi = cc.checkedUpTo; qi < _queries.size(); ++qi) {
        Query& q = *_queries[qi];
        if (!q.isA(**sample)) continue;
        cc.queries.push_back(static_cast<std::uint32_t>(qi));
        // q is never the list being walked: the Readd that put the sample into the exact list also
        // decided that lookup, so it lies below checkedUpTo.
        for (Component* m : own)
            if (mine(m)) q.members.push_back(m);
        q.unsorted = true;
    }
    cc.checkedUpTo = _queries.size();
}

void ComponentRegistry::Add(Component& c, TypeKey exact, Matcher isExact) {
    const std::uint32_t exactQuery = QueryIndex(exact, isExact);
    std::uint32_t& ci = Grow(_concreteByKey, exact, kNone);
    if (ci == kNone) {
        ci = static_cast<std::uint32_t>(_concretes.size());
        _concretes.push_back(Concrete{exactQuery, {}, 0});
    }
    c._concrete = ci;
    Readd(c);
}

// The component needs a higher _order than those already listed, since it is appended here but
// QueryIndex may sort by _order later.
void ComponentRegistry::Readd(Component& c) {
    const std::uint32_t index = c._concrete;
    Resolve(index);
    Concrete& cc = _concretes[index];
    // No component of this type is live: this one decides what it answers.
    for (std::size_t qi = cc.checkedUpTo; qi < _queries.size(); ++qi)
        if (_queries[qi]->isA(c)) cc.queries.push_back(static_cast<std::uint32_t>(qi));
    cc.checkedUpTo = _queries.size();
    // The newest component goes last: every list stays in creation order.
    for (std::uint32_t qi : cc.queries) _queries[qi]->members.push_back(&c);
}

const std::vector<Component*>& ComponentRegistry::Of(TypeKey query, Matcher isA) {
    if (query < _queryByKey.size() && _queryByKey[query] != kNone) return _queries[_queryByKey[query]]->members;
    return _queries[QueryIndex(query, isA)]->members;
}

void ComponentRegistry::MarkDying(const Component& c) {
    for (std::uint32_t qi : _concretes[c._concrete].queries) {
        Query& q = *_queries[qi];
        if (q.dirty) continue;
        q.dirty = true;
        _dirty.push_back(qi);
    }
}

// Reads _destroyRequested through the stored pointers, so it has to run after that flag is set and
// before the components are freed.
void ComponentRegistry::Prune() {
    for (std::uint32_t qi : _dirty) {
        Query& q = *_queries[qi];
        std::erase_if(q.members, [](const Component* m) { return m->_destroyRequested; });
        q.dirty = false;
    }
    _dirty.clear();
}

// Components keep their old _concrete index, so afterwards they can come back only through Add,
// not Readd.
void ComponentRegistry::Clear() {
    _queries.clear();
    _queryByKey.clear();
    _concretes.clear();
    _concreteByKey.clear();
    _dirty.clear();
}

}  // namespace ew
