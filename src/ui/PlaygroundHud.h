#pragma once
#include "platform/Game.h"

namespace ew {

class BossCall;
class CoinDisplay;
class Controller_FloatMenu;
class GoldPig;
class JewelDisplay;
class UIText;
class WaveCountDisplay;

// The battle screen's HUD laid out as a scene editor would: the wave texts,
// the wallet's counters, the boss-call button and its switch, the big warning,
// the floating menus and the bottom bar that opens them, the version and
// developer buttons; the gold pig, whose touch area is the HUD's.
// What the top floor wires into its locator comes back.
struct PlaygroundHud {
    CoinDisplay* coinDisplay = nullptr;
    JewelDisplay* jewelDisplay = nullptr;
    WaveCountDisplay* waveCount = nullptr;
    BossCall* bossCall = nullptr;
    UIText* quitText = nullptr;
    UIText* berserkerText = nullptr;
    Controller_FloatMenu* floatMenuController = nullptr;
    GoldPig* goldPig = nullptr;

    static PlaygroundHud Build(Game& game);
};

}  // namespace ew
