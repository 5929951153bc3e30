/*
 * Moves the player between the field, the dungeons and the arena behind a full-screen card.
 * RequestDungeonLoader freezes time and starts ActivateLoader, which waits for combat mode, shows
 * and fills the card, and unlocks the button one real second later. OnPressed_BtnOk then lets time
 * run again and hands the move to the wave manager. All the steps share _dungeonToLoad, which
 * keeps its value after the move, so another request for the same place is dropped until a
 * different one has been asked for.
 */
#include "ui/DungeonLoader.h"

#include "combat/CombatStats.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "core/EscapeKeyHandler.h"
#include "core/GameRequests.h"
#include "core/ObserverLocator.h"
#include "core/UILocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "story/Mng_Episode.h"
#include "ui/AdventureContent.h"
#include "ui/AudioPlayer.h"
#include "ui/BossRewardPopup.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Controller_FloatMenu.h"
#include "platform/UIBuild.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
constexpr Color kBackdrop{14, 16, 28, 245};
constexpr Color kTitle{255, 226, 150, 255};
constexpr Color kStory{230, 230, 240, 255};
constexpr Color kDesc{170, 200, 255, 255};
constexpr Color kGetRdy{255, 255, 255, 255};
}  // namespace

DungeonLoader& DungeonLoader::Build(Game& game) {
    auto& canvas = uibuild::Canvas(game, "DungeonLoaderCanvas", 150);
    auto& loader = canvas.AddComponent<DungeonLoader>();
    auto& screen = uibuild::Child(canvas, "LoaderScreen");
    auto& bg = screen.AddComponent<UIImage>();
    bg.color = kBackdrop;
    bg.StretchToParent();
    // The whole screen is the button: the card moves on at a touch anywhere.
    auto& btn = screen.AddComponent<UIButton>();
    btn.StretchToParent();
    loader._btn_OK = &screen.AddComponent<Btn_Galaxy>();
    loader._uiGO_dungeonLoader = &screen;
    auto& frame = uibuild::Image(screen, "Frame", {70, 58, 50, 255}, {0.5f, 0.54f}, {1040, 460});
    frame.cornerRadius = 24;
    loader._go_icon = &uibuild::Image(screen, "Icon", Color::White(), {0.5f, 0.77f}, {120, 120});
    loader._txt_title = &uibuild::Text(screen, "TxtTitle", "", 56, {0.5f, 0.68f}, {1000, 80}, kTitle);
    loader._txt_title->outline = true;
    loader._txt_story = &uibuild::Text(screen, "TxtStory", "", 36, {0.5f, 0.5f}, {980, 170}, kStory);
    loader._txt_desc = &uibuild::Text(screen, "TxtDesc", "", 32, {0.5f, 0.35f}, {980, 50}, kDesc);
    loader._txt_getRdy = &uibuild::Text(screen, "TxtGetRdy", "", 34, {0.5f, 0.12f}, {800, 50}, kGetRdy);
    loader._txt_getRdy->outline = true;
    loader._btn_OK->AddListener([&loader] { loader.OnPressed_BtnOk(); });
    // Only the child screen is hidden. The loader itself sits on the canvas, so hiding the card
    // does not deactivate the object that runs its routine and hears the back key.
    screen.SetActive(false);
    return loader;
}

DungeonLoader* DungeonLoader::Instance() {
    if (auto* l = UILocator::S_dungeonLoader()) return l;
    return InstanceOf<DungeonLoader>();
}

void DungeonLoader::Awake() {
    GameRequests::Of(game()).dungeonLoaderTarget.Answer(*this, [this] { return _dungeonToLoad; });
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(this, {ObservableState::BtnEscapeClicked});
}

void DungeonLoader::OnNotify(ObservableState state) {
    if (state != ObservableState::BtnEscapeClicked) {
        Trace::Warning("something wrong");
        return;
    }
    // Claiming the press is the whole action. The result is not needed, as the card has nothing to
    // close.
    if (IsShown()) EscapeKeyHandler::TryClaimBackKeyPress();
}

bool DungeonLoader::IsShown() const { return _uiGO_dungeonLoader && _uiGO_dungeonLoader->ActiveInHierarchy(); }

