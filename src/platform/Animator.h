#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/SmallVector.h"

namespace ew {

// Named states with durations (from a unit's template), switched by triggers
// and read through flags. A state that is not looping reports its end and moves
// on to its `next` state; named events fire when a state's clock passes them.
class Animator : public Component {
public:
    struct State {
        std::string name;
        float duration = 0;  // 0 = no end
        bool loop = false;
        std::string next;    // where a finished, non-looping state goes
        std::vector<std::pair<float, std::string>> events;  // time into the state, event name
    };

    Animator();

    void AddState(State s);
    // A trigger moves to `toState` from any state (or only from `fromState`).
    void AddTransition(std::string_view trigger, std::string_view toState, std::string_view fromState = {});
    void SetDefaultState(std::string_view name);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool v) { _slots[Intern(name)].flag = v; }
    bool GetBool(std::string_view name) const;
    void Play(std::string_view state);

    const std::string& CurrentState() const { return _currentSlot->name; }
    float StateTime() const { return _time; }
    // The current state's length (0: it has no end, or it is a state never added).
    float CurrentStateDuration() const;
    bool useUnscaledTime = false;
    // Multiplies the clock it runs on; 0 holds the current state where it is.
    float speed = 1;

    // Called once each time a state ends (non-looping states only).
    void OnStateEnd(std::string_view state, std::function<void()> cb);
    std::function<void(const std::string& eventName)> onEvent;

    void Awake() override;
    void OnDestroy() override;
    // Back to its first state, as built: no trigger pending, every flag down.
    // Its states, transitions and end callbacks are part of it and stay.
    void OnReuse() override;
    void Advance(float scaledDt, float unscaledDt);

private:
    // Everything a name stands for in this animator: a state, a trigger, a flag.
    // Names are resolved to their slot once, when they are first used.
    struct Slot {
        std::string name;
        bool isState = false;  // added by AddState
        float duration = 0;
        bool loop = false;
        int next = -1;  // -1: back to the default state
        std::vector<std::pair<float, std::string>> events;
        // Held apart so that a callback registering another one does not move the running one.
        std::vector<std::unique_ptr<std::function<void()>>> onEnd;
        std::vector<std::pair<int, int>> transitions;  // as a trigger: (from, to); from 0 = any
        bool flag = false;
    };
    static constexpr int kEmptyName = 0;

    int Intern(std::string_view name);
    int Find(std::string_view name) const;
    void Enter(int state);

    // A deque keeps every slot in place while names are added during a callback.
    std::deque<Slot> _slots;
    SmallVector<int, 4> _pendingTriggers;  // in the order they were set; in place, as triggers are set every few frames
    int _current = kEmptyName, _default = kEmptyName, _first = kEmptyName;
    const Slot* _currentSlot = nullptr;  // _slots[_current], read every frame
    float _time = 0;
};

}  // namespace ew
