#pragma once
#include <string>

#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

class Animator;

// The big text in the middle of the battle ("패 배" after a lost boss). It
// pops up and goes away by itself.
class Staff_Warning : public Component {
public:
    static constexpr float kShownSeconds = 2.0f;

    explicit Staff_Warning(UIText* txtWarning) : txt_Warning(txtWarning) {}
    static Staff_Warning* Instance();
    // Answers the game's warning requests.
    void Awake() override;

    void PopWarningMsg(const std::string& strToShow);
    void PopWarningMsg(int intToShow);
    Animator& Anim();
    bool IsShown() const { return txt_Warning && txt_Warning->gameObject().ActiveSelf(); }

    UIText* txt_Warning;

private:
    Animator* _anim = nullptr;
};

}  // namespace ew
