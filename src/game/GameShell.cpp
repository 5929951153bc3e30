#include "game/GameShell.h"

#include "persistence/Saver.h"
#include "persistence/Loader.h"
#include "arena/PvpInfoHandler.h"
#include "combat/Pet.h"
#include "combat/BerserkerHandler.h"
#include "combat/HeroHandler.h"
#include "combat/HitFX.h"
#include "economy/Mng_Drop.h"
#include "economy/Mng_Item.h"
#include "economy/Loot_Spawner.h"
#include "combat/Mng_MsgBox.h"
#include "economy/UserProperty.h"
#include "story/TextEmitter.h"
#include "waves/Controller_Healthbar.h"
#include "waves/Controller_KillCount.h"
#include "waves/FieldWave.h"
#include "combat/Mng_EnemyBreath.h"
#include "combat/Mng_PlayerBreath.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Player.h"
#include "combat/PlayerHealth.h"
#include "data/DBLocator.h"
#include "core/DisplayQuit.h"
#include "core/EscapeKeyHandler.h"
#include "core/Mng_Game.h"
#include "game/Mng_Scn_Playground.h"
#include "core/ScnLoader.h"
#include "core/ServicesInitializer.h"
#include "core/UILocator.h"
#include "game/Mng_Scn_Intro.h"
#include "online/MyAzFunction.h"
#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "ui/TextOnlyPopupSelector.h"
#include "ui/BossRewardPopup.h"
#include "ui/HUD_Menu.h"
#include "ui/UpgradePanel.h"
#include "ui/Btn_EachSkill.h"
#include "platform/Trace.h"
#include "ui/AutoHuntBossSwitch.h"
#include "ui/BossCall.h"
#include "ui/Btn_Galaxy.h"
#include "ui/CoinDisplay.h"
#include "ui/GoSwitchByCombatMode.h"
#include "ui/JewelDisplay.h"
#include "ui/LoadingBlocker.h"
#include "ui/MenuInteractivitySwitch.h"
#include "ui/Mng_UI.h"
#include "ui/Staff_Warning.h"
#include "ui/WaveCountDisplay.h"
#include "platform/Animator.h"
#include "ui/NotEnoughJewelPopup.h"
#include "ui/NoCallbackPopup.h"
#include "ui/RewardPopupSelector.h"
#include "ads/Mng_Ads.h"
#include "scenery/Controller_BG.h"
#include "ui/UIBuild.h"
#include "waves/Mng_Wave.h"