bool DungeonLoader::FromArena() const {
    // Judged by where the wave is now, so it tells the origin of the trip only until
    // OnPressed_BtnOk moves the wave.
    auto* wave = Mng_Wave::Instance();
    return wave && wave->CurDungeon() == DungeonName::Arena;
}

void DungeonLoader::RequestDungeonLoader(DungeonName destination) {
    Trace::Msg("requested dungeonLoaderFor {}", ToString(destination));
    // Checked before anything is touched: a repeated request leaves the time scale, the music and
    // a running routine as they are. The field starts as Unknown, so the first request for a real
    // place passes.
    if (_dungeonToLoad == destination) return;
    game().SetTimeScale(0);
    _dungeonToLoad = destination;
    if (auto* reward = BossRewardPopup::Instance()) reward->ThrowAwayUI();
    RefreshInteractivity(false);
    if (auto* bgm = AudioPlayer::S_BGMPlayer()) bgm->StopBGM();
    // A new destination asked for during the wait replaces the old routine. Two of them would both
    // compose the card, and the older one could unlock the button too early.
    if (_routine_activate) StopRoutine(_routine_activate);
    _routine_activate = StartRoutine(ActivateLoader());
}

// The card waits for the story: an entrance, defeat or ending episode may
// still be on the board when the move is asked for.
Routine DungeonLoader::ActivateLoader() {
    co_await NextFrame();
    // A scene without an episode manager passes at once, as there is no story to wait for.
    co_await WaitUntil([] { return Mng_Episode::IsCombatModeNow() || !Mng_Episode::Instance(); });
    co_await NextFrame();
    if (_uiGO_dungeonLoader) _uiGO_dungeonLoader->SetActive(true);
    ComposeUI();
    // Real seconds, because the time scale is 0 here and a wait in game time would not end.
    co_await WaitRealSeconds(1);
    // The routine gives up its own handle before it ends, so the next request finds nothing left
    // to stop.
    _routine_activate.Reset();
    RefreshInteractivity(true);
}

void DungeonLoader::RefreshInteractivity(bool willInteractive) {
    _isInteractive = willInteractive;
    // The caption and the button change together: it asks for a touch only when a touch will be
    // taken, and says "loading" otherwise.
    if (_txt_getRdy) _txt_getRdy->SetText(willInteractive ? "화면을 터치하세요." : "로딩 중...");
    if (_btn_OK) _btn_OK->SetInteractable(willInteractive);
}

TopPlayerLine DungeonLoader::TopPlayer(bool arena) const {
    if (auto line = GameRequests::Of(game()).topPlayer.Ask(arena)) return *line;
    // The card can be composed many times, so the missing leaderboard is traced once per loader.
    if (!_toldNoLeaderboard) Trace::Msg("no leaderboard yet: the loader shows the competition without its top player");
    _toldNoLeaderboard = true;
    return {arena ? kPvpCompetition : kGeneralCompetition, "", CharSkinName::Unknown};
}

std::string DungeonLoader::TitleStr() const {
    const AdventureContent& content = AdventureContent::Shipped(game());
    if (_dungeonToLoad == DungeonName::Field) return FromArena() ? content.fieldFromArenaTitle : content.fieldFromDungeonTitle;
    const AdventureCard* card = content.Card(_dungeonToLoad);
    return card ? card->title : std::string();
}

std::string DungeonLoader::StoryStr() const {
    // The way home has no story: the field gets an empty text even if the content holds a card for
    // it.
    const AdventureCard* card = AdventureContent::Shipped(game()).Card(_dungeonToLoad);
    return card && _dungeonToLoad != DungeonName::Field ? card->story : std::string();
}

// The field and the arena name a competition's top player; a dungeon has its own line.
bool DungeonLoader::ShowsTopPlayer() const {
    return _dungeonToLoad == DungeonName::Field || _dungeonToLoad == DungeonName::Arena;
}

// The arena's competition into the arena and on the way home from it; the general one otherwise.
bool DungeonLoader::ForArenaCompetition() const { return _dungeonToLoad == DungeonName::Arena || FromArena(); }

namespace {
// With the fallback line the alias is empty, so the general competition reads "종합순위 1위 : " with no
// name after it.
std::string TopPlayerDesc(const TopPlayerLine& top) { return top.competitionName + " 1위 : " + top.alias; }
}  // namespace

