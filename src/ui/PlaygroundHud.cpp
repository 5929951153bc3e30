#include "ui/PlaygroundHud.h"

#include "economy/GoldPig.h"
#include "economy/Loot_Spawner.h"
#include "platform/UI.h"
#include "story/Mng_Tutorial.h"
#include "story/TextEmitter.h"
#include "ui/AutoHuntBossSwitch.h"
#include "ui/BerserkerGuageHud.h"
#include "ui/BossCall.h"
#include "ui/Btn_EachSkill.h"
#include "ui/Btn_Galaxy.h"
#include "ui/CoinDisplay.h"
#include "ui/FMenu_Upgrade.h"
#include "ui/GoSwitchByCombatMode.h"
#include "ui/HudMenuBar.h"
#include "ui/ItemHud.h"
#include "ui/JewelDisplay.h"
#include "ui/MenuInteractivitySwitch.h"
#include "ui/Mng_UI.h"
#include "ui/PlaygroundMenus.h"
#include "ui/QuickBtn.h"
#include "ui/Staff_Warning.h"
#include "platform/UIBuild.h"
#include "ui/WaveCountDisplay.h"
#include "waves/Controller_KillCount.h"

namespace ew {

PlaygroundHud PlaygroundHud::Build(Game& game) {
    auto& hud = uibuild::Canvas(game, "HUD", 0);
    // The pig's touch area first: everything else on the HUD lies over it,
    // so a button or an open menu in front of the running pig keeps its touch.
    GoldPig& goldPig = GoldPig::Build(game.CreateObject("GoldPig"), hud);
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
    // The switch retries lost field bosses: in a dungeon or the arena it has nothing to do.
    std::vector<DungeonName> notOnTheField(kStoryDungeons.begin(), kStoryDungeons.end());
    notOnTheField.push_back(DungeonName::Arena);
    hud.AddComponent<GoSwitchByCombatMode>(true, std::move(notOnTheField),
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

    auto& berserkerGuage = game.Instantiate(BerserkerGuageHud::MakePrefab(), &hud);
    game.Instantiate(TextEmitter::MakePrefab(), &hud);  // the ticker, between the ground and the menu buttons

    // The floating menus (hidden until opened) and the bottom bar whose buttons open them.
    const PlaygroundMenus menus = PlaygroundMenus::Build(hud);
    const HudMenuBar bar = HudMenuBar::Build(hud);

    BuildItemHud(game, hud);

    // The tutorial keeps the bar's buttons and the potions' quick buttons dark
    // until the player gets to them. The adventure button has a switch of its
    // own that asks the tutorial's question itself (a first soul piece, or a
    // dragon past level 7) and decides it alone.
    if (auto* tut = Mng_Tutorial::Instance()) {
        std::vector<TutorialLockable*> locked;
        for (GameObject* b : bar.buttons) {
            if (b->GetComponent<MenuInteractivitySwitch>()) continue;
            auto* galaxy = b->GetComponent<Btn_Galaxy>();
            if (!galaxy)
                if (GameObject* inner = b->FindChild("BtnMenu")) galaxy = inner->GetComponent<Btn_Galaxy>();
            if (galaxy) locked.push_back(galaxy);
        }
        for (auto* quick : game.FindObjectsOfType<QuickBtn>(true))
            if (quick->Btn() && quick->Btn()->theBtnName != BtnName::Unknown) locked.push_back(quick->Btn());
        tut->SetBtns(locked);
    }

    // Developer builds: the way to the developer menu and the rows' level buttons.
    Mng_UI::Refs uiRefs;
    uiRefs.txtVersion = &version;
    uiRefs.devSettingMenu = bar.devSettingMenu;
    if (auto* upgrade = FMenu_Upgrade::Instance()) {
        auto devButton = [&](SkillName s, bool super) -> GameObject* {
            auto* row = upgrade->Row(s);
            Btn_Galaxy* b = row ? (super ? row->SuperUpgradeButton() : row->DowngradeButton()) : nullptr;
            return b ? &b->gameObject() : nullptr;
        };
        uiRefs.devSuperUpgrade_GR = devButton(SkillName::GrowBody, true);
        uiRefs.devSuperUpgrade_AS = devButton(SkillName::AttackSpd, true);
        uiRefs.devDowngrade_GR = devButton(SkillName::GrowBody, false);
    }
    game.CreateObject("Mng_UI").AddComponent<Mng_UI>(uiRefs);


    PlaygroundHud parts;
    parts.coinDisplay = &coinDisplay;
    parts.jewelDisplay = &jewelDisplay;
    parts.waveCount = &waveCount;
    parts.bossCall = &bossCall;
    parts.quitText = &quitText;
    parts.berserkerText = BerserkerGuageHud::TextOf(berserkerGuage);
    parts.floatMenuController = menus.controller;
    parts.goldPig = &goldPig;
    return parts;
}

}  // namespace ew
