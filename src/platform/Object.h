#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace ew {

class Game;
class GameObject;
class TriggerArea;
class Routine;
class RoutineHandle;

// Common base of everything the engine owns and hands out weak handles to.
class Object {
public:
    Object() : _life(std::make_shared<LifeToken>()) {}
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Life() const { return _life; }
    bool IsAlive() const { return _life->alive; }
    // True from Destroy() until the end of the frame, when the object is freed.
    bool IsBeingDestroyed() const { return _destroyRequested; }

protected:
    friend class Game;
    std::shared_ptr<LifeToken> _life;
    bool _destroyRequested = false;
};

struct Transform {
    Vec2 position;  // local, relative to the parent
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise
};

// Behaviour attached to a GameObject. Lifecycle, as the frame order runs it:
// Awake on creation, Start before the first Update, Update once per frame while
// active and enabled, OnDestroy when freed at the end of the frame.
class Component : public Object {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *_gameObject; }
    Game& game() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool e);
    // Active and enabled, and every ancestor active.
    bool IsActiveAndEnabled() const;
    // Position in creation order, which per-frame updates and lookups follow.
    std::uint64_t CreationOrder() const { return _order; }

    // Starts a routine owned by this component: it stops when the component's
    // object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(TriggerArea& /*mine*/, TriggerArea& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnAnimationEvent(std::string_view /*eventName*/) {}
    // A recycled object is brought back by Game::Reuse: each of its components
    // puts back what its own life changed, so that it stands as it did when built.
    virtual void OnReuse() {}

private:
    friend class Game;
    friend class GameObject;
    friend class ComponentRegistry;
    friend class ActiveList;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _started = false;
    bool _destroyNotified = false;
    bool _parking = false;  // dying with its recycled object: kept, not freed
    // Whether its type has an Update or a Start of its own: frames visit only those.
    bool _hasUpdate = false;
    bool _hasStart = false;
    bool _isAnimator = false;  // registered animators and triggers are advanced
    bool _isTrigger = false;   // and tested while active
    std::uint8_t _listedIn = 0;  // the Game's active lists it is in, by their flags
    std::uint32_t _concrete = 0;  // its concrete type in the Game's registry
    std::uint64_t _order = 0;  // creation order: per-frame updates follow it
};

// Whether a component is a T (the lookups' test, decided once per concrete type).
template <typename T>
bool ComponentIsA(const Component& c) {
    if constexpr (std::is_base_of_v<T, Component>)
        return true;
    else
        return dynamic_cast<const T*>(&c) != nullptr;
}

class GameObject : public Object {
public:
    explicit GameObject(Game& game, std::string name) : _game(&game), _name(std::move(name)) {}

    Game& game() const { return *_game; }
    const std::string& Name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string t) { _tag = std::move(t); }

    bool ActiveSelf() const { return _activeSelf; }
    // Kept up to date by SetActive and SetParent, so reading it climbs nothing.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 p);
    Vec2 WorldScale() const;

    GameObject* Parent() const { return _parent; }
    void SetParent(GameObject* parent);
    const std::vector<GameObject*>& Children() const { return _children; }
    GameObject* FindChild(std::string_view name) const;
    // Index among the parent's children; drawing and UI hit tests follow it.
    int SiblingIndex() const;
    void SetAsLastSibling();

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* p = dynamic_cast<T*>(c.get()); p && !p->IsBeingDestroyed()) return p;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    bool PersistsAcrossScenes() const { return _dontDestroyOnLoad; }
    // Recycled and set aside until Game::Reuse brings it back: out of the
    // scene, the frame's lists and every lookup.
    bool IsParked() const { return _parked; }

private:
    friend class Game;
    void RegisterComponent(Component& c, TypeKey exact, ComponentRegistry::Matcher isExact);
    void PropagateActiveChange(bool wasActive);
    // Brings the cached flag of this object and those below it in line with
    // the active flags above them, before any OnEnable or OnDisable runs.
    void RefreshActiveInHierarchy();

    Game* _game;
    std::string _name;
    std::string _tag;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _dontDestroyOnLoad = false;
    // Recycling: `_parking` from Recycle to the end of the frame (on the
    // object and those below it that go with it), `_parked` afterwards;
    // `_recycleKind` marks the top of what its pool gets back.
    bool _parking = false;
    bool _parked = false;
    bool _reviving = false;  // Reuse's mark of the objects it brings back
    const void* _recycleKind = nullptr;
    Transform _transform;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    ref._gameObject = this;
    ref._hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    ref._hasStart = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    _components.push_back(std::move(owned));
    RegisterComponent(ref, TypeKeyOf<T>(), &ComponentIsA<T>);
    return ref;
}

inline bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject->ActiveInHierarchy(); }

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* c = GetComponent<T>()) return c;
    for (auto* child : _children)
        if (auto* c = child->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

}  // namespace ew
