/*
 * Runs the story episodes one after another. A request waits in a queue while an episode is on the
 * board; otherwise it switches to episode mode, is staged (callback, wallpaper, filter, overlay)
 * and has its text written on the board. Each press turns a page, and after the last one the
 * requester's callback runs and either the next queued episode starts or combat returns. The mode
 * switch stops and restarts the game's clock, and the background saved on the way in is brought
 * back between episodes and at the end.
 */
#include "story/Mng_Episode.h"

#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "core/PlaygroundScene.h"
#include "core/Sound.h"
#include "data/AudioDB.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"
#include "scenery/Controller_BG.h"
#include "scenery/Controller_OverDraw.h"
#include "story/Controller_EpiText.h"
#include "story/EpiIdleClicker.h"
#include "story/TxtSelector_Episode.h"

namespace ew {
namespace {

// This and the two setters below do nothing without their controller, so an episode's text and
// callback still work in a scene that has no background.
void SetWallpaper(WallpaperType t) {
    if (auto* bg = Controller_BG::Instance()) bg->ChangeWallpaper(t);
}
void SetFilter(FilterType t) {
    if (auto* bg = Controller_BG::Instance()) bg->ChangeFilter(t);
}
void SetOverDraw(OverDrawType t, float posX) {
    if (auto* od = Controller_OverDraw::Instance()) od->ChangeOverDraw(t, posX);
}

// Both ends count.
bool Within(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

// During an episode the new wallpaper goes into the saved setting, so the story's picture stays
// and the battle gets the new one when the setting is restored. Outside an episode, or without a
// scene to hold the setting, it shows at once.
void Mng_Episode::ChangeWallpaperForBattle(WallpaperType wallpaper) {
    auto* scene = PlaygroundScene::Instance();
    if (IsEpisodeModeNow() && scene) {
        if (!scene->previousBGSetting) scene->previousBGSetting = Controller_BG::CreateCurBGSetting();
        scene->previousBGSetting->Modifty(wallpaper);
    } else if (auto* bg = Controller_BG::Instance()) {
        bg->ChangeWallpaper(wallpaper);
    }
}

Mng_Episode* Mng_Episode::Instance() { return InstanceOf<Mng_Episode>(); }

void Mng_Episode::Awake() {
    // Save requests arrive in OnNotify through this registration.
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
    _epiIdleClicker = gameObject().GetComponent<EpiIdleClicker>();
}

// The board is placed after the manager in the scene, so the clicker may come later.
EpiIdleClicker* Mng_Episode::IdleClicker() {
    // Looked up again on each call until it is found, then kept.
    if (!_epiIdleClicker) _epiIdleClicker = gameObject().GetComponent<EpiIdleClicker>();
    return _epiIdleClicker;
}

void Mng_Episode::ResetIdleClicker() {
    if (auto* clicker = IdleClicker()) clicker->ResetIdleClickerTimer();
}

// Asking for the current mode does nothing, so the side effects and the notice come once per real
// change. In combat's branch the board is put away and the background restored while _curGameMode
// still holds the old mode.
void Mng_Episode::SetCurGameMode(GameMode_Dragon mode) {
    if (mode == _curGameMode) return;
    GameRequests& requests = GameRequests::Of(game());
    if (mode == GameMode_Dragon::CombatMode) {
        game().SetTimeScale(1);
        DeactivateEpisode();
        requests.playerSpritesToFront.Raise(false);
        if (auto* scene = PlaygroundScene::Instance()) scene->RestoreBGDetailAsPreEpisode();
        _curGameMode = mode;
        // The coin and jewel counters come back by themselves on the mode change.
        requests.backgroundMusic.Raise(true);
    } else if (mode == GameMode_Dragon::EpisodeMode) {
        requests.backgroundMusic.Raise(false);
        game().SetTimeScale(0);
        // Every queued episode is staged over this, and the battle gets it back afterwards.
        if (auto* scene = PlaygroundScene::Instance()) scene->previousBGSetting = Controller_BG::CreateCurBGSetting();
        requests.playerSpritesToFront.Raise(true);
        _curGameMode = mode;
        // A story moment is read over the battlefield, never behind a menu.
        requests.dismissFloatMenu.Ask();
        ResetIdleClicker();
    } else {
        _curGameMode = mode;
    }
    // Sent last, so an observer that asks for the mode already gets the new one.
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::GameModeChange);
}

// Takes the notes only when it returns true; on false they are untouched and the caller goes on
// with them. The mode alone is not enough: between two queued episodes the mode is still
// EpisodeMode but _isUnderEpisode is false, and that lets the next note through to the board.
bool Mng_Episode::ReserveForLaterUse(std::vector<EpisodeNote>& notes) {
    if (_curGameMode != GameMode_Dragon::EpisodeMode || !_isUnderEpisode) return false;
    for (auto& note : notes) _reservedEpisodes.push_back(std::move(note));
    return true;
}

void Mng_Episode::RequestEpisode(std::vector<EpisodeNote> notes) {
    if (notes.empty()) {
        Trace::Warning("an episode request without any note is ignored");
        return;
    }
    // Counted before the move empties the list.
    _episodesRequested += static_cast<int>(notes.size());
    Request(std::move(notes));
}

// Needs at least one note, since it takes the front: RequestEpisode turns empty lists away and
// OnPressed_BtnText passes exactly one.
void Mng_Episode::Request(std::vector<EpisodeNote> notes) {
    if (ReserveForLaterUse(notes)) return;
    // Before any staging, because the switch saves the background that the staging is about to
    // replace.
    if (_curGameMode != GameMode_Dragon::EpisodeMode) SetCurGameMode(GameMode_Dragon::EpisodeMode);
    // Of three notes the second and third join the queue in order, and the first goes on the
    // board.
    for (std::size_t i = 1; i < notes.size(); ++i) _reservedEpisodes.push_back(std::move(notes[i]));
    ActivateEpisode(std::move(notes.front()));
}

void Mng_Episode::ActivateEpisode(EpisodeNote note) {
    // Set before the staging, so a request made from here on is queued and does not replace this
    // episode.
    _isUnderEpisode = true;
    _curEpiType = note.epiType;
    _curEpiSubNumber = note.epiSubNumber;
    const auto typeIndex = static_cast<std::size_t>(note.epiType);
    // A type beyond the counters is still staged, only not counted.
    if (typeIndex < _episodesShown.size()) ++_episodesShown[typeIndex];
    // Stages first: this stores the callback, so even without a board the next press runs it and
    // moves the queue on.
    StageByType(note);
    auto* board = Controller_EpiText::Instance();
    if (!board) {
        Trace::Warning("no episode board: episode {} {} cannot be shown", ToString(note.epiType), note.epiSubNumber);
        return;
    }
    auto* table = gameObject().GetComponent<TxtSelector_Episode>();
    auto text = table ? table->GetText(note.epiType, note.epiSubNumber) : std::nullopt;
    // A request without a text still gets a page the reader can dismiss, so its callback runs.
    if (text) board->WriteTextOnEpiboard(*text);
    else board->WriteEmptyPage();
}

void Mng_Episode::DeactivateEpisode() {
    if (auto* board = Controller_EpiText::Instance()) board->DeactivateEpiUI();
}

// One press does one of three things: turn a page, start the next queued episode, or go back to
// combat. With two queued notes of one page each, the first press runs the first callback and
// stages the second note; the second press runs the second callback and returns to combat.
void Mng_Episode::OnPressed_BtnText() {
    ResetIdleClicker();
    if (auto* board = Controller_EpiText::Instance(); board && board->IsThereRemainingTextToWrite()) {
        board->ContinueToWriteTextOnBoard();
        return;
    }
    // Taken out before it runs: the callback may request episodes, which then
    // queue behind the ones waiting, because this one is still on the board.
    if (_callbackForBtnText) {
        auto callback = std::move(_callbackForBtnText);
        // A moved-from std::function may hold anything, so it is emptied by hand. This comes
        // before the call, so that nothing set during the callback is wiped.
        _callbackForBtnText = nullptr;
        callback();
    }
    // Cleared after the callback, so its requests join the queue that is checked next, and before
    // Request, which would otherwise put the next note back into the queue and show nothing.
    _isUnderEpisode = false;
    if (_reservedEpisodes.empty()) {
        // Already in combat (a callback went back to the battle, or a writer's
        // preview page): the board still has to go.
        if (_curGameMode == GameMode_Dragon::CombatMode) DeactivateEpisode();
        SetCurGameMode(GameMode_Dragon::CombatMode);
        return;
    }
    // Many stagings set only the overlay, so the last episode's picture must go first. After
    // tutorial 3, which sets a black wallpaper, tutorial 1 would otherwise be read over black.
    if (auto* scene = PlaygroundScene::Instance()) scene->RestoreBGDetailAsPreEpisode();
    EpisodeNote next = std::move(_reservedEpisodes.front());
    _reservedEpisodes.pop_front();
    std::vector<EpisodeNote> one;
    one.push_back(std::move(next));
    // Counted once already, when it was first requested.
    Request(std::move(one));
}

// A type beyond the counters gives 0.
int Mng_Episode::EpisodesShown(EpisodeType type) const {
    const auto i = static_cast<std::size_t>(type);
    return i < _episodesShown.size() ? _episodesShown[i] : 0;
}

int Mng_Episode::EpisodesShown() const {
    int n = 0;
    for (int v : _episodesShown) n += v;
    return n;
}

// ---- staging ------------------------------------------------------------------

void Mng_Episode::StageByType(EpisodeNote& note) {
    // Each staging ends up in one BuildBasicComponent call, which stores the callback for the
    // closing press. A new type needs that call too, or its requester would never hear back.
    switch (note.epiType) {
        case EpisodeType::Prologue: ApplyEpiPrologue(note); return;
        case EpisodeType::Tutorial: ApplyEpiTutorial(note); return;
        case EpisodeType::Story: ApplyEpiStory(note); return;
        case EpisodeType::MeetCollectable: ApplyEpiMeetCollectable(note); return;
        case EpisodeType::Evolution: ApplyEpiEvolution(note); return;
        case EpisodeType::Dungeon: ApplyEpiDungeon(note); return;
        case EpisodeType::Ending: ApplyEpiEnding(note); return;
        case EpisodeType::GetSkin: ApplyEpiGetSkin(note); return;
        default: break;
    }
    Trace::Warning("No epiType that you requested.");
    // Nothing to stage, but the requester still hears when the reader is done.
    BuildBasicComponent(std::move(note.callbackEpisode));
}

// The callback is moved out first, so each branch has to pass it on, the default one included.
void Mng_Episode::ApplyEpiPrologue(EpisodeNote& note) {
    auto cb = std::move(note.callbackEpisode);
    GameRequests& requests = GameRequests::Of(game());
    switch (note.epiSubNumber) {
        case 0:
            BuildBasicComponent(std::move(cb), WallpaperType::House, FilterType::NoFilter, OverDrawType::NoDrawing, 0);
            sound::PlayOnce(game(), AudioDB::Instance().doorKnock);
            return;
        case 1:
            BuildBasicComponent(std::move(cb), WallpaperType::School, FilterType::NoFilter, OverDrawType::NoDrawing, 0);
            return;
        case 2:
            BuildBasicComponent(std::move(cb), WallpaperType::School, FilterType::NoFilter, OverDrawType::NoDrawing, 0);
            // After the build, which has just put up the wallpaper that is to fade.
            if (auto* bg = Controller_BG::Instance()) bg->FadeOutWallpaper(0.2f);
            sound::PlayOnce(game(), AudioDB::Instance().skid);
            return;
        case 3:
            BuildBasicComponent(std::move(cb), WallpaperType::Black, FilterType::NoFilter, OverDrawType::Crack, 0);
            return;
        case 4:
            BuildBasicComponent(std::move(cb), WallpaperType::Forest, FilterType::NoFilter, OverDrawType::NoDrawing, 0);
            requests.playerSkin.Raise(CharSkinName::Dra_Basic_Baby);
            return;
        case 5: {
            BuildBasicComponent(std::move(cb), WallpaperType::Forest, FilterType::Castle, OverDrawType::Princess,
                                kPrincessAside);
            // Page 4, where the dragon is born, was skipped.
            auto* mng = Mng_Game::Instance();
            if (mng && mng->doYouWantSkipPrologue) requests.playerSkin.Raise(CharSkinName::Dra_Basic_Baby);
            return;
        }
        case 6:
        // Sets the overlay alone; wallpaper and filter stay as they are found.
        case 7: BuildBasicComponent(std::move(cb), OverDrawType::Princess, kPrincessAside); return;
        default:
            Trace::Msg("No episode sub number you requested.");
            BuildBasicComponent(std::move(cb));
            return;
    }
}

void Mng_Episode::ApplyEpiTutorial(EpisodeNote& note) {
    auto cb = std::move(note.callbackEpisode);
    switch (note.epiSubNumber) {
        case 0: BuildBasicComponent(std::move(cb), OverDrawType::Princess, 0); return;
        case 1:
        case 2: BuildBasicComponent(std::move(cb), OverDrawType::Princess, kPrincessAside); return;
        case 3:
            BuildBasicComponent(std::move(cb), WallpaperType::Black, FilterType::NoFilter, OverDrawType::NoDrawing, 0);
            return;
        default: BuildBasicComponent(std::move(cb)); return;
    }
}

void Mng_Episode::ApplyEpiStory(EpisodeNote& note) {
    auto cb = std::move(note.callbackEpisode);
    if (note.epiSubNumber == 1) {
        BuildBasicComponent(std::move(cb), OverDrawType::NoDrawing, 0);
    } else if (note.epiSubNumber == 3) {
        // The princess talks in the place where the battle was.
        auto* scene = PlaygroundScene::Instance();
        // The saved setting is the battle's own background. Without one, the wallpaper now showing
        // is used.
        const WallpaperType before = scene && scene->previousBGSetting ? scene->previousBGSetting->wallPaper
                                                                       : Controller_BG::CreateCurBGSetting().wallPaper;
        BuildBasicComponent(std::move(cb), before, FilterType::NoFilter, OverDrawType::Princess, 0);
    } else {
        BuildBasicComponent(std::move(cb), OverDrawType::Princess, 0);
    }
}

void Mng_Episode::ApplyEpiMeetCollectable(EpisodeNote& note) {
    auto cb = std::move(note.callbackEpisode);
    if (note.epiSubNumber == 2) BuildBasicComponent(std::move(cb), OverDrawType::Princess, 0);
    // 84 and anything else: the scientist is met over the battle as it stands.
    else BuildBasicComponent(std::move(cb));
}

void Mng_Episode::ApplyEpiEvolution(EpisodeNote& note) { ApplyEvolutionLike(note, FilterType::Saturation_Evolution); }
void Mng_Episode::ApplyEpiGetSkin(EpisodeNote& note) { ApplyEvolutionLike(note, FilterType::Saturation_GetSkin); }

// The dragon turns into the new skin at once (the text announces the dragon
// as it shows), and goes back to its place after the requester's own callback.
void Mng_Episode::ApplyEvolutionLike(EpisodeNote& note, FilterType filter) {
    GameRequests& requests = GameRequests::Of(game());
    // For these two types the sub-number is the skin's own number, so it has to be a CharSkinName
    // value.
    requests.playerSkin.Raise(static_cast<CharSkinName>(note.epiSubNumber));
    auto requesters = std::move(note.callbackEpisode);
    Game* g = &game();
    // Wraps the requester's callback, so the finishing request goes out after it, and also when
    // there was none. It holds the game and not this manager, so it relies only on the game being
    // alive at the closing press.
    note.callbackEpisode = [requesters = std::move(requesters), g] {
        if (requesters) requesters();
        GameRequests::Of(*g).playerFinishEvolutionAnim.Raise();
    };
    BuildBasicComponent(note.callbackEpisode, WallpaperType::Black, filter, OverDrawType::NoDrawing, 0);
    requests.playerEvolutionAnim.Raise();
}

void Mng_Episode::ApplyEpiDungeon(EpisodeNote& note) {
    auto cb = std::move(note.callbackEpisode);
    const std::int32_t sub = note.epiSubNumber;
    // Four groups: the princess in the middle, the battle scene untouched, a black background, and
    // the princess aside for the rest. Text 20, which has no pages, falls into the last group,
    // while 25 to 43 change nothing on screen.
    if (sub == 3 || sub == 5 || sub == 7 || sub == 8 || sub == 12 || sub == 13)
        BuildBasicComponent(std::move(cb), OverDrawType::Princess, 0);
    else if (sub == 10 || sub == 17 || Within(sub, 25, 43))
        BuildBasicComponent(std::move(cb));
    else if (sub == 11)
        BuildBasicComponent(std::move(cb), WallpaperType::Black, FilterType::NoFilter, OverDrawType::NoDrawing, 0);
    else
        BuildBasicComponent(std::move(cb), OverDrawType::Princess, kPrincessAside);
}

void Mng_Episode::ApplyEpiEnding(EpisodeNote& note) {
    auto cb = std::move(note.callbackEpisode);
    // Pages 0 and 1 keep the wallpaper they find, and pages 2 and 3 keep the overlay, because the
    // overloads they call do not set it.
    switch (note.epiSubNumber) {
        case 0: BuildBasicComponent(std::move(cb), FilterType::NoFilter, OverDrawType::Princess, kPrincessAside); return;
        case 1: BuildBasicComponent(std::move(cb), FilterType::NoFilter, OverDrawType::NoDrawing, 0); return;
        case 2: BuildBasicComponent(std::move(cb), WallpaperType::Black, FilterType::NoFilter); return;
        case 3:
            BuildBasicComponent(std::move(cb), WallpaperType::Forest, FilterType::NoFilter);
            GameRequests::Of(game()).playerHide.Raise();
            return;
        case 4:
        case 5:
            BuildBasicComponent(std::move(cb), WallpaperType::Forest, FilterType::Castle, OverDrawType::NoDrawing, 0);
            return;
        default: BuildBasicComponent(std::move(cb)); return;
    }
}

// ---- the staging overloads --------------------------------------------------------

void Mng_Episode::BuildBasicComponent(std::function<void()> callbackEpisode, WallpaperType wallPaperType,
                                      FilterType filterType, OverDrawType overDrawType, float od_PosX) {
    // The overloads differ in what they touch: whatever is not a parameter stays as it was. Each
    // replaces the stored callback, so an episode must be built once and only after the previous
    // callback was taken out.
    _callbackForBtnText = std::move(callbackEpisode);
    SetWallpaper(wallPaperType);
    SetFilter(filterType);
    SetOverDraw(overDrawType, od_PosX);
}

void Mng_Episode::BuildBasicComponent(std::function<void()> callbackEpisode, OverDrawType overDrawType, float od_PosX) {
    SetOverDraw(overDrawType, od_PosX);
    _callbackForBtnText = std::move(callbackEpisode);
}

void Mng_Episode::BuildBasicComponent(std::function<void()> callbackEpisode, FilterType filterType,
                                      OverDrawType overDrawType, float od_PosX) {
    SetFilter(filterType);
    SetOverDraw(overDrawType, od_PosX);
    _callbackForBtnText = std::move(callbackEpisode);
}

void Mng_Episode::BuildBasicComponent(std::function<void()> callbackEpisode, WallpaperType wallPaperType,
                                      FilterType filterType) {
    SetFilter(filterType);
    SetWallpaper(wallPaperType);
    _callbackForBtnText = std::move(callbackEpisode);
}

void Mng_Episode::BuildBasicComponent(std::function<void()> callbackEpisode, WallpaperType wallPaperType) {
    SetWallpaper(wallPaperType);
    _callbackForBtnText = std::move(callbackEpisode);
}

void Mng_Episode::BuildBasicComponent(std::function<void()> callbackEpisode) {
    // An empty callback is allowed, as OnPressed_BtnText tests it before calling.
    _callbackForBtnText = std::move(callbackEpisode);
}

void Mng_Episode::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    // The mode is stored as its number, so renumbering GameMode_Dragon would change the meaning of
    // existing saves.
    record.savedGameMode = static_cast<std::int32_t>(_curGameMode);
}

}  // namespace ew
