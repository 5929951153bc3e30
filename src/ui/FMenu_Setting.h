#pragma once
#include <string>
#include <vector>

#include "data/Enums.h"
#include "data/ExternalLinks.h"
#include "ui/A_FloatMenu.h"

namespace ew {

class Btn_Galaxy;
class UIImage;
class UIText;

// The settings: music and sound switches, the studio's pages, coupons, the
// credits, the phone-only settings and quitting.
class FMenu_Setting : public A_FloatMenu {
public:
    static Prefab MakePrefab();
    static FMenu_Setting* Instance();
    // Phones, and the editor on Windows where the phone build is made.
    static bool ShowsPhoneOnlyObjects(RunningEnv env);

    struct Refs {
        Btn_Galaxy* btnBGM = nullptr;
        Btn_Galaxy* btnSound = nullptr;
        std::vector<GameObject*> btnsOnlyAndroid;
        UIText* account = nullptr;
    };
    FMenu_Setting() { theBtmMenuType = FloatMenuType::Setting; }
    explicit FMenu_Setting(Refs refs)
        : _btn_BGM(refs.btnBGM),
          _btn_Sound(refs.btnSound),
          _btnsOnlyAndroid(std::move(refs.btnsOnlyAndroid)),
          _txt_account(refs.account) {
        theBtmMenuType = FloatMenuType::Setting;
    }
    void RefreshAllMenus() override {}

    void OnPressed_BtnBGM();
    void OnPressed_BtnSound();
    void OnPressed_BtnHomepageVisit();
    void OnClick_PrivacyPolicy();
    void OnClick_Terms();
    void OnPressed_BtnReview();
    void OnPressed_BtnCoupon();
    void OnPressed_ScreenRotate();
    void OnClick_DeviceChange();
    void OnPressed_BtnQuit();

    Btn_Galaxy* Btn_BGM() const { return _btn_BGM; }
    Btn_Galaxy* Btn_Sound() const { return _btn_Sound; }
    const std::vector<GameObject*>& BtnsOnlyAndroid() const { return _btnsOnlyAndroid; }
    const ExternalLinks& Links() const { return _links; }

    void Awake() override;
    void OnEnable() override;
    // The line under the buttons: the account's name and sign-in code, or offline.
    static std::string AccountLine(Game& game);

private:
    void OpenPage(const std::string& address, const char* what);
    static UIImage* IconOf(Btn_Galaxy* btn);

    Btn_Galaxy* _btn_BGM = nullptr;
    Btn_Galaxy* _btn_Sound = nullptr;
    std::vector<GameObject*> _btnsOnlyAndroid;
    UIText* _txt_account = nullptr;
    std::string _spr_defaultBGM = "icon_music", _spr_mutedBGM = "icon_musicMuted";
    std::string _spr_defaultSound = "icon_sound", _spr_mutedSound = "icon_soundMuted";
    ExternalLinks _links;
};

}  // namespace ew
