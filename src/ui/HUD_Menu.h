#pragma once
#include <vector>

#include "platform/Game.h"

namespace ew {

class Btn_Galaxy;
class UIImage;
struct Item;

// The HUD's upgrade-menu button, first on the bottom bar. Its alert dot
// lights while any upgrade is affordable; while the auto-hunt item runs it
// buys every affordable upgrade itself, the moment it becomes affordable.
class HUD_Menu : public Component {
public:
    static Prefab MakePrefab(Vec2 size = {140, 90}, float fontSize = 32);
    static HUD_Menu* Instance();

    // The upgrade buttons it watches, in the order it presses them. Left
    // empty, it watches the coin skills' upgrade buttons of the scene.
    std::vector<Btn_Galaxy*> _arr_upgradableSubMenu;

    bool CheckAlertCondition() const;
    void UpgradeSkillAutomatically();

    UIImage* Img_Alert() const { return _img_alert; }
    Btn_Galaxy* MenuButton() const { return _btn_menu; }

    void Awake() override;
    void Update() override;

private:
    void CollectUpgradeButtons();
    Item* R_autoHunt();

    UIImage* _img_alert = nullptr;
    Btn_Galaxy* _btn_menu = nullptr;
    Item* _r_autoHunt = nullptr;
    bool _alertShown = false;
};

}  // namespace ew