namespace ew {
namespace {

constexpr Color kSky{126, 192, 238, 255};
constexpr Color kGround{98, 160, 72, 255};

void AddCamera(Game& game) {
    auto& cam = game.CreateObject("Main Camera");
    cam.AddComponent<Camera>();
}

GameObject& AddCanvas(Game& game, const char* name, int sortOrder) {
    auto& canvas = game.CreateObject(name);
    canvas.AddComponent<UICanvas>().sortOrder = sortOrder;
    canvas.AddComponent<UIElement>().StretchToParent();
    return canvas;
}

void BuildIntro(Game& game) {
    AddCamera(game);
    game.CreateObject("EscapeKeyHandler").AddComponent<EscapeKeyHandler>();
    game.CreateObject("ServicesInitializer").AddComponent<ServicesInitializer>();

    auto& canvas = AddCanvas(game, "Canvas", 0);
    auto& bg = canvas.AddComponent<UIImage>();
    bg.StretchToParent();
    bg.color = {40, 28, 54, 255};
    auto& title = uibuild::Text(canvas, "Title", "엠버윙", 120, {0.5f, 0.62f}, {900, 160}, {255, 196, 92, 255});
    title.outline = true;
    uibuild::Text(canvas, "Subtitle", "드래곤의 불꽃으로 몬스터를 물리치세요", 32, {0.5f, 0.47f}, {1000, 60},
                  Color::White());
    auto& process = uibuild::Text(canvas, "TxtProcess", "", 34, {0.5f, 0.18f}, {1100, 60}, Color::White());
    auto& loading = uibuild::Text(canvas, "TxtLoading", "", 28, {0.5f, 0.1f}, {600, 40}, Color::White());

    // The whole screen is the start button.
    auto& screenBtnObj = uibuild::Child(canvas, "ScreenBtn");
    auto& screenBtn = screenBtnObj.AddComponent<UIButton>();
    screenBtn.StretchToParent();

    auto& loaderObj = game.CreateObject("ScnLoader");
    auto& loader = loaderObj.AddComponent<ScnLoader>();
    loader.txt_Loading = &loading;

    // The terms panel, over everything, shown on the first touch until agreed.
    auto& terms = uibuild::Image(canvas, "UserAgreements", {20, 14, 30, 255}, {0.5f, 0.5f}, {900, 520});
    terms.cornerRadius = 24;
    uibuild::Text(terms.gameObject(), "Title", "이용약관 동의", 44, {0.5f, 0.86f}, {800, 70}, {255, 196, 92, 255});
    auto& body = uibuild::Text(terms.gameObject(), "Body",
                               "게임 진행 상황은 이 기기에 저장됩니다.\n"
                               "공정한 플레이를 해치는 변조가 확인되면\n클라우드 저장이 제한될 수 있습니다.\n"
                               "동의하시면 아래 버튼을 눌러 주세요.",
                               28, {0.5f, 0.52f}, {820, 240}, Color::White());
    body.alignment = UIText::Align::MiddleCenter;
    auto agree = uibuild::Button(terms.gameObject(), "BtnAgree", "동의합니다", {0.5f, 0.15f}, {320, 84},
                                 {214, 96, 40, 255}, 34);

    // Developer shortcuts, shown only in developer builds.
    auto devNew = uibuild::Button(canvas, "DevNewGameBtn", "새 게임", {0.92f, 0.92f}, {180, 60}, {90, 90, 90, 255}, 26);
    auto devErase = uibuild::Button(canvas, "DevEraseDCFlag", "기기변경 해제", {0.92f, 0.82f}, {180, 60},
                                    {90, 90, 90, 255}, 22);

    auto& introObj = game.CreateObject("Mng_Scn_Intro");
    auto& intro = introObj.AddComponent<Mng_Scn_Intro>(Mng_Scn_Intro::Refs{
        &process, &screenBtn, &terms.gameObject(), agree.button, &devNew.button->gameObject(),
        &devErase.button->gameObject()});
    devNew.button->AddListener([&intro] { intro.OnPressed_BtnNewGame(); });
    devErase.button->AddListener([&intro] { intro.OnClick_EraseDCFlag(); });
}

void BuildPlayground(Game& game) {
    AddCamera(game);
    // Loot aims at the counters, which it finds through the camera.
    game.CreateObject("Loot_Spawner").AddComponent<Loot_Spawner>();

    // The battlefield: sky, ground and the dragon's place on the left.
    auto& sky = game.CreateObject("Sky");
    auto& skySpr = sky.AddComponent<SpriteRenderer>();
    skySpr.size = {18, 10};
    skySpr.color = kSky;
    skySpr.sortingLayer = -10;
    auto& ground = game.CreateObject("Ground");
    ground.transform().position = {0, -3.8f};
    auto& groundSpr = ground.AddComponent<SpriteRenderer>();
    groundSpr.size = {18, 2.4f};
    groundSpr.color = kGround;
    groundSpr.sortingLayer = -9;
    auto& managers = game.CreateObject("PlaygroundManagers");
    managers.AddComponent<Mng_Wave>();
    managers.AddComponent<FieldWave>();
    managers.AddComponent<Controller_Healthbar>();
    managers.AddComponent<BerserkerHandler>();
    managers.AddComponent<HeroHandler>();
    managers.AddComponent<TextEmitter>();
    managers.AddComponent<Controller_BG>();
    game.CreateObject("MsgBoxPool").AddComponent<Mng_MsgBox>();
    game.CreateObject("HitFXPool").AddComponent<HitFXPool>();
    game.CreateObject("DeathFXPool").AddComponent<DeathFXPool>();
    game.CreateObject("Mng_PlayerBreath").AddComponent<Mng_PlayerBreath>();
    game.CreateObject("Mng_EnemyBreath").AddComponent<Mng_EnemyBreath>();
    game.CreateObject("Pet").AddComponent<Pet>();
    auto& player = game.CreateObject("Player");
    player.AddComponent<Player>();
    player.AddComponent<PlayerHealth>();

    managers.AddComponent<Mng_Episode>();
    managers.AddComponent<Mng_Tutorial>();
    managers.AddComponent<EscapeKeyHandler>();

    auto& hud = AddCanvas(game, "HUD", 0);
    // The wave texts at the top centre, between the counters and the boss-call button.
    auto& stage = uibuild::Text(hud, "TxtStage", "", 40, {0.5f, 0.935f}, {640, 56});
    auto& waveCount = hud.AddComponent<WaveCountDisplay>(&stage);
    auto& kills = uibuild::Text(hud, "TxtKillCount", "", 32, {0.5f, 0.868f}, {400, 44});
    hud.AddComponent<Controller_KillCount>(&kills);
    // The wallet's counters, top left, where loot flies to.
    auto counter = [&](const char* name, const char* icon, Color iconColor, Vec2 at) -> std::pair<UIText*, GameObject*> {
        auto& box = uibuild::Image(hud, name, {255, 255, 255, 170}, {at.x / kCanvasWidth, at.y / kCanvasHeight}, {200, 52});
        box.cornerRadius = 26;
        auto& ic = uibuild::Image(box.gameObject(), "Icon", iconColor, {0.14f, 0.5f}, {40, 40});
        ic.sprite = icon;
        auto& txt = uibuild::Text(box.gameObject(), "Count", "0", 30, {0.6f, 0.5f}, {140, 48});
        txt.alignment = UIText::Align::MiddleLeft;
        return {&txt, &box.gameObject()};
    };
    auto [coinText, coinUI] = counter("CoinCounter", "icon_coin", {250, 204, 60, 255}, Loot_Spawner::kCoinCounterOnCanvas + Vec2{60, 0});
    auto& coinDisplay = hud.AddComponent<CoinDisplay>(coinText, coinUI);
    auto [jewelText, jewelUI] = counter("JewelCounter", "icon_jewel", {230, 40, 80, 255}, Loot_Spawner::kJewelCounterOnCanvas + Vec2{60, 0});
    auto& jewelDisplay = hud.AddComponent<JewelDisplay>(jewelText, jewelUI);

    // Top right: call a lost boss again or give a battle up, and the switch for automatic retries.
    auto& bossCallObj = uibuild::Child(hud, "BossCall");
    bossCallObj.AddComponent<UIElement>().StretchToParent();
    auto bossBtn = uibuild::Button(bossCallObj, "BtnBossCall", "", {1190 / kCanvasWidth, 655 / kCanvasHeight},
                                   {150, 92}, {58, 52, 70, 230}, 26);
    bossBtn.caption->sizeDelta = {150, 40};
    bossBtn.caption->anchoredPosition = {0, -22};
    auto& bossIcon = uibuild::Image(bossBtn.button->gameObject(), "Icon", Color::White(), {0.5f, 0.66f}, {44, 44});
    auto& bossCall = bossCallObj.AddComponent<BossCall>(&bossBtn.button->gameObject(), &bossIcon, "icon_bossCall",
                                                        "icon_leaveBattle");
    bossCall.SetCaption(bossBtn.caption, "보스 도전", "전투 포기");
    bossBtn.button->AddListener([&bossCall] { bossCall.OnPressed_BtnBossCall(); });

    auto autoBoss = uibuild::Button(hud, "BtnAutoHuntBoss", "", {1156 / kCanvasWidth, 578 / kCanvasHeight}, {220, 46},
                                    Color::White(), 22);
    autoBoss.caption->color = {40, 36, 48, 255};
    autoBoss.image->cornerRadius = 23;
    auto& autoBossSwitch = autoBoss.button->gameObject().AddComponent<AutoHuntBossSwitch>(autoBoss.image, autoBoss.caption);
    autoBoss.button->AddListener([&autoBossSwitch] { autoBossSwitch.OnClick(); });
    hud.AddComponent<GoSwitchByCombatMode>(true, std::vector<DungeonName>{DungeonName::Arena},
                                           std::vector<GameObject*>{&autoBoss.button->gameObject()});

    // The big warning in the middle of the battle.
    auto& warningObj = uibuild::Child(hud, "Staff_Warning");
    warningObj.AddComponent<UIElement>().StretchToParent();
    auto& warningText = uibuild::Text(warningObj, "TxtWarning", "", 110, {0.5f, 0.6f}, {900, 150}, {236, 48, 40, 255});
    warningText.outline = true;
    warningText.outlineColor = Color::White();
    warningText.gameObject().SetActive(false);
    warningObj.AddComponent<Staff_Warning>(&warningText);

    auto& version = uibuild::Text(hud, "TxtVersion", "", 18, {1 - 8 / kCanvasWidth, 6 / kCanvasHeight}, {220, 24},
                                  {40, 40, 40, 200});
    version.pivot = {1, 0};
    version.alignment = UIText::Align::LowerRight;
    auto& quitText = uibuild::Text(hud, "TxtDisplayQuit", "", 44, {0.5f, 0.5f}, {800, 80}, Color::White());
    quitText.outline = true;
    quitText.gameObject().SetActive(false);

    // The upgrade menu (hidden until the HUD's menu button opens it) and that button.
    game.Instantiate(UpgradePanel::MakePrefab(), &hud);
    auto& hudMenu = game.Instantiate(HUD_Menu::MakePrefab(), &hud);
    // The adventure menu's button, next to the upgrade button; the floating menus it opens come later.
    auto adventure = uibuild::Button(hud, "BtnAdventure", "모험", {250 / kCanvasWidth, 0.08f}, {140, 90},
                                     {64, 112, 190, 255}, 32);
    auto& adventureBtn = adventure.button->gameObject().AddComponent<Btn_Galaxy>(BtnName::Btn_ToDungeon);
    adventureBtn.AddListener([] { Trace::Msg("the adventure menu is not in the game yet"); });
    adventure.button->gameObject().AddComponent<MenuInteractivitySwitch>(&adventureBtn);
    hud.AddComponent<GoSwitchByCombatMode>(true, std::vector<DungeonName>{},
                                           std::vector<GameObject*>{&hudMenu, &adventure.button->gameObject()});

    // Developer builds: a money button where the developer menu will open, and the rows' level buttons.
    auto devMoney = uibuild::Button(hud, "DevSettingMenu", "개발: 돈", {1200 / kCanvasWidth, 0.08f}, {130, 56},
                                    {90, 90, 160, 255}, 22);
    Mng_UI::Refs uiRefs;
    uiRefs.txtVersion = &version;
    uiRefs.devSettingMenu = &devMoney.button->gameObject();
    if (auto* panel = UpgradePanel::Instance()) {
        auto devButton = [&](SkillName s, bool super) -> GameObject* {
            auto* row = panel->Row(s);
            Btn_Galaxy* b = row ? (super ? row->SuperUpgradeButton() : row->DowngradeButton()) : nullptr;
            return b ? &b->gameObject() : nullptr;
        };
        uiRefs.devSuperUpgrade_GR = devButton(SkillName::GrowBody, true);
        uiRefs.devSuperUpgrade_AS = devButton(SkillName::AttackSpd, true);
        uiRefs.devDowngrade_GR = devButton(SkillName::GrowBody, false);
    }
    auto& mngUI = game.CreateObject("Mng_UI").AddComponent<Mng_UI>(uiRefs);
    devMoney.button->AddListener([&mngUI] { mngUI.OnPressed_BtnMoney(); });

    auto& popups = AddCanvas(game, "PopupCanvas", 100);
    // Later siblings draw on top: text boards (the evolution and quit questions) over reward boards.
    game.Instantiate(BossRewardPopup::MakePrefab(), &popups);
    auto& rewardSelector = *game.Instantiate(RewardPopupSelector::MakePrefab(), &popups).GetComponent<RewardPopupSelector>();
    auto& noCallback = *game.Instantiate(NoCallbackPopup::MakePrefab(), &popups).GetComponent<NoCallbackPopup>();
    auto& notEnoughJewel =
        *game.Instantiate(NotEnoughJewelPopup::MakePrefab(), &popups).GetComponent<NotEnoughJewelPopup>();
    managers.AddComponent<Mng_Ads>();
    auto& selectorObj = uibuild::Child(popups, "TextOnlyPopupSelector");
    selectorObj.AddComponent<UIElement>().StretchToParent();
    auto& selector = selectorObj.AddComponent<TextOnlyPopupSelector>();

    // Over everything, popups included: nothing may be pressed while it is up.
    auto& blockerCanvas = AddCanvas(game, "BlockerCanvas", 200);
    auto& blockerBg = uibuild::Image(blockerCanvas, "LoadingBlocker", {0, 0, 0, 150}, {0.5f, 0.5f}, {0, 0});
    blockerBg.StretchToParent();
    blockerBg.raycastTarget = true;
    auto& blockerAnim = blockerBg.gameObject().AddComponent<Animator>();
    blockerAnim.AddState({"Off", 0, true, "", {}});
    uibuild::Text(blockerBg.gameObject(), "TxtLoading", "잠시만 기다려 주세요", 36, {0.5f, 0.5f}, {800, 60},
                  Color::White());
    blockerBg.gameObject().SetActive(false);
    auto& blocker = blockerCanvas.AddComponent<LoadingBlocker>(&blockerBg.gameObject(), &blockerAnim);

    auto& dqObj = game.CreateObject("DisplayQuit");
    auto& dq = dqObj.AddComponent<DisplayQuit>();
    dq._txt_displayQuit = &quitText;

    auto& locator = game.CreateObject("UILocator").AddComponent<UILocator>();
    locator._quitDisplay = &dq;
    locator._textOnlyPopupSelector = &selector;
    locator._rewardPopupSelector = &rewardSelector;
    locator._noCallbackPopup = &noCallback;
    locator._notEnoughJewelPopup = &notEnoughJewel;
    locator._coinDisplay = &coinDisplay;
    locator._jewelDisplay = &jewelDisplay;
    locator._waveCountDisplay = &waveCount;
    locator._bossCall = &bossCall;
    locator._loadingBlocker = &blocker;

    // Last, so every other component exists when its start sequence runs.
    game.CreateObject("Mng_Scn_Playground").AddComponent<Mng_Scn_Playground>();
}

}  // namespace

bool InstallEmberwing(Game& game, const BuildSwitches& switches, std::string* error) {
    game.RegisterScene(kSceneIntro, 0, BuildIntro);
    game.RegisterScene(kScenePlayground, 1, BuildPlayground);
    auto& persistent = game.CreateObject("GameManagers");
    // The tables first: every other component may read them when it is created.
    auto& db = persistent.AddComponent<DBLocator>();
    if (!db.Ready()) {
        if (error) *error = db.LoadError();
        return false;
    }
    persistent.AddComponent<Mng_Game>(switches).InstallSaverAndLoader(std::make_shared<Saver>(), std::make_shared<Loader>());
    persistent.AddComponent<Mng_PlayerSkill>();
    persistent.AddComponent<UserProperty>();
    persistent.AddComponent<Mng_Item>();
    persistent.AddComponent<Mng_Drop>();
    persistent.AddComponent<PvpInfoHandler>();
    persistent.AddComponent<MyAzFunction>();
    game.LoadScene(kSceneIntro);
    return true;
}

}  // namespace ew
