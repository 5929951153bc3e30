#include "platform/Game.h"

#include <algorithm>
#include <cassert>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Trace.h"
#include "platform/TriggerArea.h"
#include "platform/UI.h"

namespace ew {
namespace {
thread_local Game* g_current = nullptr;
}

Game::Game(std::uint64_t seed) : _random(seed), _prefs(MakeMemoryPrefStore()), _audio(std::make_unique<NullAudio>()), _browser(std::make_unique<NullBrowser>()), _http(std::make_unique<OfflineHttpClient>()), _gameServices(std::make_unique<OfflineGameServices>()) {
    for (AdNetwork n : {AdNetwork::A, AdNetwork::B})
        _rewardedAds[static_cast<int>(n)] = std::make_unique<SimulatedRewardedAds>(
            n == AdNetwork::A ? "A" : "B", SimulatedRewardedAds::Settings{}, RewardedAdsSeed(seed, n));
    _previousCurrent = g_current;
    g_current = this;
    // Room for more routines than a busy battlefield runs at once (every
    // burning monster has one), so the lists never grow in the middle of play.
    _tasks.reserve(kRoutinesReserved);
    _tasksScratch.reserve(kRoutinesReserved);
    // The same for what the object pools park (loot, enemies and their parts).
    _parkedObjects.reserve(kParkedReserved);
}

Game::~Game() {
    // Scene objects first (their OnDestroy may still reach the singletons), then
    // the singletons in reverse order of creation.
    for (auto& t : _tasks) t->stopRequested = true;
    for (auto& t : _tasks)
        if (t->root) t->root.destroy();
    _tasks.clear();
    for (auto& o : _objects) o->_destroyRequested = true;
    for (auto* c : _components) c->OnDestroy();
    _components.clear();
    _registry.Clear();
    _updates.Clear();
    _activeAnimators.Clear();
    _activeTriggers.Clear();
    _objects.clear();
    _roots.clear();
    _instanceSlots.clear();
    while (!_singletonOrder.empty()) {
        auto last = std::move(_singletonOrder.back());
        _singletonOrder.pop_back();
        for (auto it = _singletons.begin(); it != _singletons.end(); ++it)
            if (it->second == last) {
                _singletons.erase(it);
                break;
            }
        last.reset();
    }
    if (g_current == this) g_current = _previousCurrent;
}

void Game::SetRewardedAds(AdNetwork n, std::unique_ptr<RewardedAds> ads) {
    auto& slot = _rewardedAds[static_cast<int>(n)];
    // Whoever listened to the old network goes on hearing the new one.
    if (ads && slot) ads->SetListener(slot->CurrentListener());
    slot = std::move(ads);
}

Game& Game::Current() {
    assert(g_current && "no current Game");
    return *g_current;
}
Game* Game::CurrentOrNull() { return g_current; }
void Game::MakeCurrent() { g_current = this; }

// ---- objects ----------------------------------------------------------------

GameObject& Game::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    ++_objectsCreated;
    GameObject& obj = *owned;
    _objects.push_back(std::move(owned));
    obj._parent = parent;
    obj._activeInHierarchy = !parent || parent->_activeInHierarchy;
    (parent ? parent->_children : _roots).push_back(&obj);
    return obj;
}

GameObject& Game::Instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject& obj = CreateObject(prefab.name, parent);
    if (prefab.build) prefab.build(obj);
    return obj;
}

void Game::RegisterComponent(Component& c, TypeKey exact, ComponentRegistry::Matcher isExact) {
    c._order = _nextOrder++;
    _components.push_back(&c);
    _registry.Add(c, exact, isExact);
    RefreshActiveLists(c);
    c.Awake();
    if (c._enabled && c._gameObject->ActiveInHierarchy() && !c.IsBeingDestroyed()) c.OnEnable();
}

void Game::RefreshActiveLists(Component& c) {
    const bool active = c._enabled && c._gameObject->_activeInHierarchy;
    _updates.Set(c, active && (c._hasUpdate || (c._hasStart && !c._started)));
    _activeAnimators.Set(c, active && c._isAnimator);
    _activeTriggers.Set(c, active && c._isTrigger);
}

void Game::MarkDestroy(GameObject& obj) {
    if (obj._destroyRequested) return;
    obj._destroyRequested = true;
    for (auto& c : obj._components) c->_destroyRequested = true;
    for (auto* child : obj._children) MarkDestroy(*child);
}

void Game::Destroy(GameObject& obj) {
    if (obj._parked) {
        std::erase_if(_parkedObjects, [&](const ParkedObject& p) { return p.object == &obj; });
        obj._parked = false;
        MarkDestroy(obj);
        _destroysPending = true;
        return;
    }
    if (obj._destroyRequested) {
        if (obj._parking) CancelParking(obj);
        return;
    }
    MarkDestroy(obj);
    _destroysPending = true;
}

