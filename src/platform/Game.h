#pragma once
// One run of the game: objects, scenes, clocks, routines, random, input and the
// services. Tests build a fresh Game each; the current Game is what
// T::Instance() accessors resolve through.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/ActiveList.h"
#include "platform/Audio.h"
#include "platform/Browser.h"
#include "platform/GameServices.h"
#include "platform/LocalGameServices.h"
#include "platform/HttpClient.h"
#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/RewardedAds.h"
#include "platform/Routine.h"
#include "platform/TriggerArea.h"

namespace ew {

class Camera;
class TriggerArea;
class Animator;

// Scaled game time, real time and the frame counter.
struct Clock {
    double time = 0;          // scaled game clock, seconds
    double realTime = 0;      // unscaled, seconds since start
    float timeScale = 1;
    float deltaTime = 0;      // scaled length of this frame
    float unscaledDeltaTime = 0;
    std::int64_t frameCount = 0;
};

struct AsyncOperation {
    bool isDone = false;
    std::string sceneName;
};

// An authored template: builds the components and children of a new object.
struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
};

class Game {
public:
    static constexpr float kFixedStep = 1.0f / 40.0f;

    explicit Game(std::uint64_t seed = 1);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The Game that Instance() accessors resolve through. The newest live Game
    // is current unless another is made current explicitly.
    static Game& Current();
    static Game* CurrentOrNull();
    void MakeCurrent();

    // ---- services -----------------------------------------------------------
    Random& random() { return _random; }
    Input& input() { return _input; }
    const Clock& clock() const { return _clock; }
    void SetTimeScale(float s) { _clock.timeScale = s < 0 ? 0 : s; }
    PrefStore& prefs() { return *_prefs; }
    void SetPrefStore(std::unique_ptr<PrefStore> p) { _prefs = std::move(p); }
    AudioOut& audio() { return *_audio; }
    void SetAudio(std::unique_ptr<AudioOut> a) { _audio = std::move(a); }
    Browser& browser() { return *_browser; }
    void SetBrowser(std::unique_ptr<Browser> b) { _browser = std::move(b); }
    // Simulated networks that always have a video, watched to the end, until a host installs its own.
    RewardedAds& rewardedAds(AdNetwork n) { return *_rewardedAds[static_cast<int>(n)]; }
    void SetRewardedAds(AdNetwork n, std::unique_ptr<RewardedAds> ads);
    // Offline by default: requests fail at once and sign-in is refused.
    HttpClient& http() { return *_http; }
    void SetHttp(std::unique_ptr<HttpClient> h) { _http = std::move(h); }
    GameServices& gameServices() { return *_gameServices; }
    const GameServices& gameServices() const { return *_gameServices; }
    void SetGameServices(std::unique_ptr<GameServices> s) { _gameServices = std::move(s); }
    // The boards and achievements of this machine, for a player who is not
    // signed in to the game services above.
    LocalGameServices& localGameServices() { return _localGameServices; }

