#include "platform/Animator.h"

#include "platform/Game.h"

#include <algorithm>

namespace ew {

void Animator::Awake() { game().RegisterAnimator(this); }
void Animator::OnDestroy() { game().UnregisterAnimator(this); }

void Animator::AddState(State s) {
    std::string n = s.name;
    _states[n] = std::move(s);
    if (_current.empty()) {
        _default = n;
        _current = n;
    }
}

void Animator::AddTransition(std::string trigger, std::string toState, std::string fromState) {
    _transitions.emplace(std::move(trigger), std::make_pair(std::move(fromState), std::move(toState)));
}

void Animator::SetDefaultState(const std::string& name) {
    _default = name;
    Enter(name);
}

void Animator::SetTrigger(const std::string& name) {
    if (!IsTriggerSet(name)) _pendingTriggers.push_back(name);
}
void Animator::ResetTrigger(const std::string& name) { std::erase(_pendingTriggers, name); }
bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(_pendingTriggers.begin(), _pendingTriggers.end(), name) != _pendingTriggers.end();
}
bool Animator::GetBool(const std::string& name) const {
    auto it = _flags.find(name);
    return it != _flags.end() && it->second;
}
void Animator::Play(const std::string& state) { Enter(state); }

float Animator::CurrentStateDuration() const {
    auto it = _states.find(_current);
    return it != _states.end() ? it->second.duration : 0.0f;
}

void Animator::OnStateEnd(const std::string& state, std::function<void()> cb) {
    _endCallbacks.emplace(state, std::move(cb));
}

void Animator::Enter(const std::string& state) {
    _current = state;
    _time = 0;
}

void Animator::Advance(float scaledDt, float unscaledDt) {
    // One transition per frame, taking the oldest trigger that has one; a set
    // trigger waits until a transition that can take it exists.
    for (auto t = _pendingTriggers.begin(); t != _pendingTriggers.end(); ++t) {
        auto [lo, hi] = _transitions.equal_range(*t);
        bool taken = false;
        for (auto it = lo; it != hi && !taken; ++it) {
            const auto& [from, to] = it->second;
            if (from.empty() || from == _current) {
                std::string target = to;
                _pendingTriggers.erase(t);
                Enter(target);
                taken = true;
            }
        }
        if (taken) break;
    }
    auto sit = _states.find(_current);
    if (sit == _states.end()) return;
    const State& st = sit->second;
    float before = _time;
    _time += useUnscaledTime ? unscaledDt : scaledDt;
    std::string current = _current;
    for (auto& [at, name] : st.events) {
        if (at > before && at <= _time) {
            if (onEvent) onEvent(name);
            for (auto& c : gameObject().Components())
                if (!c->IsBeingDestroyed() && c->IsActiveAndEnabled()) c->OnAnimationEvent(name);
            if (_current != current) return;  // an event handler switched state
        }
    }
    if (st.duration > 0 && _time >= st.duration) {
        if (st.loop) {
            while (_time >= st.duration) _time -= st.duration;
            return;
        }
        std::string ended = _current;
        Enter(st.next.empty() ? _default : st.next);
        auto [lo, hi] = _endCallbacks.equal_range(ended);
        std::vector<std::function<void()>> cbs;
        for (auto it = lo; it != hi; ++it) cbs.push_back(it->second);
        for (auto& cb : cbs) cb();
    }
}

}  // namespace ew
