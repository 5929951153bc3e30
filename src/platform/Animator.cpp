/*
 * Resolves names to slot indices in one deque, where the same slot can serve as state, trigger and
 * flag. SetTrigger only queues an index; the per-frame Advance then takes at most one transition,
 * moves the clock, fires the events it passed and ends a finished state. Switches go through
 * Enter, which keeps _current, _currentSlot and _time in step; an AddState that finds no current
 * state sets the first two itself.
 */
#include "platform/Animator.h"

#include <algorithm>

#include "platform/Game.h"

namespace ew {

Animator::Animator() { _currentSlot = &_slots.emplace_back(); }  // the empty name: no state yet, any state as a source

void Animator::Awake() { game().RegisterAnimator(this); }
void Animator::OnDestroy() { game().UnregisterAnimator(this); }

int Animator::Find(std::string_view name) const {
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::Intern(std::string_view name) {
    if (int found = Find(name); found >= 0) return found;
    _slots.emplace_back().name = std::string(name);
    return static_cast<int>(_slots.size() - 1);
}

void Animator::AddState(State s) {
    const int id = Intern(s.name);
    // The next state may be named before it is added: its slot exists from here with isState false
    // until its own AddState fills it.
    const int next = s.next.empty() ? -1 : Intern(s.next);
    Slot& slot = _slots[id];
    slot.isState = true;
    slot.duration = s.duration;
    slot.loop = s.loop;
    slot.next = next;
    slot.events = std::move(s.events);
    if (_first == kEmptyName) _first = id;
    if (_current == kEmptyName) {
        _default = id;
        _current = id;
        _currentSlot = &slot;
    }
}

void Animator::OnReuse() {
    _pendingTriggers.clear();
    for (Slot& slot : _slots) slot.flag = false;
    // SetDefaultState may have moved the default, so it goes back to the first state added.
    _default = _first;
    Enter(_first);
}

void Animator::AddTransition(std::string_view trigger, std::string_view toState, std::string_view fromState) {
    // An empty fromState resolves to slot 0, which Advance takes as any source.
    const int from = Intern(fromState), to = Intern(toState);
    _slots[Intern(trigger)].transitions.emplace_back(from, to);
}

void Animator::SetDefaultState(std::string_view name) {
    _default = Intern(name);
    Enter(_default);
}

// Setting a trigger again while it is pending keeps its place in the queue, and it fires once.
void Animator::SetTrigger(std::string_view name) {
    const int id = Intern(name);
    if (std::find(_pendingTriggers.begin(), _pendingTriggers.end(), id) == _pendingTriggers.end())
        _pendingTriggers.push_back(id);
}
void Animator::ResetTrigger(std::string_view name) {
    if (int id = Find(name); id >= 0)
        _pendingTriggers.erase(std::remove(_pendingTriggers.begin(), _pendingTriggers.end(), id), _pendingTriggers.end());
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const int id = Find(name);
    return id >= 0 && std::find(_pendingTriggers.begin(), _pendingTriggers.end(), id) != _pendingTriggers.end();
}
bool Animator::GetBool(std::string_view name) const {
    const int id = Find(name);
    return id >= 0 && _slots[id].flag;
}
void Animator::Play(std::string_view state) { Enter(Intern(state)); }

float Animator::CurrentStateDuration() const {
    const Slot& s = *_currentSlot;
    return s.isState ? s.duration : 0.0f;
}

void Animator::OnStateEnd(std::string_view state, std::function<void()> cb) {
    _slots[Intern(state)].onEnd.push_back(std::make_unique<std::function<void()>>(std::move(cb)));
}

void Animator::Enter(int state) {
    _current = state;
    _currentSlot = &_slots[state];
    _time = 0;
}

void Animator::Advance(float scaledDt, float unscaledDt) {
    // One transition per frame, taking the oldest trigger that has one; a set
    // trigger waits until a transition that can take it exists.
    for (auto t = _pendingTriggers.begin(); t != _pendingTriggers.end(); ++t) {
        const auto& transitions = _slots[*t].transitions;
        auto it = std::find_if(transitions.begin(), transitions.end(),
                               [&](const std::pair<int, int>& tr) { return tr.first == kEmptyName || tr.first == _current; });
        if (it == transitions.end()) continue;
        const int target = it->second;
        _pendingTriggers.erase(t);
        Enter(target);
        // The erase invalidates t, so the loop has to stop here.
        break;
    }
    const Slot& st = *_currentSlot;
    if (!st.isState) return;
    float before = _time;
    _time += (useUnscaledTime ? unscaledDt : scaledDt) * speed;
    const int current = _current;
    for (auto& [at, name] : st.events) {
        // Open below and closed above, so an event on a frame boundary fires once: one at 0.5
        // fires in the step from 0.4 to 0.5, not in the step from 0.5 to 0.6.
        if (at > before && at <= _time) {
            if (onEvent) onEvent(name);
            for (auto& c : gameObject().Components())
                if (!c->IsBeingDestroyed() && c->IsActiveAndEnabled()) c->OnAnimationEvent(name);
            if (_current != current) return;  // an event handler switched state
        }
    }
    if (st.duration > 0 && _time >= st.duration) {
        // The overshoot carries over: with duration 0.5, a time of 1.2 wraps to 0.2. A looping
        // state never reaches the end callbacks.
        if (st.loop) {
            while (_time >= st.duration) _time -= st.duration;
            return;
        }
        // Entered before the callbacks run, so they see the new state and a Play from one of them
        // is not overwritten; st still refers to the finished slot.
        Enter(st.next < 0 ? _default : st.next);
        // Those registered by a callback wait for the next end, as they would in a copy of the list.
        const std::size_t n = st.onEnd.size();
        for (std::size_t i = 0; i < n; ++i) (*st.onEnd[i])();
    }
}

}  // namespace ew
