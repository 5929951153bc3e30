#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace ew {

class Component;

// Dense process-wide keys for the types components are added as and looked up
// by, handed out on first use.
using TypeKey = std::uint32_t;
TypeKey NewTypeKey();
template <typename T>
TypeKey TypeKeyOf() {
    static const TypeKey key = NewTypeKey();
    return key;
}

// The live components of one Game by type, each list in creation order, so a
// lookup reads the few components of its type instead of casting every one.
// A lookup by a base type (BattleState finds Mng_Wave) is resolved by casting
// one component of each concrete type once; a concrete type that appears
// later is checked against the known lookups when its first component comes.
class ComponentRegistry {
public:
    using Matcher = bool (*)(const Component&);

    // `c` is the newest component, of concrete type `exact` (isExact tells that type).
    void Add(Component& c, TypeKey exact, Matcher isExact);
    // `c`, registered before and dropped by Prune since (it was recycled),
    // comes back as the newest component.
    void Readd(Component& c);
    // Every component of type `query` or one derived from it, in creation
    // order, those whose destroy is pending included. The list stays in place
    // while components are added; it loses members only in Prune.
    const std::vector<Component*>& Of(TypeKey query, Matcher isA);
    // `c` is about to be freed: Prune drops it from its lists.
    void MarkDying(const Component& c);
    void Prune();
    void Clear();

private:
    struct Query {
        Matcher isA = nullptr;
        std::vector<Component*> members;
        bool dirty = false;     // lost members, Prune compacts it
        bool unsorted = false;  // took a whole concrete type at once
    };
    struct Concrete {
        std::uint32_t exactQuery = 0;
        std::vector<std::uint32_t> queries;  // every lookup its components answer
        std::size_t checkedUpTo = 0;         // lookups [0, checkedUpTo) are decided
    };
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    std::uint32_t QueryIndex(TypeKey key, Matcher isA);
    // Decides the lookups made since the concrete type was last checked, using
    // one of its live components; without one they wait for its next component.
    void Resolve(std::uint32_t concrete);

    std::vector<std::unique_ptr<Query>> _queries;
    std::vector<std::uint32_t> _queryByKey;
    std::vector<Concrete> _concretes;
    std::vector<std::uint32_t> _concreteByKey;
    std::vector<std::uint32_t> _dirty;
};

}  // namespace ew
