#include "persistence/Saver.h"

#include "persistence/Loader.h"

#include <algorithm>
#include <exception>

#include "combat/Mng_PlayerSkill.h"
#include "core/GameServicesIdentity.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "core/PlaygroundScene.h"
#include "core/SceneNames.h"
#include "online/MyAzFunction.h"
#include "persistence/Loader.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Base64.h"
#include "savedata/LoadDataJsonUtility.h"
#include "savedata/PvpRecordCodec.h"
#include "savedata/SaveDataJsonUtility.h"
#include "story/Mng_Tutorial.h"
#include "story/StoryKeeper.h"

namespace ew {
namespace {

int CurGrowBodyLevel() {
    auto* skills = Mng_PlayerSkill::Instance();
    return skills ? skills->Controller().GetCurSkillLvl(SkillName::GrowBody) : 0;
}

bool IsFlaggedByGuard() {
    auto* mng = Mng_Game::Instance();
    return mng && mng->Guard().IsFlagged();
}

}  // namespace

bool Saver::IsDangerousSave() const {
    Game& game = Game::Current();
    if (game.ActiveSceneName() == kSceneIntro) {
        Trace::Warning("You cannot save during intro scn.");
        return true;
    }
    auto* tut = Mng_Tutorial::Instance();
    if (!tut || !tut->IsTutCompleted(Tut_Goal::BeLevelTwo)) {
        Trace::Warning("You cannot save before complete BELVLTWO_Tut.");
        return true;
    }
    auto* pg = PlaygroundScene::Instance();
    if (!pg || !pg->IsScnPGReadyToGo()) {
        Trace::Warning("You cannot save before ScnPG becomes ready.");
        return true;
    }
    if (CurGrowBodyLevel() <= 1) {
        Trace::Warning("You cannot save before getting GROWBODY Lvl 3.");
        return true;
    }
    return false;
}

Container_SaveData Saver::UpdateContainer() const {
    Container_SaveData record;
    // Fields no owner writes yet keep what the loaded record held, so what a
    // newer build saved survives an older one (an owner, once there, writes its
    // own value over it). The fields fixed at zero, and the one never saved,
    // are not carried.
    if (auto* mng = Mng_Game::Instance())
        if (const Container_SaveData* loaded = mng->ContainerLoaded()) {
            // The achievement cards write over their own entries; those of
            // cards this build does not have stay as they were.
            record.achvmntList = loaded->achvmntList;
            record.usedCouponNumbers = loaded->usedCouponNumbers;
            record.pvp_winningStreak = loaded->pvp_winningStreak;
            record.pvp_losingStreak = loaded->pvp_losingStreak;
            record.pvp_numBattle = loaded->pvp_numBattle;
            record.pvp_lastOpponentRank = loaded->pvp_lastOpponentRank;
            // The soul-piece machine writes its pool once the jewel store is
            // built; a save before that (in the intro, or a run without the
            // store) must not drop the draws the player has already fixed.
            record.diceResultPool_soulpieceMC = loaded->diceResultPool_soulpieceMC;
        }
    // The story keeper is a plain record of the run, not an observer: the saver
    // writes its rows as the loader reads them.
    Game::Current().Singleton<StoryKeeper>().WriteInto(record);
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(record, ObservableState::SaveRequest);
    return record;
}

std::string Saver::SerializeContainerAsJson(const Container_SaveData& record) const {
    return SaveDataJsonUtility::ToJson(record);
}

std::optional<std::string> Saver::Base64Encode(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    try {
        return ew::Base64Encode(*text);
    } catch (const std::exception&) {
        return std::string();
    }
}

bool Saver::SaveLocal(std::string_view key, bool needDiskWrite) {
    ++_localSaveRequests;
    if (IsDangerousSave()) return false;
    Trace::Msg("Confirmed your save request!. I will save soonest.");
    PrefStore& prefs = Game::Current().prefs();
    bool stored = false;
    try {
        Container_SaveData record = UpdateContainer();
        const std::string json = SaveDataJsonUtility::ToJson(record);
        const std::string encoded = ew::Base64Encode(json);
        // A slot is only ever replaced by text that reads back to the record
        // just gathered, so a writer fault can never cost the player a good save.
        const std::string decoded = ew::Base64Decode(encoded);
        auto readBack = LoadDataJsonUtility::FromJson(decoded);
        Container_SaveData expected = record;
        expected.savedGameMode = static_cast<std::int32_t>(GameMode_Dragon::CombatMode);
        std::vector<std::string> adjustments;
        if (json.empty() || encoded.empty() || !readBack || !Container_SaveData::Compare(expected, *readBack)) {
            EngineLog::Warning("error during hr save : the record does not read back as written; {} kept as it was",
                               key);
        } else if (std::string why = Loader::AdjustRecord(*readBack, adjustments); !why.empty()) {
            // The next start would refuse it: the slot keeps what it holds.
            EngineLog::Warning("error during hr save : the next start would refuse the record ({}); {} kept as it was",
                               why, key);
        } else {
            prefs.SetString(key, encoded);
            stored = true;
        }
    } catch (const std::exception& e) {
        EngineLog::Warning("error during hr save : {}", e.what());
    }
    if (stored) {
        _lastLocalKey = std::string(key);
        ++_localSavesAccepted;
    }
    if (needDiskWrite) {
        Trace::Msg("I will write saved data on disc.");
        const bool written = prefs.Save();
        // A background commit that ended before this one counts first.
        TakeCommitOutcome();
        NoteFlush(written);
    }
    return stored;
}

bool Saver::SaveLocalInBackground(std::string_view key) {
    if (!commitsInBackground) return SaveLocal(key, true);
    const bool stored = SaveLocal(key, false);
    // Flushed whether or not the slot was written, as a save to disk does.
    Game::Current().prefs().SaveInBackground();
    TakeCommitOutcome();
    return stored;
}

void Saver::TakeCommitOutcome() {
    if (auto outcome = Game::Current().prefs().TakeBackgroundResult()) NoteFlush(*outcome);
}

void Saver::SaveLocalFromSerializedData(std::string_view key, const std::string& serializedJson) {
    Trace::Msg("I will save directly from serialized json.");
    PrefStore& prefs = Game::Current().prefs();
    const std::string encoded = ew::Base64Encode(serializedJson);
    if (encoded.empty())
        EngineLog::Warning("error during hr save : empty text, {} kept as it was", key);
    else
        prefs.SetString(key, encoded);
    NoteFlush(prefs.Save());
}

void Saver::NoteFlush(bool written) {
    _lastFlushFailed = !written;
    if (!written) {
        ++_flushFailures;
        EngineLog::Error("the save could not be written to storage; the previous save on disk stays as it was");
    }
}

void Saver::SavePvpRecord(const std::vector<BattleResult>& records) {
    if (IsDangerousSave()) return;
    try {
        std::vector<BattleResult> kept(records.begin(),
                                       records.begin() + static_cast<std::ptrdiff_t>(std::min(records.size(), kMaxPvpRecords)));
        Game::Current().prefs().SetString(PVP_RECORD_KEY, ew::Base64Encode(PvpRecordCodec::Encode(kept)));
    } catch (const std::exception& e) {
        EngineLog::Warning("I catched Error during saving data for PvpRecord! : {}", e.what());
    }
}

// The two saves that leave the device share their refusals; the text to send,
// or why nothing may be sent.
std::optional<std::string> Saver::CloudSaveText(const char* cheaterMessage, DCSaveResult& refusal) const {
    if (IsDangerousSave() || CurGrowBodyLevel() < kMinGrowBodyForCloud) {
        Trace::Msg("dangerous save");
        refusal = DCSaveResult::Fail_DangerousSave;
        return std::nullopt;
    }
    if (IsFlaggedByGuard()) {
        Trace::Msg("{}", cheaterMessage);
        refusal = DCSaveResult::Fail_Cheater;
        return std::nullopt;
    }
    refusal = DCSaveResult::Fail_OthreReasons;
    if (!MyAzFunction::Instance()) return std::nullopt;
    try {
        return SaveDataJsonUtility::ToJson(UpdateContainer());
    } catch (const std::exception& e) {
        EngineLog::Warning("error during save : {}", e.what());
        return std::nullopt;
    }
}

bool Saver::RequestAzureCloudSave(std::function<void()> callback) {
    ++_cloudSaveRequests;
    Trace::Msg("I am trying to post savedata to cloud.");
    DCSaveResult refusal{};
    if (auto json = CloudSaveText("i dont provide cloud save for cheater", refusal))
        return MyAzFunction::Instance()->PostMySaveDataToGateway(*json, std::move(callback));
    if (callback) callback();
    return false;
}

bool Saver::RequestAzureDCSave(std::function<void(DCSaveResult)> callback) {
    Trace::Msg("I am trying to post savedata to cloud.");
    DCSaveResult refusal{};
    if (auto json = CloudSaveText("i dont clould save for cheater", refusal))
        return MyAzFunction::Instance()->PostDCSaveDataToGateway2(*json, std::move(callback));
    if (callback) callback(refusal);
    return false;
}

void Saver::SetCloudDocumentToLoad(const std::string& cloudDocumentID) {
    PrefStore& prefs = Game::Current().prefs();
    prefs.SetString(CUSTOMER_SUPPORT_DOC_ID_KEY, cloudDocumentID);
    prefs.Save();
    Trace::Msg("SetPlayerPref - cloudDocumentID : {}", cloudDocumentID);
}

}  // namespace ew
