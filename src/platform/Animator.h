#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Object.h"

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

    void AddState(State s);
    // A trigger moves to `toState` from any state (or only from `fromState`).
    void AddTransition(std::string trigger, std::string toState, std::string fromState = {});
    void SetDefaultState(const std::string& name);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool v) { _flags[name] = v; }
    bool GetBool(const std::string& name) const;
    void Play(const std::string& state);

    const std::string& CurrentState() const { return _current; }
    float StateTime() const { return _time; }
    // The current state's length (0: it has no end, or it is a state never added).
    float CurrentStateDuration() const;
    bool useUnscaledTime = false;

    // Called once each time a state ends (non-looping states only).
    void OnStateEnd(const std::string& state, std::function<void()> cb);
    std::function<void(const std::string& eventName)> onEvent;

    void Awake() override;
    void OnDestroy() override;
    void Advance(float scaledDt, float unscaledDt);

private:
    void Enter(const std::string& state);
    std::map<std::string, State> _states;
    std::multimap<std::string, std::pair<std::string, std::string>> _transitions;  // trigger -> (from, to)
    std::vector<std::string> _pendingTriggers;  // in the order they were set
    std::map<std::string, bool> _flags;
    std::multimap<std::string, std::function<void()>> _endCallbacks;
    std::string _current, _default;
    float _time = 0;
};

}  // namespace ew