    // One object of a plain type per Game (locators, tables, managers that are
    // not scene components), created on first use.
    template <typename T>
    T& Singleton() {
        auto it = _singletons.find(std::type_index(typeid(T)));
        if (it != _singletons.end()) return *static_cast<T*>(it->second.get());
        auto owned = std::shared_ptr<T>(new T());
        T& ref = *owned;
        _singletons.emplace(std::type_index(typeid(T)), owned);
        _singletonOrder.push_back(std::move(owned));
        return ref;
    }
    template <typename T>
    T* FindSingleton() const {
        auto it = _singletons.find(std::type_index(typeid(T)));
        return it == _singletons.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Single-instance lookup of a scene component: an active one first, else the
    // first of that type at all (inactive included). The answer is cached until
    // that object is destroyed.
    template <typename T>
    T* Instance() {
        Ref<Component>& slot = InstanceSlot(TypeKeyOf<T>());
        if (Component* cached = slot.Get()) return static_cast<T*>(cached);
        T* found = FindObjectOfType<T>(false);
        if (!found) found = FindObjectOfType<T>(true);
        slot = Ref<Component>(found);
        return found;
    }
    // The first component of type T (or derived from it) in creation order,
    // skipping those being destroyed and, unless asked for, inactive ones.
    template <typename T>
    T* FindObjectOfType(bool includeInactive) const {
        return FindObjectOfType<T>(includeInactive, [](T*) { return true; });
    }
    // The first such component that `pred` accepts.
    template <typename T, typename Pred>
    T* FindObjectOfType(bool includeInactive, Pred&& pred) const {
        const auto& members = Registered<T>();
        const std::size_t n = members.size();
        for (std::size_t i = 0; i < n && i < members.size(); ++i) {
            Component* c = members[i];
            if (c->IsBeingDestroyed() || (!includeInactive && !c->IsActiveAndEnabled())) continue;
            if (T* p = As<T>(c); p && pred(p)) return p;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive) const {
        std::vector<T*> out;
        ForEachObjectOfType<T>(includeInactive, [&](T* p) { out.push_back(p); });
        return out;
    }
    // FindObjectsOfType without the list; components that `f` adds are not visited.
    template <typename T, typename F>
    void ForEachObjectOfType(bool includeInactive, F&& f) const {
        FindObjectOfType<T>(includeInactive, [&](T* p) {
            f(p);
            return false;
        });
    }

    // ---- objects ------------------------------------------------------------
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(GameObject& obj);
    void Destroy(Component& c);
    void DontDestroyOnLoad(GameObject& obj);
    // The object pool's half of Destroy: until the end of the frame the object
    // (with what hangs below it) is dying exactly as a destroyed one is, then,
    // instead of being freed, it is parked under `kind` for Reuse. Its
    // components have had their OnDisable but no OnDestroy, and every handle
    // to it reads empty. Below it, what was destroyed on its own is freed and
    // what was recycled on its own is parked apart. A scene load frees what is
    // parked, and Destroy of a dying or parked object frees it after all.
    void Recycle(GameObject& obj, const void* kind);
    // The longest-parked object of `kind`, brought back under `parent` as if
    // Instantiate had just built it: at the end of the creation order (so of
    // the frame's updates, animators and trigger contacts), last among its
    // parent's children, active, its components told OnReuse and then
    // OnEnable. nullptr when none of that kind is parked.
    GameObject* Reuse(const void* kind, GameObject* parent = nullptr);
    std::size_t ParkedCount() const { return _parkedObjects.size(); }
    GameObject* FindObject(std::string_view name) const;
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    std::size_t ObjectCount() const { return _objects.size(); }
    // Objects created since the Game began, for telling frames that build from those that only run.
    std::uint64_t ObjectsCreated() const { return _objectsCreated; }

    // ---- scenes -------------------------------------------------------------
    using SceneBuilder = std::function<void(Game&)>;
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    // Immediate load, for booting.
    void LoadScene(const std::string& name);
    // Completes at the start of a later frame; the old scene's objects (but the
    // persistent ones) are destroyed and the new scene is built then.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& ActiveSceneName() const { return _activeScene; }
    int ActiveSceneBuildIndex() const { return _activeBuildIndex; }

    // ---- frames -------------------------------------------------------------
    // Runs one frame: scene load completion, input, trigger contacts, updates,
    // routines, animation events, deferred destroys.
    void Step(float realDeltaSeconds = kFixedStep);

    // ---- routines -----------------------------------------------------------
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopRoutinesOf(const Component* owner);
    std::size_t RunningRoutineCount() const { return _tasks.size(); }

    // ---- main camera, triggers, animators -----------------------------------
    Camera* MainCamera();
    // Registered ones are tested and advanced each frame while they are active.
    void RegisterTrigger(TriggerArea* t);
    void UnregisterTrigger(TriggerArea* t);
    void RegisterAnimator(Animator* a);
    void UnregisterAnimator(Animator* a);

    // ---- app ----------------------------------------------------------------
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // Set by the game for the host to apply (frame cap, keep screen awake).
    int targetFrameRate = 40;
    bool neverSleep = false;
    // Phones turn the picture over; a desktop window has no orientation to apply.
    enum class ScreenOrientation { LandscapeLeft, LandscapeRight };
    ScreenOrientation screenOrientation = ScreenOrientation::LandscapeLeft;

private:
    friend class GameObject;
    friend class Component;
    template <typename T>
    const std::vector<Component*>& Registered() const {
        return _registry.Of(TypeKeyOf<T>(), &ComponentIsA<T>);
    }
    template <typename T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    Ref<Component>& InstanceSlot(TypeKey key) {
        if (_instanceSlots.size() <= key) _instanceSlots.resize(key + 1);
        return _instanceSlots[key];
    }
    void RegisterComponent(Component& c, TypeKey exact, ComponentRegistry::Matcher isExact);
    // Puts the component in the frame's active lists or takes it out, as its
    // kind, its enabled flag, its object's place and its Start say.
    void RefreshActiveLists(Component& c);
    void CompleteSceneLoad();
    void DispatchInput();
    void UpdateTriggers();
    void ResumeRoutines();
    void ResumeTask(const std::shared_ptr<RoutineTask>& task);
    void StopRoutinesBoundTo(const GameObject& entity);
    void StopRoutinesBoundToDying();
    void StopRoutinesBoundWhere(const std::function<bool(const RoutineBinding&)>& gone);
    void FreeDestroyed();
    void DestroyNow(GameObject& obj);
    void MarkDestroy(GameObject& obj);
    void MarkRecycle(GameObject& obj);
    // A parking object (and what goes with it) that is to be freed after all.
    void CancelParking(GameObject& obj);
    void Park(GameObject& obj);
    void Revive(GameObject& obj);
    void PruneLists();

    Clock _clock;
    Random _random;
    Input _input;
    std::unique_ptr<PrefStore> _prefs;
    std::unique_ptr<AudioOut> _audio;
    std::unique_ptr<Browser> _browser;
    std::unique_ptr<RewardedAds> _rewardedAds[2];
    // Declared before the services that send through it, so it outlives them.
    std::unique_ptr<HttpClient> _http;
    std::unique_ptr<GameServices> _gameServices;
    LocalGameServices _localGameServices{[this]() -> PrefStore& { return *_prefs; }};

    std::unordered_map<std::type_index, std::shared_ptr<void>> _singletons;
    std::vector<std::shared_ptr<void>> _singletonOrder;  // freed in reverse creation order
    std::vector<Ref<Component>> _instanceSlots;  // by type key
    mutable ComponentRegistry _registry;  // lookups fill it lazily
    ActiveList _updates{1}, _activeAnimators{2}, _activeTriggers{4};

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _components;  // creation order
    std::uint64_t _nextOrder = 1;
    std::uint64_t _objectsCreated = 0;
    bool _destroysPending = false;

    struct SceneDef {
        int buildIndex;
        SceneBuilder builder;
    };
    std::map<std::string, SceneDef> _scenes;
    std::string _activeScene;
    int _activeBuildIndex = -1;
    std::shared_ptr<AsyncOperation> _pendingLoad;
    std::int64_t _pendingLoadFrame = 0;

    static constexpr std::size_t kRoutinesReserved = 512;
    static constexpr std::size_t kParkedReserved = 512;
    std::vector<std::shared_ptr<RoutineTask>> _tasks;
    // Overlapping trigger pairs, and per-frame scratch lists kept to reuse
    // their storage: a frame that starts nothing new allocates nothing.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> _contacts, _contactsScratch;
    std::vector<std::pair<TriggerArea*, TriggerArea*>> _enteredScratch;
    std::vector<std::shared_ptr<RoutineTask>> _tasksScratch;
    std::vector<std::pair<TriggerArea*, TriggerArea::WorldShape>> _activeTriggersScratch;
    struct ParkedObject {
        const void* kind;
        GameObject* object;
    };
    std::vector<ParkedObject> _parkedObjects;  // in the order they were parked
    std::vector<std::unique_ptr<GameObject>> _reuseScratch;
    std::vector<Component*> _reuseComponents;
    Ref<Camera> _mainCamera;
    bool _quitRequested = false;
    Game* _previousCurrent = nullptr;
};

// T::Instance() for scene components, through the current Game.
template <typename T>
T* InstanceOf() {
    return Game::Current().Instance<T>();
}

}  // namespace ew
