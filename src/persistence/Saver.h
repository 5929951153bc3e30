#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveService.h"
#include "online/DCSaveResult.h"
#include "savedata/BattleResult.h"
#include "savedata/Container_SaveData.h"

namespace ew {

// Performs every save: the two local slots, the arena record list, and the
// cloud and device-change saves through the gateway. It keeps no state of its
// own beyond counters for the summary; each save gathers a fresh record from
// the owners of its fields.
class Saver : public SaveService {
public:
    static constexpr const char* CUSTOMER_SUPPORT_DOC_ID_KEY = "cloudDocumentID";
    static constexpr const char* DC_DOC_ID_KEY = "dc_doc_id_key";
    static constexpr const char* PVP_RECORD_KEY = "BattleResults";
    static constexpr std::size_t kMaxPvpRecords = 20;
    static constexpr int kMinGrowBodyForCloud = 60;

    using DCSaveResult = ew::DCSaveResult;

    bool SaveLocal(std::string_view jsonSaveKey, bool needDiskWrite) override;
    // The automatic saves: the slot is written at once, its commit to disk
    // runs without the frame waiting for it; the outcome counts when it ends.
    bool SaveLocalInBackground(std::string_view jsonSaveKey);
    // Off for runs faster than real time (screenshots), where the picture of a
    // frame must show what that frame's save came to.
    bool commitsInBackground = true;
    // Takes in the outcome of background commits that have ended, if any.
    void TakeCommitOutcome();
    void SaveLocalFromSerializedData(std::string_view hrSaveKey, const std::string& serializedJson);
    void SavePvpRecord(const std::vector<BattleResult>& records);
    bool IsDangerousSave() const;
    bool RequestAzureCloudSave(std::function<void()> callback) override;
    bool RequestAzureDCSave(std::function<void(DCSaveResult)> callback);
    void SetCloudDocumentToLoad(const std::string& cloudDocumentID);
    Container_SaveData UpdateContainer() const;
    std::string SerializeContainerAsJson(const Container_SaveData& record) const;
    static std::optional<std::string> Base64Encode(std::optional<std::string_view> text);

    int LocalSavesAccepted() const { return _localSavesAccepted; }
    int LocalSaveRequests() const { return _localSaveRequests; }
    int CloudSaveRequests() const { return _cloudSaveRequests; }
    const std::string& LastLocalKey() const { return _lastLocalKey; }
    // Whether the newest flush to storage failed (a full disk, a size limit, a
    // locked file), and how many have failed in this run: hosts report these.
    bool LastFlushFailed() const { return _lastFlushFailed; }
    int FlushFailures() const { return _flushFailures; }

private:
    std::optional<std::string> CloudSaveText(const char* cheaterMessage, DCSaveResult& refusal) const;

    void NoteFlush(bool written);

    bool _lastFlushFailed = false;
    int _flushFailures = 0;
    int _localSavesAccepted = 0;
    int _localSaveRequests = 0;
    int _cloudSaveRequests = 0;
    std::string _lastLocalKey;
};

}  // namespace ew
