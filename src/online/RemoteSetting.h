#pragma once
#include "platform/Game.h"

namespace ew {

// The operators' remote setting. A placeholder until the setting fetch is
// built: the built-in setting stays in force and a requested fetch ends at
// once with nothing fetched, as it does offline.
class RemoteSetting : public Component {
public:
    enum class LoadResult { Not_Loaded_Yet = 0, OK = 1, Fail = 2, Obsolete = 3 };

    static RemoteSetting* Instance();

    LoadResult M_LoadResult() const { return _loadResult; }
    void SetM_LoadResult(LoadResult r) { _loadResult = r; }
    // Ignored while a fetch runs; the placeholder never has one running.
    void RequestRemoteSetting(int timeout, float trialInterval, int maxTrialPerAddr);
    int FetchesRequested() const { return _fetchesRequested; }

private:
    LoadResult _loadResult = LoadResult::Not_Loaded_Yet;
    int _fetchesRequested = 0;
};

}  // namespace ew