void Game::Destroy(Component& c) {
    if (c._destroyRequested) {
        c._parking = false;  // its object may be kept; this component goes
        return;
    }
    c._destroyRequested = true;
    _destroysPending = true;
}

void Game::MarkRecycle(GameObject& obj) {
    obj._destroyRequested = true;
    obj._parking = true;
    for (auto& c : obj._components)
        if (!c->_destroyRequested) {
            c->_destroyRequested = true;
            c->_parking = true;
        }
    for (auto* child : obj._children)
        if (!child->_destroyRequested) MarkRecycle(*child);
}

void Game::CancelParking(GameObject& obj) {
    obj._parking = false;
    obj._recycleKind = nullptr;
    for (auto& c : obj._components) c->_parking = false;
    for (auto* child : obj._children)
        if (child->_parking && !child->_recycleKind) CancelParking(*child);
}

void Game::Recycle(GameObject& obj, const void* kind) {
    if (obj._parked) return;
    if (obj._destroyRequested) {
        // Going with a recycled parent: it is parked on its own instead. Freed
        // with a destroyed one: it stays freed.
        if (obj._parking) obj._recycleKind = kind;
        return;
    }
    obj._recycleKind = kind;
    MarkRecycle(obj);
    _destroysPending = true;
}

// The end of a parking object's frame: what is dying becomes a parked object
// below a parked top. Every handle taken so far reads empty from now on.
void Game::Park(GameObject& obj) {
    obj._destroyRequested = false;
    obj._parking = false;
    obj._parked = true;
    obj._activeInHierarchy = false;
    ++obj._life->incarnation;
    for (auto& c : obj._components) {
        c->_destroyRequested = false;
        c->_parking = false;
        c->_destroyNotified = false;
        ++c->_life->incarnation;
    }
    for (auto* child : obj._children) Park(*child);
}

GameObject* Game::Reuse(const void* kind, GameObject* parent) {
    auto it = std::find_if(_parkedObjects.begin(), _parkedObjects.end(),
                           [&](const ParkedObject& p) { return p.kind == kind; });
    if (it == _parkedObjects.end()) return nullptr;
    GameObject& obj = *it->object;
    _parkedObjects.erase(it);
    obj._recycleKind = nullptr;
    obj._activeSelf = true;
    obj._dontDestroyOnLoad = false;
    obj._parent = parent;
    (parent ? parent->_children : _roots).push_back(&obj);
    Revive(obj);
    // Its objects move to the end of the object list and its components to
    // the end of the creation order, each group in the order it had.
    _reuseScratch.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        if (_objects[i]->_reviving) _reuseScratch.push_back(std::move(_objects[i]));
        else _objects[kept++] = std::move(_objects[i]);
    }
    _objects.resize(kept);
    for (auto& o : _reuseScratch) {
        o->_reviving = false;
        for (auto& c : o->_components) _reuseComponents.push_back(c.get());
        _objects.push_back(std::move(o));
    }
    _reuseScratch.clear();
    std::sort(_reuseComponents.begin(), _reuseComponents.end(),
              [](const Component* a, const Component* b) { return a->_order < b->_order; });
    for (Component* c : _reuseComponents) {
        c->_order = _nextOrder++;
        c->_started = false;
        _components.push_back(c);
        _registry.Readd(*c);
    }
    for (Component* c : _reuseComponents) c->OnReuse();
    for (Component* c : _reuseComponents) {
        RefreshActiveLists(*c);
        if (c->_enabled && c->_gameObject->ActiveInHierarchy() && !c->IsBeingDestroyed()) c->OnEnable();
    }
    _reuseComponents.clear();
    return &obj;
}

void Game::Revive(GameObject& obj) {
    obj._parked = false;
    obj._reviving = true;
    obj._activeInHierarchy = obj._activeSelf && (!obj._parent || obj._parent->_activeInHierarchy);
    for (auto* child : obj._children) Revive(*child);
}

void Game::DontDestroyOnLoad(GameObject& obj) {
    GameObject* root = &obj;
    while (root->_parent) root = root->_parent;
    root->_dontDestroyOnLoad = true;
}

GameObject* Game::FindObject(std::string_view name) const {
    for (auto& o : _objects)
        if (o->_name == name && !o->_destroyRequested && !o->_parked) return o.get();
    return nullptr;
}

