#pragma once
#include <functional>
#include <map>
#include <string>

#include "online/DCSaveResult.h"
#include "online/RawUserInfoFromServer.h"
#include "platform/Game.h"
#include "platform/HttpClient.h"

namespace ew {

// The game's only client of the gateway: cloud saves, device-change saves,
// arena resumes, checkpoints and corrupted-save reports. Each request is sent
// on its own and answered through its own callback; several may be in flight.
class MyAzFunction : public Component {
public:
    using LoadCallback = std::function<void(bool success, const std::string& bodyOrReason)>;
    using ResumeCallback = std::function<void(const RawUserInfoFromServer& resume)>;
    static constexpr double kGatewayTimeout = 15;
    static constexpr double kGateway2Timeout = 20;
    static constexpr const char* kMaintenanceMark = "Under Maintenance";

    // Who hears how an opponent request went: the arena's blocker and its
    // opponent handler.
    struct OpponentListener {
        virtual ~OpponentListener() = default;
        virtual void OnBlockerText(const std::string& text, bool showRetry) = 0;
        virtual void OnRetrieveOppoentResume(const RawUserInfoFromServer& resume) = 0;
    };

    static MyAzFunction* Instance();
    // The guard of the requests that need an account: signed in, or the development environment.
    static bool IsSignedInOrEditor();
    // The game-services account id; empty when not signed in.
    static std::string AccountId();
    // The reply body, trimmed of blanks, is the server's maintenance mark.
    static bool IsMaintenanceMark(const std::string& body);

    void RegisterMe();
    void AddTimestampByCheckpoint(const std::string& checkpointID);
    void GetOpponentResume(int rank);
    void GetOtherUserResume(const std::string& userID, ResumeCallback callback);
    // False when nothing was sent; the callback runs whatever the outcome.
    bool PostMySaveDataToGateway(const std::string& saveStr, std::function<void()> callback);
    void GetUserSaveDataFromGateway(const std::string& userID, LoadCallback callback);
    bool PostDCSaveDataToGateway2(const std::string& saveStr, std::function<void(DCSaveResult)> callback);
    void GetDCDataFromGateway2(const std::string& userID, LoadCallback callback);
    void PostConfirmDCDataLoadFromGateWay2();
    void ReportCorruptedSaveData(const std::string& reason, const std::string& data);

    void SetOpponentListener(OpponentListener* listener) { _opponentListener = listener; }

    // What went out and how much of it failed, for the simulator's summary.
    const std::map<int, int>& RequestsByOpcode() const { return _requestsByOpcode; }
    int Failures() const { return _failures; }
    int InFlight() const { return _inFlight; }
    // The reasons of the corrupted-save reports this run sent.
    const std::vector<std::string>& CorruptionReasonsSeen() const { return _corruptionReasons; }

private:
    using ReplyHandler = std::function<void(const HttpResponse& reply, double seconds)>;
    // Both post `strToPost` to the address the setting in force names now.
    void ConnectGateway(int opCode, std::string strToPost, ReplyHandler handler);
    void ConnectGateway2(int opCode, std::string strToPost, ReplyHandler handler);
    Routine Transport(int opCode, std::string address, double timeout, std::string strToPost, ReplyHandler handler);
    void LogFailure(const char* label, const HttpResponse& reply);

    OpponentListener* _opponentListener = nullptr;
    std::map<int, int> _requestsByOpcode;
    int _failures = 0;
    int _inFlight = 0;
    std::vector<std::string> _corruptionReasons;
};

}  // namespace ew
