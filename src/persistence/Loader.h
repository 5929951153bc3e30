#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LoadedRecord.h"
#include "savedata/BattleResult.h"
#include "savedata/Container_SaveData.h"

namespace ew {

// Prepares the candidate records at start-up (customer-service document, the
// two local slots, the cloud) and applies the chosen one to the owners that
// live for the whole run. A record is applied whole or not at all.
class Loader : public LoadedRecord {
public:
    // Where unreadable slot texts are kept before a new game may overwrite the slots.
    static constexpr const char* kKeptAsideSuffix = ".unreadable.";
    static constexpr int kMaxKeptAside = 5;

    struct ContainerPrepareResult {
        bool gotResponse = false;
        std::shared_ptr<Container_SaveData> container;
        std::optional<std::string> sourceString;
        // Read, but refused when it came to applying it.
        bool refused = false;
        void WriteResult(std::shared_ptr<Container_SaveData> c, std::optional<std::string> source) {
            container = std::move(c);
            sourceString = std::move(source);
            gotResponse = true;
            refused = false;
        }
    };

    std::vector<std::int32_t> savedHelperFieldCollectable;
    std::int32_t curSkinName = 0;
    std::int32_t curPetName = 0;
    std::vector<std::int32_t> completedTutList;
    std::vector<std::array<std::int32_t, 3>> acvmntList;
    std::optional<std::vector<BattleResult>> loadedPvpRecord;

    const Container_SaveData* ContainerLoaded() const override { return _containerLoaded.get(); }

    void PrepareFirstChoiceContainer();
    void PrepareSecondChoiceContainer();
    void PrepareThirdChoiceContainer();
    bool GotResponseFromFirstChoiceCont() const { return _contPrepareResultFromCustomerService.gotResponse; }
    bool GotResponseFromSecondChoiceCont() const {
        return _contPrepareResultFromLocalHR.gotResponse && _contPrepareResultFromLocalHR_backup.gotResponse;
    }
    bool GotResponseFromThirdChoiceCont() const {
        return _contPrepareResultFromDeviceChange.gotResponse && _contPrepareResultFromRegularCloud.gotResponse;
    }
    bool AssignFirstChoiceContainer();
    bool AssignSecondChoiceContainer();
    bool AssignThirdChoiceContainer();
    void CompleteLoadProcess();
    void LoadPvpRecord();

    std::shared_ptr<Container_SaveData> DeserializeJsonData(const std::optional<std::string>& text);
    // Applies the result's record; `storeAsBackup` (a cloud or document text)
    // goes to the backup slot only once it has been applied.
    bool AssignContainerToGame(ContainerPrepareResult& result, bool storeAsBackup = false);
    bool AssignContainerToGame(ContainerPrepareResult& main, ContainerPrepareResult& backup);
    static int GetGrowBodyLvl(const Container_SaveData& record);
    static std::string Base64Decode(std::string_view text);
    // Counts in a save are bounded before any arithmetic: far above what play
    // reaches, far below where adding to them could overflow.
    static constexpr std::int32_t kMaxSavedWave = 1'000'000;
    static constexpr std::int32_t kMaxSavedCounter = 1'000'000'000;
    // Brings the record to what its owners make of such values on load (the
    // coin cap, the skill table's levels, the soul-piece requirement; unknown
    // rows dropped, a malformed collectable pair started afresh, counts
    // bounded), listing each change. Returns why it cannot be applied at all,
    // or nothing. The load, the save check and the saver all use it.
    static std::string AdjustRecord(Container_SaveData& record, std::vector<std::string>& adjustments);
    // The wave the playground resumes at for this record.
    static int StartWaveOf(const Container_SaveData& record);

    // What the next start would do with a slot's stored (base64) text, by the
    // very rules it applies: nothing there, apply it as it is, apply it with
    // the listed adjustments, or refuse it for the reason given. Judged by the
    // current game's tables and owners (a tool builds a game first); changes nothing.
    struct SlotVerdict {
        enum class Kind { Empty, Readable, Adjusted, Refused };
        Kind kind = Kind::Empty;
        std::vector<std::string> adjustments;
        std::string reason;
        std::string version;
        int growBodyLevel = 0;
        int wave = 0;
    };
    static SlotVerdict CheckSlotText(const std::optional<std::string>& stored);

    // Tests and tools: apply a record as if it had been chosen at start-up.
    bool AcceptContainer(const Container_SaveData& record);

    const ContainerPrepareResult& MainResult() const { return _contPrepareResultFromLocalHR; }
    const ContainerPrepareResult& BackupResult() const { return _contPrepareResultFromLocalHR_backup; }

private:
    void ApplyToOwners(const Container_SaveData& record);
    void ResetOwnersToNewGame();
    void KeepAsideUnreadable(const char* key);
    void PrepareFromGateway(ContainerPrepareResult& into, bool deviceChange, const std::string& id);

    std::shared_ptr<Container_SaveData> _containerLoaded;
    ContainerPrepareResult _contPrepareResultFromLocalHR;
    ContainerPrepareResult _contPrepareResultFromLocalHR_backup;
    ContainerPrepareResult _contPrepareResultFromCustomerService;
    ContainerPrepareResult _contPrepareResultFromDeviceChange;
    ContainerPrepareResult _contPrepareResultFromRegularCloud;
};

}  // namespace ew
