#pragma once
#include <memory>

namespace ew {

// Shared flag that outlives the object it describes; weak handles consult it so
// that "the current enemy" reads empty once that enemy is gone.
struct LifeToken {
    bool alive = true;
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
            _life = p->Life();
        }
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        auto life = _life.lock();
        return life && life->alive ? _ptr : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    T* _ptr = nullptr;
    std::weak_ptr<LifeToken> _life;
};

}  // namespace ew
