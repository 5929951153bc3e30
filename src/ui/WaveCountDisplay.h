#pragma once
#include <string>

#include "platform/Game.h"
#include "platform/UI.h"
#include "waves/WaveHudText.h"

namespace ew {

// The stage text at the top of the battle screen.
class WaveCountDisplay : public WaveHudText {
public:
    explicit WaveCountDisplay(UIText* myText = nullptr) : _myText(myText) {}
    static WaveCountDisplay* Instance();

    // Normal waves run 1..500 and then on as "500-n"; hard waves are stored
    // after the 500 normal ones and read from 1 up to 5000, then "5000-n".
    static std::string StageText(int waveCount, bool hardMode);
    static void AppendStageText(std::string& out, int waveCount, bool hardMode);
    void SyncUI() override;
    UIText* MyText() const { return _myText; }

protected:
    UIText* HudText() const override { return _myText; }

private:
    UIText* _myText;
    std::string _scratch;
};

}  // namespace ew
