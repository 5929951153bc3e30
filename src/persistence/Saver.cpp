#include "persistence/Saver.h"

#include "core/Mng_Scn_Playground.h"
#include "core/ObserverLocator.h"
#include "persistence/Container_SaveData.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

bool Saver::SaveLocal(std::string_view key, bool needDiskWrite) {
    ++_localSaveRequests;
    auto* pg = Mng_Scn_Playground::Instance();
    if (!pg || !pg->IsScnPGReadyToGo()) {
        Trace::Warning("Playground scene is not ready, I cannot save: {}", key);
        return false;
    }
    Container_SaveData record;
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(record, ObservableState::SaveRequest);
    Trace::Msg("placeholder saver: record gathered for {}, nothing written (no slot format yet)", key);
    _lastLocalKey = std::string(key);
    ++_localSavesAccepted;
    if (needDiskWrite) Game::Current().prefs().Save();
    return true;
}

void Saver::RequestAzureCloudSave(CloudSaveCallback callback) {
    ++_cloudSaveRequests;
    Trace::Msg("placeholder saver: no gateway, cloud save refused");
    if (callback) callback(false, "not signed in");
}

}  // namespace ew
