#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace ew {

// Builds a save record and writes it out. This first version gathers the
// record from its owners but writes nothing: the slot format does not exist
// yet, and a slot holding anything else would read as a corrupt save later.
// It still refuses to save before the playground is ready and flushes the
// preference store when asked, so the save timers and the quit path are real.
class Saver {
public:
    static constexpr const char* kMainSaveKey = "hr_MainSaveKey";
    static constexpr const char* kBackupSaveKey = "hr_BackupSaveKey";

    using CloudSaveCallback = std::function<void(bool success, const std::string& message)>;

    // Returns whether the save was accepted.
    bool SaveLocal(std::string_view key, bool needDiskWrite);
    // Without a gateway every cloud save is refused, and the callback (if any)
    // runs at once with the refusal.
    void RequestAzureCloudSave(CloudSaveCallback callback);

    int LocalSavesAccepted() const { return _localSavesAccepted; }
    int LocalSaveRequests() const { return _localSaveRequests; }
    int CloudSaveRequests() const { return _cloudSaveRequests; }
    const std::string& LastLocalKey() const { return _lastLocalKey; }

private:
    int _localSavesAccepted = 0;
    int _localSaveRequests = 0;
    int _cloudSaveRequests = 0;
    std::string _lastLocalKey;
};

}  // namespace ew
