#pragma once
#include "core/IObserver.h"
#include "platform/Game.h"

namespace ew {

class Btn_Galaxy;

// Keeps the adventure-menu button usable only on the field and only once the
// player has come far enough, and at level 25 points the player to it once.
class MenuInteractivitySwitch : public Component, public IObserver<>, public IObserver<int> {
public:
    static constexpr int MIN_GROWBODY_LVL_FOR_ADVENTURE = 8;
    static constexpr int GROWBODY_LVL_FOR_STORY_HINT = 25;

    explicit MenuInteractivitySwitch(Btn_Galaxy* btnForInteractivity) : _btn_forInteractivity(btnForInteractivity) {}

    void RefreshBtnInteractivity();
    void TriggerEpisode();

    void Awake() override;
    void OnNotify(ObservableState state) override;
    void OnNotify(int growBodyLevel, ObservableState state) override;

private:
    Btn_Galaxy* _btn_forInteractivity;
};

}  // namespace ew
