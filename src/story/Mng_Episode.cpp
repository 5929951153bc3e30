#include "story/Mng_Episode.h"

#include "core/GameRequests.h"
#include "core/ObserverLocator.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {

Mng_Episode* Mng_Episode::Instance() { return InstanceOf<Mng_Episode>(); }

void Mng_Episode::Awake() { ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this); }

void Mng_Episode::SetCurGameMode(GameMode_Dragon mode) {
    if (mode == _curGameMode) return;
    if (mode == GameMode_Dragon::CombatMode) game().SetTimeScale(1);
    if (mode == GameMode_Dragon::EpisodeMode) game().SetTimeScale(0);
    _curGameMode = mode;
    // A story moment is read over the battlefield, never behind a menu.
    if (mode == GameMode_Dragon::EpisodeMode) GameRequests::Of(game()).dismissFloatMenu.Ask();
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::GameModeChange);
}

void Mng_Episode::RequestEpisode(std::vector<EpisodeNote> notes) {
    for (auto& note : notes) {
        ++_episodesRequested;
        _curEpiType = note.epiType;
        Trace::Msg("placeholder episode manager: episode {} {} ends as read", ToString(note.epiType),
                   note.epiSubNumber);
        // Copied out first: a callback may request the next episode.
        auto cb = std::move(note.callbackEpisode);
        note.callbackEpisode = nullptr;
        if (cb) cb();
    }
    SetCurGameMode(GameMode_Dragon::CombatMode);
}

void Mng_Episode::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    record.savedGameMode = static_cast<std::int32_t>(_curGameMode);
}

}  // namespace ew
