#include "online/MyAzFunction.h"

#include "core/GameServicesIdentity.h"
#include "core/Mng_Game.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

MyAzFunction* MyAzFunction::Instance() { return InstanceOf<MyAzFunction>(); }

bool MyAzFunction::IsSignedInOrEditor() {
    auto* mng = Mng_Game::Instance();
    if (mng && mng->GetCurEnv() == RunningEnv::Editor) return true;
    const auto* id = Game::Current().FindSingleton<GameServicesIdentity>();
    return id && id->isConnected;
}

std::string MyAzFunction::AccountId() {
    const auto* id = Game::Current().FindSingleton<GameServicesIdentity>();
    return id ? id->playerId : std::string();
}

bool MyAzFunction::PostMySaveDataToGateway(const std::string& saveStr, std::function<void()> callback) {
    if (!IsSignedInOrEditor() || saveStr.empty()) {
        if (callback) callback();
        return false;
    }
    Trace::Msg("placeholder gateway: no connection yet, cloud save not sent");
    if (callback) callback();
    return false;
}

void MyAzFunction::GetUserSaveDataFromGateway(const std::string& userID, LoadCallback callback) {
    if (userID.empty()) {
        if (callback) callback(false, "cannot request emppty or null ID doucment");
        return;
    }
    Trace::Msg("placeholder gateway: no connection yet, cloud load not sent");
    if (callback) callback(false, "failed to get load data");
}

bool MyAzFunction::PostDCSaveDataToGateway2(const std::string& saveStr,
                                            std::function<void(DCSaveResult)> callback) {
    if (!IsSignedInOrEditor()) {
        if (callback) callback(DCSaveResult::Fail_PlayCenter_Login_Required);
        return false;
    }
    if (saveStr.empty()) {
        if (callback) callback(DCSaveResult::Fail_EmptySaveString);
        return false;
    }
    Trace::Msg("placeholder gateway: no connection yet, device-change save not sent");
    if (callback) callback(DCSaveResult::Fail_OthreReasons);
    return false;
}

void MyAzFunction::GetDCDataFromGateway2(const std::string& userID, LoadCallback callback) {
    if (userID.empty()) {
        if (callback) callback(false, "cannot request null or empty user id data");
        return;
    }
    Trace::Msg("placeholder gateway: no connection yet, device-change load not sent");
    if (callback) callback(false, "failed to get dc_load.");
}

void MyAzFunction::PostConfirmDCDataLoadFromGateWay2() {
    if (!IsSignedInOrEditor()) return;
    Trace::Msg("placeholder gateway: no connection yet, device-change confirmation not sent");
}

void MyAzFunction::ReportCorruptedSaveData(const std::string& reason, const std::string& data) {
    EngineLog::Warning("I will report corrupted save data to server");
    if (data.empty() || !IsSignedInOrEditor()) return;
    _corruptionReasons.push_back(reason);
    Trace::Msg("placeholder gateway: no connection yet, corrupted-save report ({}) not sent", reason);
}

}  // namespace ew
