#pragma once
#include <functional>
#include <vector>

#include "data/Enums.h"
#include "platform/Object.h"
#include "story/TutorialLockable.h"

namespace ew {

class UIButton;

// The game's main button: it fires the moment the finger lands, not when it
// lifts, so rapid tapping players are never ignored. Sits on an object with a
// UIButton (one is added when missing); the UIButton's interactable flag is the
// one that counts.
class Btn_Galaxy : public Component, public TutorialLockable {
public:
    enum class PointerButton { Primary, Secondary, Middle };

    Btn_Galaxy() = default;
    explicit Btn_Galaxy(BtnName btnName) : theBtnName(btnName) {}

    // The handlers of the press, bound when the scene is built.
    std::vector<std::function<void()>> btnDownEvent;
    // The tutorial unlocks buttons by this name.
    BtnName theBtnName = BtnName::Unknown;

    void AddListener(std::function<void()> handler) { btnDownEvent.push_back(std::move(handler)); }
    // The engine's press: only the primary button (or a touch) counts.
    void OnPointerDown(PointerButton pointer);
    // A press from code, under the same condition as a finger's.
    void Touch();
    // Fires the handlers when the button is interactable, whether or not its
    // menu is on screen: the automatic upgrades press buttons of a closed menu.
    bool FireIfInteractable();

    // Whether a press counts now: what the button's owner asked for, unless the
    // tutorial still keeps the button locked.
    bool Interactable() const;
    void SetInteractable(bool interactable);
    bool UnlockedByTutorial() const { return _unlockedByTutorial; }

    BtnName TutBtnName() const override { return theBtnName; }
    void SetUnlockedByTutorial(bool unlocked) override;
    UIButton* Button() const { return _button; }

    void Awake() override;

private:
    void Fire();
    void ApplyInteractable();
    UIButton* _button = nullptr;
    bool _wanted = true;
    bool _unlockedByTutorial = true;
};

}  // namespace ew
