#pragma once

namespace ew {

// How a device-change save through the gateway ended.
enum class DCSaveResult {
    Success = 0,
    Fail_DangerousSave = 1,
    Fail_Cheater = 2,
    Fail_PlayCenter_Login_Required = 3,
    Fail_EmptySaveString = 4,
    Fail_ServerMaintenance = 5,
    Fail_OthreReasons = 6,
};

}  // namespace ew
