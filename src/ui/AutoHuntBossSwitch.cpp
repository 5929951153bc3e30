/*
 * Flips the boss retrial flag held by the game manager and paints the button from it, keeping no
 * copy, so every enable shows the current state.
 */
#include "ui/AutoHuntBossSwitch.h"

#include "core/Mng_Game.h"

namespace ew {

void AutoHuntBossSwitch::Awake() { RefreshUI(); }

void AutoHuntBossSwitch::OnEnable() { RefreshUI(); }

void AutoHuntBossSwitch::OnClick() {
    auto* mg = Mng_Game::Instance();
    if (!mg) return;
    mg->_isAutoHuntBossRetrialOn = !mg->_isAutoHuntBossRetrialOn;
    RefreshUI();
}

void AutoHuntBossSwitch::RefreshUI() {
    // Without a manager the button takes its off look.
    auto* mg = Mng_Game::Instance();
    const bool on = mg && mg->_isAutoHuntBossRetrialOn;
    if (_img_Btn) _img_Btn->color = on ? kOn : kOff;
    if (_txt_Btn) _txt_Btn->SetText(on ? "자동 보스도전 활성" : "자동 보스도전 비활성");
}

}  // namespace ew