void Game::FreeDestroyed() {
    if (!_destroysPending) return;
    _destroysPending = false;
    // OnDestroy for every component going away, in creation order, before any
    // memory is released, so a component may still read its siblings. An
    // OnDestroy may destroy more (or add components): the walk goes on until
    // every dying component has had its call.
    for (;;) {
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i];
            if (!c->_destroyRequested || c->_destroyNotified) continue;
            c->_destroyNotified = true;
            StopRoutinesOf(c);
            if (c->_gameObject->ActiveInHierarchy() && c->_enabled) c->OnDisable();
            if (!c->_parking) c->OnDestroy();
            if (_destroysPending) i = static_cast<std::size_t>(-1);  // restart: new ones may sit earlier
            _destroysPending = false;
        }
        // Routines bound to a dying object end with it, while it is still in
        // memory. Their frames' destructors may destroy more, which the walk
        // above must then see.
        StopRoutinesBoundToDying();
        if (!_destroysPending) break;
        _destroysPending = false;
    }
    PruneLists();
    // Components destroyed on their own (object stays, or is kept for its pool).
    for (auto& o : _objects) {
        if (o->_destroyRequested && !o->_parking) continue;
        auto& comps = o->_components;
        comps.erase(std::remove_if(comps.begin(), comps.end(),
                                   [](auto& c) { return c->_destroyRequested && !c->_parking; }),
                    comps.end());
    }
    // Whole objects: detach from parents first so no list points at freed
    // memory; a recycled top leaves its parent, whatever becomes of that.
    auto freed = [](const GameObject* g) { return g->_destroyRequested && !g->_parking; };
    for (auto& o : _objects) {
        if (!o->_destroyRequested) continue;
        const bool parkTop = o->_parking && o->_recycleKind;
        if (o->_parent && (parkTop || (freed(o.get()) && !freed(o->_parent)))) {
            auto& siblings = o->_parent->_children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o.get()), siblings.end());
        }
        if (parkTop) o->_parent = nullptr;
    }
    _roots.erase(std::remove_if(_roots.begin(), _roots.end(), [](GameObject* g) { return g->_destroyRequested; }),
                 _roots.end());
    std::erase_if(_parkedObjects, [](const ParkedObject& p) { return p.object->_destroyRequested; });
    for (auto& o : _objects)
        if (o->_parking && o->_recycleKind) {
            Park(*o);
            _parkedObjects.push_back({o->_recycleKind, o.get()});
        }
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(), [](auto& o) { return o->_destroyRequested; }),
                   _objects.end());
    // OnDestroy may have destroyed more.
    if (_destroysPending) FreeDestroyed();
}

void Game::PruneLists() {
    _components.erase(std::remove_if(_components.begin(), _components.end(),
                                     [this](Component* c) {
                                         if (!c->_destroyRequested) return false;
                                         _registry.MarkDying(*c);
                                         return true;
                                     }),
                      _components.end());
    _registry.Prune();
    _updates.Prune();
    _activeAnimators.Prune();
    _activeTriggers.Prune();
}

void Game::RegisterTrigger(TriggerArea* t) {
    t->_isTrigger = true;
    RefreshActiveLists(*t);
}
void Game::UnregisterTrigger(TriggerArea* t) {
    t->_isTrigger = false;
    RefreshActiveLists(*t);
}
void Game::RegisterAnimator(Animator* a) {
    a->_isAnimator = true;
    RefreshActiveLists(*a);
}
void Game::UnregisterAnimator(Animator* a) {
    a->_isAnimator = false;
    RefreshActiveLists(*a);
}

Camera* Game::MainCamera() {
    if (auto* c = _mainCamera.Get(); c && !c->IsBeingDestroyed()) return c;
    _mainCamera = Ref<Camera>(FindObjectOfType<Camera>(false));
    return _mainCamera.Get();
}

// ---- scenes -----------------------------------------------------------------

void Game::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    _scenes[std::move(name)] = SceneDef{buildIndex, std::move(builder)};
}

void Game::LoadScene(const std::string& name) {
    auto it = _scenes.find(name);
    if (it == _scenes.end()) {
        EngineLog::Error("scene '{}' is not registered", name);
        return;
    }
    // What the old scene's pools kept goes with it.
    _parkedObjects.clear();
    for (auto& o : _objects)
        if ((!o->_dontDestroyOnLoad || o->_parked) && !o->_parent) {
            o->_parked = false;
            MarkDestroy(*o);
        }
    _destroysPending = true;
    FreeDestroyed();
    _activeScene = name;
    _activeBuildIndex = it->second.buildIndex;
    EngineLog::Info("scene '{}' loaded", name);
    it->second.builder(*this);
}

std::shared_ptr<AsyncOperation> Game::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!_scenes.count(name)) {
        EngineLog::Error("scene '{}' is not registered", name);
        return op;  // never completes, as a missing scene never loads
    }
    _pendingLoad = op;
    _pendingLoadFrame = _clock.frameCount;
    return op;
}

void Game::CompleteSceneLoad() {
    if (!_pendingLoad || _clock.frameCount <= _pendingLoadFrame) return;
    auto op = std::move(_pendingLoad);
    LoadScene(op->sceneName);
    op->isDone = true;
}

// ---- frame ------------------------------------------------------------------

