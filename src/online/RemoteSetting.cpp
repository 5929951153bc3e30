#include "online/RemoteSetting.h"

#include "platform/Trace.h"

namespace ew {

RemoteSetting* RemoteSetting::Instance() { return InstanceOf<RemoteSetting>(); }

void RemoteSetting::RequestRemoteSetting(int timeout, float trialInterval, int maxTrialPerAddr) {
    ++_fetchesRequested;
    Trace::Msg("placeholder remote setting: no fetch ({}s, {}s apart, {} per address); the built-in setting stays",
               timeout, trialInterval, maxTrialPerAddr);
}

}  // namespace ew
