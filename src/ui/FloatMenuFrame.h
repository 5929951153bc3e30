#pragma once
// The floating menus' shared look: where they sit on the screen (between the
// HUD's bottom bar and the wallet's counters), their panel with its title,
// and the buttons that close them.
#include <functional>
#include <string>

#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

class Btn_Galaxy;

namespace floatmenu {

inline constexpr float kBottom = 84;  // just above the bottom bar
inline constexpr float kTop = 646;    // just below the wallet's counters
inline constexpr Color kPanel{250, 246, 236, 255};
inline constexpr Color kTitleBar{74, 64, 92, 255};
inline constexpr Color kInk{40, 36, 48, 255};
inline constexpr Color kButton{88, 120, 196, 255};
inline constexpr Color kAccent{214, 96, 48, 255};
inline constexpr Color kQuiet{120, 116, 132, 255};

// A menu's content box on the canvas: centred above the bottom bar.
struct Frame {
    GameObject* panel = nullptr;  // lay the content out in here
    UIText* title = nullptr;
};
// Makes `root` the menu's full-screen layer (touches outside the panel still
// reach the battlefield) and puts a titled panel of `size` in it, with a close
// button in its corner.
Frame Build(GameObject& root, std::string title, Vec2 size);
// The same titled panel under `parent` alone, for a board over the menus
// whose close button does `onClose` instead of closing the open menu.
Frame TitledPanel(GameObject& parent, std::string title, Vec2 size, float titleFontSize, std::function<void()> onClose);

// The wide menus' place (the item menu, the adventure menu, the catalogue, the
// pet store): `root` becomes a box of `size` over the battlefield, right of
// the bottom-left menu buttons and low enough to cover them, with a rounded
// panel of `color` filling it that takes the touches landing on it.
inline constexpr Vec2 kWideSize{1100, 585};
inline constexpr Color kWidePanel{70, 58, 50, 255};
UIImage& WidePanel(GameObject& root, Vec2 size = kWideSize, Color color = kWidePanel);

// Moves a menu button, its picture and its touch area together, by `offset`
// from its anchor.
void Offset(Btn_Galaxy& button, Vec2 offset);

// A button that closes whatever menu is open, as the HUD button would.
Btn_Galaxy& CloseButton(GameObject& parent, Vec2 anchor, Vec2 size = {200, 60}, std::string caption = "닫기");

// One of a menu's own buttons, firing on the press.
Btn_Galaxy& MenuButton(GameObject& parent, std::string name, std::string caption, Vec2 anchor, Vec2 size,
                       Color color = kButton, float fontSize = 26);

}  // namespace floatmenu
}  // namespace ew
