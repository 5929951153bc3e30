#include "game/GameShell.h"

#include "ads/Mng_Ads.h"
#include "ads/MyFaceBook.h"
#include "arena/PvpInfoHandler.h"
#include "combat/BerserkerHandler.h"
#include "combat/HeroHandler.h"
#include "combat/HitFX.h"
#include "combat/Mng_EnemyBreath.h"
#include "combat/Mng_MsgBox.h"
#include "combat/Mng_PlayerBreath.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/PlayerHealth.h"
#include "core/DisplayQuit.h"
#include "core/EscapeKeyHandler.h"
#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/ScnLoader.h"
#include "core/ServicesInitializer.h"
#include "core/UILocator.h"
#include "data/DBLocator.h"
#include "economy/Loot_Spawner.h"
#include "economy/Mng_Drop.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "game/Mng_Scn_Intro.h"
#include "game/Mng_Scn_Playground.h"
#include "online/CouponPopup.h"
#include "online/DCPopup.h"
#include "arena/PvpSubInfoHandler.h"
#include "achievements/AchievementCards.h"
#include "arena/RankTierDB.h"
#include "arena/PvpWave.h"
#include "online/MyAchievement.h"
#include "online/MyAzFunction.h"
#include "online/MyLeaderBoard.h"
#include "online/PlayCenter.h"
#include "online/RemoteSetting.h"
#include "persistence/Loader.h"
#include "persistence/Saver.h"
#include "platform/Camera.h"
#include "scenery/Controller_BG.h"
#include "scenery/Controller_OverDraw.h"
#include "story/Controller_EpiText.h"
#include "story/EpiBreath.h"
#include "story/EpisodeTexts.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "ui/AdventureContent.h"
#include "ui/AudioPlayer.h"
#include "ui/DungeonLoader.h"
#include "ui/IntroScreen.h"
#include "ui/FMenu_Pvp.h"
#include "ui/NameTag.h"
#include "ui/PlaygroundHud.h"
#include "ui/RecordPvpView.h"
#include "ui/StatboardPvpView.h"
#include "ui/PlaygroundPopups.h"
#include "platform/UIBuild.h"
#include "waves/Controller_Healthbar.h"
#include "waves/DungeonWave.h"
#include "waves/FieldWave.h"
#include "waves/Mng_Wave.h"

