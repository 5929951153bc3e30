/*
 * Maintains the object tree and the effects of switching parts of it on and off. Activity changes
 * run in two passes: the first brings the cached flags and the game's active lists up to date for
 * the whole subtree, the second stops routines and calls OnEnable or OnDisable. Positions and
 * scales are stored relative to the parent, and world values are worked out by climbing the
 * parents at each call.
 */
#include "platform/Object.h"

#include <algorithm>

#include "platform/Game.h"

namespace ew {

// Handles share the life token, so it can outlast the object and still tell them that it is gone.
Object::~Object() { _life->alive = false; }

Game& Component::game() const { return _gameObject->game(); }

void Component::SetEnabled(bool e) {
    if (_enabled == e) return;
    bool wasActive = IsActiveAndEnabled();
    _enabled = e;
    // The lists are updated before either hook runs, so a hook already finds them in the new
    // state. Under an inactive object neither hook is called.
    game().RefreshActiveLists(*this);
    bool nowActive = IsActiveAndEnabled();
    if (wasActive && !nowActive) OnDisable();
    if (!wasActive && nowActive) OnEnable();
}

RoutineHandle Component::StartRoutine(Routine routine) { return game().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle& handle) { game().StopRoutine(handle); }
void Component::StopAllRoutines() { game().StopRoutinesOf(this); }

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    RefreshActiveInHierarchy();
    PropagateActiveChange(wasActive);
}

void GameObject::RefreshActiveInHierarchy() {
    const bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    // An unchanged flag ends the descent, because the children depend on nothing above them but
    // this flag.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    for (auto& c : _components) _game->RefreshActiveLists(*c);
    for (auto* child : _children) child->RefreshActiveInHierarchy();
}

// Deactivation stops the routines of every component below, and those bound to
// any object below, as a routine must never outlive its owner's or its bound
// object's presence in the scene.
void GameObject::PropagateActiveChange(bool wasActive) {
    bool nowActive = ActiveInHierarchy();
    if (wasActive == nowActive) return;
    if (!nowActive) _game->StopRoutinesBoundTo(*this);
    for (auto& c : _components) {
        if (!c->_enabled) continue;
        if (nowActive) {
            c->OnEnable();
        } else {
            _game->StopRoutinesOf(c.get());
            c->OnDisable();
        }
    }
    // A child that is itself switched on had the same state as its parent before the change, so
    // wasActive holds for it too. One switched off was inactive before and stays so, with
    // everything below it.
    for (auto* child : _children)
        if (child->_activeSelf) child->PropagateActiveChange(wasActive);
}

Vec2 GameObject::WorldScale() const {
    Vec2 s = _transform.scale;
    for (const GameObject* p = _parent; p; p = p->_parent) s = {s.x * p->_transform.scale.x, s.y * p->_transform.scale.y};
    return s;
}

Vec2 GameObject::WorldPosition() const {
    if (!_parent) return _transform.position;
    Vec2 ps = _parent->WorldScale();
    // Rotation plays no part: a parent at (10, 0) with scale 2 puts a child at local (3, 1) at
    // world (16, 2).
    return _parent->WorldPosition() + Vec2{_transform.position.x * ps.x, _transform.position.y * ps.y};
}

void GameObject::SetWorldPosition(Vec2 p) {
    if (!_parent) {
        _transform.position = p;
        return;
    }
    Vec2 ps = _parent->WorldScale();
    Vec2 local = p - _parent->WorldPosition();
    // Undoes the sum in WorldPosition. An axis scaled to zero cannot be undone, so its local
    // coordinate becomes 0 instead of a division by zero.
    _transform.position = {ps.x != 0 ? local.x / ps.x : 0, ps.y != 0 ? local.y / ps.y : 0};
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == _parent || parent == this) return;
    bool wasActive = ActiveInHierarchy();
    auto& oldList = _parent ? _parent->_children : _game->_roots;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    // The local transform is kept, so the object's world position and scale can change with its
    // new parent.
    _parent = parent;
    (parent ? parent->_children : _game->_roots).push_back(this);
    RefreshActiveInHierarchy();
    PropagateActiveChange(wasActive);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    // Searches direct children only, and passes over one awaiting destruction, so that a live
    // sibling of the same name can be found.
    for (auto* c : _children)
        if (c->_name == name && !c->IsBeingDestroyed()) return c;
    return nullptr;
}

int GameObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _game->_roots;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void GameObject::SetAsLastSibling() {
    auto& list = _parent ? _parent->_children : _game->_roots;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
}

void GameObject::RegisterComponent(Component& c, TypeKey exact, ComponentRegistry::Matcher isExact) {
    _game->RegisterComponent(c, exact, isExact);
}

}  // namespace ew
