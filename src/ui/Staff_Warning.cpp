/*
 * Shows a short battle message on request: the text is switched on, the "Pop" state runs for
 * kShownSeconds, and the end of that state switches it off again.
 */
#include "ui/Staff_Warning.h"

#include "core/GameRequests.h"

#include "platform/Animator.h"

namespace ew {

Staff_Warning* Staff_Warning::Instance() { return InstanceOf<Staff_Warning>(); }

void Staff_Warning::Awake() {
    GameRequests::Of(game()).warning.Answer(*this, [this](const std::string& text) { PopWarningMsg(text); });
    // Built with the HUD, not on the first warning in the middle of play.
    Anim();
}

Animator& Staff_Warning::Anim() {
    if (_anim) return *_anim;
    _anim = gameObject().GetComponent<Animator>();
    // An animator already on the object is used as it stands; states and the hiding callback are
    // added just to one created here.
    if (!_anim) {
        _anim = &gameObject().AddComponent<Animator>();
        _anim->AddState({"Idle", 0, true, "", {}});
        _anim->AddState({"Pop", kShownSeconds, false, "Idle", {}});
        _anim->AddTransition("Pop", "Pop");
        _anim->OnStateEnd("Pop", [this] {
            if (txt_Warning) txt_Warning->gameObject().SetActive(false);
        });
    }
    return *_anim;
}

void Staff_Warning::PopWarningMsg(const std::string& strToShow) {
    // Without a text element a warning is dropped silently.
    if (!txt_Warning) return;
    txt_Warning->SetText(strToShow);
    txt_Warning->gameObject().SetActive(true);
    Anim().SetTrigger("Pop");
}

void Staff_Warning::PopWarningMsg(int intToShow) { PopWarningMsg(std::to_string(intToShow)); }

}  // namespace ew
