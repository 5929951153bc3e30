#pragma once
#include <cstdint>
#include <memory>

namespace ew {

// Shared flag that outlives the object it describes; weak handles consult it so
// that "the current enemy" reads empty once that enemy is gone. A recycled
// object lives on for its pool but begins a new incarnation: handles taken in
// an earlier one read empty, as they would had it been freed.
struct LifeToken {
    bool alive = true;
    std::uint32_t incarnation = 0;
};

// Weak handle to an engine object (a GameObject or a Component).
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            _ptr = p;
            _token = p->Life().get();
            _life = p->Life();
            _incarnation = _token->incarnation;
        }
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The token is read only while the weak pointer says it still exists; the
    // game runs on one thread, so nothing frees it between the two reads.
    T* Get() const { return !_life.expired() && _token->alive && _token->incarnation == _incarnation ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        _ptr = nullptr;
        _token = nullptr;
        _life.reset();
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    T* _ptr = nullptr;
    const LifeToken* _token = nullptr;
    std::weak_ptr<LifeToken> _life;
    std::uint32_t _incarnation = 0;
};

}  // namespace ew
