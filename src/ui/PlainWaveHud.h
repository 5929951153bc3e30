#pragma once
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// The stage and the kill count at the top of the battlefield, as plain text.
// The wave HUD proper (its visibility rules and colours) replaces it.
class PlainWaveHud : public Component {
public:
    PlainWaveHud(UIText* stage, UIText* kills) : _txt_stage(stage), _txt_kills(kills) {}
    void Update() override;

private:
    UIText* _txt_stage;
    UIText* _txt_kills;
    int _shownWave = -1, _shownKills = -1;
};

}  // namespace ew