void Game::Step(float realDeltaSeconds) {
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    _clock.frameCount++;
    _clock.unscaledDeltaTime = realDeltaSeconds;
    _clock.deltaTime = realDeltaSeconds * _clock.timeScale;
    _clock.time += _clock.deltaTime;
    _clock.realTime += realDeltaSeconds;
    // Clips run on real time: a frozen game still hears its sounds end.
    _audio->Tick(realDeltaSeconds);
    // Network answers arrive here, before anything of the frame runs, so a
    // completion sees the same world its frame's updates will.
    _http->Poll(_clock.realTime);
    _gameServices->Poll(_clock.realTime);
    for (auto& ads : _rewardedAds) ads->Poll(_clock.realTime);

    CompleteSceneLoad();
    DispatchInput();
    UpdateTriggers();

    // Per-frame updates in creation order. Components created during this loop
    // get their first Update next frame, as their Start must run first. An
    // Update may switch others on or off: the walk then finds its place again
    // by creation order, so one switched on ahead of it still runs this frame.
    const std::uint64_t createdBefore = _nextOrder;
    std::uint64_t lastVisited = 0;
    std::uint64_t seen = _updates.Version();
    for (std::size_t i = 0;;) {
        if (_updates.Version() != seen) {
            seen = _updates.Version();
            i = _updates.FirstAfter(lastVisited);
        }
        if (i >= _updates.Size()) break;
        Component* c = _updates[i++];
        if (c->_order >= createdBefore) break;
        lastVisited = c->_order;
        if (c->_destroyRequested || !c->IsActiveAndEnabled()) continue;
        if (!c->_started) {
            c->_started = true;
            c->Start();
            RefreshActiveLists(*c);
            if (c->_destroyRequested || !c->IsActiveAndEnabled()) continue;
        }
        if (c->_hasUpdate) c->Update();
    }

    ResumeRoutines();
    // Animators in creation order; one switched on or made by an end callback
    // ahead of the walk is advanced this frame too.
    lastVisited = 0;
    seen = _activeAnimators.Version();
    for (std::size_t i = 0;;) {
        if (_activeAnimators.Version() != seen) {
            seen = _activeAnimators.Version();
            i = _activeAnimators.FirstAfter(lastVisited);
        }
        if (i >= _activeAnimators.Size()) break;
        auto* a = static_cast<Animator*>(_activeAnimators[i++]);
        lastVisited = a->_order;
        if (!a->IsBeingDestroyed() && a->IsActiveAndEnabled()) a->Advance(_clock.deltaTime, _clock.unscaledDeltaTime);
    }
    FreeDestroyed();
}

void Game::DispatchInput() {
    _input._touches.swap(_input._queuedTouches);
    _input._queuedTouches.clear();
    _input._back = _input._queuedBack;
    _input._queuedBack = false;
    std::vector<bool> pauses;
    pauses.swap(_input._queuedPause);
    for (bool paused : pauses) {
        auto comps = _components;
        for (auto* c : comps)
            if (!c->_destroyRequested && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
    }
    for (auto& t : _input._touches) t.overUI = DispatchTouchToUI(*this, t.position);
}

int Input::FieldTouchCount() const {
    int n = 0;
    for (auto& t : _touches)
        if (!t.overUI) ++n;
    return n;
}

void Game::UpdateTriggers() {
    auto& now = _contactsScratch;
    auto& entered = _enteredScratch;
    auto& live = _activeTriggersScratch;
    now.clear();
    entered.clear();
    live.clear();
    // Each area's world shape once per frame, not once per pair.
    for (std::size_t i = 0; i < _activeTriggers.Size(); ++i) {
        auto* t = static_cast<TriggerArea*>(_activeTriggers[i]);
        if (!t->IsBeingDestroyed()) live.emplace_back(t, t->ComputeWorldShape());
    }
    for (std::size_t i = 0; i < live.size(); ++i) {
        TriggerArea* a = live[i].first;
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            TriggerArea* b = live[j].first;
            if (&a->gameObject() == &b->gameObject() || !TriggerArea::ShapesOverlap(live[i].second, live[j].second))
                continue;
            std::pair<std::uint64_t, std::uint64_t> key{std::min(a->Id(), b->Id()), std::max(a->Id(), b->Id())};
            now.push_back(key);
            if (!std::binary_search(_contacts.begin(), _contacts.end(), key)) entered.emplace_back(a, b);
        }
    }
    std::sort(now.begin(), now.end());
    _contacts.swap(now);
    auto active = [](TriggerArea* t) { return !t->IsBeingDestroyed() && t->IsActiveAndEnabled(); };
    for (auto [a, b] : entered) {
        if (!active(a) || !active(b)) continue;
        a->NotifyEnter(*b);
        if (!active(a) || !active(b)) continue;
        b->NotifyEnter(*a);
    }
}

}  // namespace ew
