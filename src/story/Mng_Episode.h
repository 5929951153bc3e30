#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Object.h"
#include "story/EpisodeNote.h"

namespace ew {

class Container_SaveData;
class EpiIdleClicker;

// Owns the game mode, and shows the story: every episode anyone requests is
// queued here, staged over the battlefield (wallpaper, filter, overlay) and
// typed on the episode board page by page; the reader's touch after the last
// page runs the requester's callback and brings the next episode, and the
// battle comes back, with its own background, when the queue is empty.
class Mng_Episode : public Component, public IObserver<Container_SaveData> {
public:
    // The princess stands aside, so the board and the battlefield stay readable.
    static constexpr float kPrincessAside = 5.36f;

    static Mng_Episode* Instance();

    GameMode_Dragon CurGameMode() const { return _curGameMode; }
    void SetCurGameMode(GameMode_Dragon mode);
    bool IsCombatMode() const { return _curGameMode == GameMode_Dragon::CombatMode; }
    // The battle's wallpaper: now, or, while an episode holds the screen, in
    // the background kept for after it.
    static void ChangeWallpaperForBattle(WallpaperType wallpaper);
    // Whether an episode is playing right now (nothing when there is no episode manager).
    static bool IsEpisodeModeNow() {
        auto* epi = Instance();
        return epi && epi->_curGameMode == GameMode_Dragon::EpisodeMode;
    }
    static bool IsCombatModeNow() {
        auto* epi = Instance();
        return epi && epi->IsCombatMode();
    }
    EpisodeType CurEpiType() const { return _curEpiType; }
    void SetCurEpiType(EpisodeType type) { _curEpiType = type; }
    std::int32_t CurEpiSubNumber() const { return _curEpiSubNumber; }
    // An episode is on the board and the reader has not dismissed it yet.
    bool IsUnderEpisode() const { return _isUnderEpisode; }
    std::size_t ReservedEpisodes() const { return _reservedEpisodes.size(); }

    // The one entry point for requesters: the notes are shown in order, after
    // whatever is on the board or already waiting.
    void RequestEpisode(std::vector<EpisodeNote> episodeNotes);
    bool ReserveForLaterUse(std::vector<EpisodeNote>& episodeNotes);
    void ActivateEpisode(EpisodeNote episodeNote);
    void DeactivateEpisode();
    // The reader touched the board (the idle clicker touches it too).
    void OnPressed_BtnText();

    void ApplyEpiPrologue(EpisodeNote& note);
    void ApplyEpiTutorial(EpisodeNote& note);
    void ApplyEpiStory(EpisodeNote& note);
    void ApplyEpiMeetCollectable(EpisodeNote& note);
    void ApplyEpiEvolution(EpisodeNote& note);
    void ApplyEpiDungeon(EpisodeNote& note);
    void ApplyEpiEnding(EpisodeNote& note);
    void ApplyEpiGetSkin(EpisodeNote& note);

    void BuildBasicComponent(std::function<void()> callbackEpisode, WallpaperType wallPaperType, FilterType filterType,
                             OverDrawType overDrawType, float od_PosX);
    void BuildBasicComponent(std::function<void()> callbackEpisode, OverDrawType overDrawType, float od_PosX);
    void BuildBasicComponent(std::function<void()> callbackEpisode, FilterType filterType, OverDrawType overDrawType,
                             float od_PosX);
    void BuildBasicComponent(std::function<void()> callbackEpisode, WallpaperType wallPaperType, FilterType filterType);
    void BuildBasicComponent(std::function<void()> callbackEpisode, WallpaperType wallPaperType);
    void BuildBasicComponent(std::function<void()> callbackEpisode);

    void LoadSavedData() { SetCurGameMode(GameMode_Dragon::CombatMode); }

    // Counted for the simulator's summary: requested notes, and episodes put on the board by type.
    int EpisodesRequested() const { return _episodesRequested; }
    int EpisodesShown(EpisodeType type) const;
    int EpisodesShown() const;

    void Awake() override;
    void OnNotify(Container_SaveData& containerToSave, ObservableState state) override;

private:
    void Request(std::vector<EpisodeNote> notes);
    void StageByType(EpisodeNote& note);
    void ApplyEvolutionLike(EpisodeNote& note, FilterType filter);
    EpiIdleClicker* IdleClicker();
    void ResetIdleClicker();

    GameMode_Dragon _curGameMode = GameMode_Dragon::PreGameMode;
    EpisodeType _curEpiType = EpisodeType::PreStart;
    std::int32_t _curEpiSubNumber = 0;
    bool _isUnderEpisode = false;
    std::deque<EpisodeNote> _reservedEpisodes;
    std::function<void()> _callbackForBtnText;
    EpiIdleClicker* _epiIdleClicker = nullptr;
    int _episodesRequested = 0;
    std::array<int, 9> _episodesShown{};
};

}  // namespace ew