namespace ew {
namespace {

void AddCamera(Game& game) {
    auto& cam = game.CreateObject("Main Camera");
    cam.AddComponent<Camera>();
}

void BuildIntro(Game& game) {
    AddCamera(game);
    game.CreateObject("EscapeKeyHandler").AddComponent<EscapeKeyHandler>();
    game.CreateObject("ServicesInitializer").AddComponent<ServicesInitializer>();

    const IntroScreen screen = IntroScreen::Build(game);
    auto& loaderObj = game.CreateObject("ScnLoader");
    auto& loader = loaderObj.AddComponent<ScnLoader>();
    loader.txt_Loading = screen.loading;

    auto& introObj = game.CreateObject("Mng_Scn_Intro");
    auto& intro = introObj.AddComponent<Mng_Scn_Intro>(Mng_Scn_Intro::Refs{
        screen.process, screen.screenBtn, screen.userAgreements, screen.btnAgree, &screen.devNewGameBtn->gameObject(),
        &screen.devEraseDCFlag->gameObject()});
    screen.devNewGameBtn->AddListener([&intro] { intro.OnPressed_BtnNewGame(); });
    screen.devEraseDCFlag->AddListener([&intro] { intro.OnClick_EraseDCFlag(); });
}

void BuildPlayground(Game& game) {
    AddCamera(game);
    // Loot aims at the counters, which it finds through the camera.
    game.CreateObject("Loot_Spawner").AddComponent<Loot_Spawner>();

    auto& managers = game.CreateObject("PlaygroundManagers");
    managers.AddComponent<Mng_Wave>();
    managers.AddComponent<FieldWave>();
    managers.AddComponent<DungeonWave>();
    managers.AddComponent<PvpWave>();
    managers.AddComponent<Controller_Healthbar>();
    managers.AddComponent<BerserkerHandler>();
    managers.AddComponent<HeroHandler>();
    // Its wallpaper, filter and overlay pictures are its children, apart from the director's enemies.
    auto& background = game.CreateObject("Background");
    background.AddComponent<Controller_BG>();
    background.AddComponent<Controller_OverDraw>();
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
    // The episode board draws over the HUD and under the popups; a touch on it
    // (or the idle clicker) turns the page or ends the episode.
    Controller_EpiText::Place(managers, uibuild::Canvas(game, "EpisodeCanvas", 90), [] {
        if (auto* epi = Mng_Episode::Instance()) epi->OnPressed_BtnText();
    });
    EpiBreath::Place(game.CreateObject("EpiBreath"));
    managers.AddComponent<Mng_Tutorial>();
    managers.AddComponent<EscapeKeyHandler>();

    game.CreateObject("AudioPlayer").AddComponent<AudioPlayer>();
    const PlaygroundHud hud = PlaygroundHud::Build(game);
    const PlaygroundPopups popups = PlaygroundPopups::Build(game);
    managers.AddComponent<Mng_Ads>();

    auto& dqObj = game.CreateObject("DisplayQuit");
    auto& dq = dqObj.AddComponent<DisplayQuit>();
    dq._txt_displayQuit = hud.quitText;

    auto& locator = game.CreateObject("UILocator").AddComponent<UILocator>();
    locator._quitDisplay = &dq;
    locator._textOnlyPopupSelector = popups.textOnlyPopupSelector;
    locator._rewardPopupSelector = popups.rewardPopupSelector;
    locator._noCallbackPopup = popups.noCallbackPopup;
    locator._notEnoughJewelPopup = popups.notEnoughJewelPopup;
    locator._coinDisplay = hud.coinDisplay;
    locator._jewelDisplay = hud.jewelDisplay;
    locator._waveCountDisplay = hud.waveCount;
    locator._bossCall = hud.bossCall;
    locator._loadingBlocker = popups.loadingBlocker;
    locator._berserkerText = hud.berserkerText;
    locator._floatMenuController = hud.floatMenuController;
    locator._couponPopup = &game.CreateObject("CouponPopup").AddComponent<CouponPopup>();
    locator._deviceChangePopup = &game.CreateObject("DCPopup").AddComponent<DCPopup>();
    locator._dungeonLoader = &DungeonLoader::Build(game);
    locator._goldPig = hud.goldPig;
    // The arena's views: the menu and its pages live among the floating menus.
    locator._blocker = popups.arenaBlocker;
    locator._fMenuPvp = game.FindObjectOfType<FMenu_Pvp>(true);
    locator._recordPvpView = game.FindObjectOfType<RecordPvpView>(true);
    locator._statboardPvpView = game.FindObjectOfType<StatboardPvpView>(true);
    // Over the battlefield and under the HUD's buttons and menus (sort order 0).
    auto& nameTagCanvas = uibuild::Canvas(game, "NameTagCanvas", -1);
    locator._nameTag = game.Instantiate(NameTag::MakePrefab(), &nameTagCanvas).GetComponent<NameTag>();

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
    // Read and checked now, so a bad text file is reported at start; the game
    // still plays (its episodes then show empty pages).
    EpisodeTexts::Shipped(game);
    // Likewise the adventure menu's content: a bad file is reported now and
    // the game plays on with an empty menu.
    AdventureContent::Shipped(game);
    // And the rank tiers' table.
    RankTierDB::Of(game);
    // And the leaderboards' identifiers; the boards answer the loader's top-player line.
    MyLeaderBoard::Of(game).Install(persistent);
    // And the achievement cards and the platform's achievement ids.
    AchievementCards::Shipped(game);
    MyAchievement::Of(game);
    persistent.AddComponent<Mng_Game>(switches).InstallSaverAndLoader(std::make_shared<Saver>(), std::make_shared<Loader>());
    // The device change's upload and the customer-service document go through
    // the saver, which the online dialog below it cannot name.
    GameRequests::Of(game).deviceChangeSave.Answer(persistent, [](std::function<void(DCSaveResult)> done) {
        return Mng_Game::Instance()->M_saver().RequestAzureDCSave(std::move(done));
    });
    GameRequests::Of(game).documentToLoadNextStart.Answer(persistent, [](const std::string& documentId) {
        Mng_Game::Instance()->M_saver().SetCloudDocumentToLoad(documentId);
    });
    persistent.AddComponent<Mng_PlayerSkill>();
    persistent.AddComponent<UserProperty>();
    persistent.AddComponent<Mng_Item>();
    persistent.AddComponent<Mng_Drop>();
    persistent.AddComponent<MyFaceBook>();
    persistent.AddComponent<PvpInfoHandler>();
    persistent.AddComponent<PvpSubInfoHandler>();
    persistent.AddComponent<RemoteSetting>();
    persistent.AddComponent<PlayCenter>();
    persistent.AddComponent<MyAzFunction>();
    game.LoadScene(kSceneIntro);
    return true;
}

}  // namespace ew
