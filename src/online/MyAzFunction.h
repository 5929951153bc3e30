#pragma once
#include <functional>
#include <string>
#include <vector>

#include "online/DCSaveResult.h"
#include "platform/Object.h"

namespace ew {

// The client of the studio's gateway: cloud saves, device-change saves and
// corrupted-save reports. Until the online services come into the game this
// stand-in keeps every guard of the real client, sends nothing and answers each
// request that would go out as a failed one ("not signed in"), so every caller
// runs its failure path exactly as it would offline.
class MyAzFunction : public Component {
public:
    using LoadCallback = std::function<void(bool success, const std::string& bodyOrReason)>;

    static MyAzFunction* Instance();
    // The guard of the requests that need an account: signed in, or the development environment.
    static bool IsSignedInOrEditor();
    // The game-services account id; empty when not signed in.
    static std::string AccountId();

    // False when nothing was sent; the callback runs whatever the outcome.
    bool PostMySaveDataToGateway(const std::string& saveStr, std::function<void()> callback);
    void GetUserSaveDataFromGateway(const std::string& userID, LoadCallback callback);
    bool PostDCSaveDataToGateway2(const std::string& saveStr, std::function<void(DCSaveResult)> callback);
    void GetDCDataFromGateway2(const std::string& userID, LoadCallback callback);
    void PostConfirmDCDataLoadFromGateWay2();
    void ReportCorruptedSaveData(const std::string& reason, const std::string& data);

    // What a signed-in client would have reported, for tests and support runs.
    const std::vector<std::string>& CorruptionReasonsSeen() const { return _corruptionReasons; }

private:
    std::vector<std::string> _corruptionReasons;
};

}  // namespace ew
