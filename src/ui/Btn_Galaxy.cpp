#include "ui/Btn_Galaxy.h"

#include "platform/UI.h"

namespace ew {

void Btn_Galaxy::Awake() {
    _button = gameObject().GetComponent<UIButton>();
    if (!_button) _button = &gameObject().AddComponent<UIButton>();
    _wanted = _button->interactable;
    ApplyInteractable();
    // The UIButton's own press already checks that it is shown and interactable.
    _button->AddListener([this] {
        if (IsActiveAndEnabled()) Fire();
    });
}

void Btn_Galaxy::OnPointerDown(PointerButton pointer) {
    if (pointer != PointerButton::Primary || !_button) return;
    _button->Press();
}

void Btn_Galaxy::Touch() {
    if (IsActiveAndEnabled() && Interactable()) Fire();
}

bool Btn_Galaxy::FireIfInteractable() {
    if (!Interactable()) return false;
    Fire();
    return true;
}

bool Btn_Galaxy::Interactable() const { return _button && _button->interactable; }

void Btn_Galaxy::SetInteractable(bool interactable) {
    _wanted = interactable;
    ApplyInteractable();
}

void Btn_Galaxy::SetUnlockedByTutorial(bool unlocked) {
    _unlockedByTutorial = unlocked;
    ApplyInteractable();
}

void Btn_Galaxy::ApplyInteractable() {
    if (_button) _button->interactable = _wanted && _unlockedByTutorial;
}

void Btn_Galaxy::Fire() {
    // A handler may rebind the button; run the list as it was at the press,
    // from a copy whose storage is kept for the next press (a press from
    // inside a handler makes its own). The storage is the thread's (one game
    // runs on one thread), so the first press of a button is free as well.
    thread_local std::vector<std::function<void()>> t_fireCopy;
    std::vector<std::function<void()>> handlers = std::move(t_fireCopy);
    handlers.assign(btnDownEvent.begin(), btnDownEvent.end());
    for (auto& h : handlers)
        if (h) h();
    handlers.clear();
    if (handlers.capacity() > t_fireCopy.capacity()) t_fireCopy = std::move(handlers);
}

}  // namespace ew
