#pragma once
#include <string>

#include "online/Setting.h"
#include "platform/Game.h"
#include "platform/HttpClient.h"

namespace ew {

// The operators' setting, fetched once at start (and again from the coupon
// buttons after a failure). The built-in setting is in force until a valid
// file arrives, so every reader always has a complete one.
class RemoteSetting : public Component {
public:
    enum class LoadResult { Not_Loaded_Yet = 0, OK = 1, Fail = 2, Obsolete = 3 };
    static constexpr const char* LATEST_USED_ALT_ADDR_KEY = "latestUsedSettingAltAddr";

    static RemoteSetting* Instance();
    // The setting in force: this run's, or the built-in one when none is running.
    static const Setting& Current();

    void Awake() override;

    const Setting& CurSetting() const { return _curSetting; }
    LoadResult M_LoadResult() const { return _loadResult; }
    void SetM_LoadResult(LoadResult r) { _loadResult = r; }
    bool IsWaitingForSetting() const { return isWaitingForSetting; }
    // Ignored while a fetch runs.
    void RequestRemoteSetting(int timeout, float trialInterval, int maxTrialPerAddr);
    int FetchesRequested() const { return _fetchesRequested; }

private:
    Routine GetSetting(int timeout, float trialInterval, int maxTrialPerAddr);
    Routine RequestAddress(std::string address, int timeout, const char* errorLabel, HttpResponse& out);
    bool Accept(const std::string& body, const char* successLog);
    void EndAsFailed(bool withFinalWarning);

    Setting _curSetting;
    LoadResult _loadResult = LoadResult::Not_Loaded_Yet;
    bool isWaitingForSetting = false;
    int _fetchesRequested = 0;
};

}  // namespace ew
