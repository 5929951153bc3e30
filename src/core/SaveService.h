#pragma once
// What the kernel asks of the saver without including it: the back key's quit
// and the app's pause flush the main slot, and the quit waits for the cloud.
#include <functional>
#include <string_view>

namespace ew {

class SaveService {
public:
    static constexpr const char* MAIN_SAVE_KEY_HR = "hr_MainSaveKey";
    static constexpr const char* BACKUP_SAVE_KEY_HR = "hr_BackupSaveKey";
    static constexpr const char* kMainSaveKey = MAIN_SAVE_KEY_HR;
    static constexpr const char* kBackupSaveKey = BACKUP_SAVE_KEY_HR;

    virtual ~SaveService() = default;
    // Returns whether the slot was written.
    virtual bool SaveLocal(std::string_view jsonSaveKey, bool needDiskWrite) = 0;
    // The callback runs when the attempt ends, whatever its outcome; true when a request went out.
    virtual bool RequestAzureCloudSave(std::function<void()> callback) = 0;
};

}  // namespace ew