std::string DungeonLoader::DescStr() const {
    if (ShowsTopPlayer()) return TopPlayerDesc(TopPlayer(ForArenaCompetition()));
    const AdventureCard* card = AdventureContent::Shipped(game()).Card(_dungeonToLoad);
    return card ? card->desc : std::string();
}

void DungeonLoader::ComposeUI() {
    if (_txt_title) _txt_title->SetText(TitleStr());
    if (_txt_story) _txt_story->SetText(StoryStr());
    const UnitInfo* dragon = nullptr;
    if (ShowsTopPlayer()) {
        // Asked once: the description and the icon are the same player's.
        const TopPlayerLine top = TopPlayer(ForArenaCompetition());
        if (_txt_desc) _txt_desc->SetText(TopPlayerDesc(top));
        if (DBLocator::Instance()) dragon = DBLocator::S_unitDB().GetDragonDBSlot(top.skin);
        if (dragon && _go_icon) _go_icon->sprite = UnitDB::HeadIcon(top.skin);
    } else if (_txt_desc) {
        _txt_desc->SetText(DescStr());
    }
    // dragon is still null for a story dungeon, and for a top player whose skin the unit table
    // does not know. Setting the state both ways also removes an icon left over from an earlier
    // card.
    if (_go_icon) _go_icon->gameObject().SetActive(dragon != nullptr);
}

void DungeonLoader::OnPressed_BtnOk() {
    // Time is restored before the early return below. Otherwise a press that leads nowhere would
    // close the card and leave the game frozen.
    game().SetTimeScale(1);
    auto* player = Player::Instance();
    if (player) player->PlayIdleAnimAfterBlown();
    if (_uiGO_dungeonLoader) _uiGO_dungeonLoader->SetActive(false);
    auto* wave = Mng_Wave::Instance();
    // With no wave manager, or when the player is already there, the press only closes the card.
    if (!wave || _dungeonToLoad == wave->CurDungeon()) return;
    // The menu closes once the player has left the arena (where the arena's
    // menu would come straight back), and before entering it, since the
    // arena opens its own menu as it is entered.
    auto closeMenu = [] {
        if (auto* menus = Controller_FloatMenu::Instance()) menus->DismissCurMenu();
    };
    if (_dungeonToLoad == DungeonName::Arena) closeMenu();
    BGMPlayer* bgm = AudioPlayer::S_BGMPlayer();
    if (_dungeonToLoad == DungeonName::Field) {
        if (player) {
            if (auto* skin = player->curInstantiatedSkin()) skin->UnhidePlayer();
            // The player's own pet comes first; the scene's pet stands in when the player holds
            // none.
            Pet* pet = player->r_Pet ? player->r_Pet : Pet::Instance();
            if (auto* petSkin = pet ? pet->CurInstantiatedSkin() : nullptr) petSkin->UnhidePlayer();
        }
        wave->MoveToFieldWave();
        if (bgm) bgm->PlayMainBGM();
    } else if (Mng_Wave::IsInRealDungeon(_dungeonToLoad)) {
        wave->MoveToDungeonWave(_dungeonToLoad);
        if (bgm) bgm->PlayBossBGM();
        // Only story dungeons are counted and announced, and only after the move has been asked
        // for. The field and the arena do neither.
        ++game().Singleton<CombatStats>().dungeonsEntered;
        ObserverLocator::Instance().DungeonEnterMonitor().NotifyObserver(1, ObservableState::DungeonEntered);
    } else if (_dungeonToLoad == DungeonName::Arena) {
        wave->MoveToPvpWave();
        if (bgm) bgm->PlayBossBGM();
    } else {
        Trace::Warning("no dungeon found!!");
        // An unexpected destination falls back to the field. The member is rewritten to match, so
        // DungeonToLoad() reports where the player really goes and the menu check below takes the
        // field's side.
        _dungeonToLoad = DungeonName::Field;
        wave->MoveToFieldWave();
        if (bgm) bgm->PlayMainBGM();
    }
    if (_dungeonToLoad != DungeonName::Arena) closeMenu();
}

}  // namespace ew
