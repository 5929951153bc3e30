#pragma once
#include <vector>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Object.h"
#include "story/EpisodeNote.h"

namespace ew {

class Container_SaveData;

// Owns the game mode. Episodes cannot be shown yet: a requested episode ends
// at once, as if it had been read, and its callback runs; the game stays in (or
// returns to) combat mode.
class Mng_Episode : public Component, public IObserver<Container_SaveData> {
public:
    static Mng_Episode* Instance();

    GameMode_Dragon CurGameMode() const { return _curGameMode; }
    void SetCurGameMode(GameMode_Dragon mode);
    bool IsCombatMode() const { return _curGameMode == GameMode_Dragon::CombatMode; }
    // Whether an episode is playing right now (nothing when there is no episode manager).
    static bool IsEpisodeModeNow() {
        auto* epi = Instance();
        return epi && epi->_curGameMode == GameMode_Dragon::EpisodeMode;
    }
    EpisodeType CurEpiType() const { return _curEpiType; }

    void RequestEpisode(std::vector<EpisodeNote> episodeNotes);
    void LoadSavedData() { SetCurGameMode(GameMode_Dragon::CombatMode); }
    int EpisodesRequested() const { return _episodesRequested; }

    void Awake() override;
    void OnNotify(Container_SaveData& containerToSave, ObservableState state) override;

private:
    GameMode_Dragon _curGameMode = GameMode_Dragon::PreGameMode;
    EpisodeType _curEpiType = EpisodeType::PreStart;
    int _episodesRequested = 0;
};

}  // namespace ew
