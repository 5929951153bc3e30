/*
 * Brings saved text back into the running game. The Prepare methods read customer service, the two
 * local slots or the gateway and leave each outcome in a ContainerPrepareResult; the Assign
 * methods consume those results, so a source has to be prepared, and its reply in, before it is
 * assigned. AssignContainerToGame has AdjustRecord judge and repair the record, hands it out
 * through ApplyToOwners, and resets the owners to a new game if that throws. CheckSlotText runs
 * the same parsing and repair on a stored slot without applying it. Local texts are Base64, while
 * gateway texts are parsed as they come.
 */
#include "persistence/Loader.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <stdexcept>

#include "combat/Mng_PlayerSkill.h"
#include "combat/SkillController.h"
#include "core/Mng_Game.h"
#include "combat/EachSkillStatus.h"
#include "data/DBLocator.h"
#include "data/SkillDB.h"
#include "data/UnitDB.h"
#include "economy/Mng_Drop.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "online/MyAzFunction.h"
#include "persistence/Saver.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Base64.h"
#include "savedata/LoadDataJsonUtility.h"
#include "savedata/PvpRecordCodec.h"
#include "story/StoryKeeper.h"

namespace ew {
namespace {

PrefStore& Prefs() { return Game::Current().prefs(); }

// A cast to an enum accepts any number, so membership is tested by a round trip: the code becomes
// a name, the name becomes a code again, and the two codes must agree.
template <typename E>
bool IsMember(std::int32_t code) {
    E out{};
    return FromString(ToString(static_cast<E>(code)), out) && static_cast<std::int32_t>(out) == code;
}

// The report consists of the source text, so a result without one is not reported.
void Report(const std::string& reason, const std::optional<std::string>& source) {
    if (!source || source->empty()) return;
    if (auto* gateway = MyAzFunction::Instance()) gateway->ReportCorruptedSaveData(reason, *source);
}

// "id,quantity,spared": an achievement entry split into its three numbers.
bool SplitAchievement(const std::string& entry, std::array<std::int32_t, 3>& out) {
    out = {0, 0, 0};
    std::size_t start = 0;
    for (int column = 0;; ++column) {
        // A fourth column fails the entry: "1,2,3,4" is refused when column reaches 3.
        if (column >= 3) return false;
        const std::size_t comma = entry.find(',', start);
        const std::string_view piece(entry.data() + start,
                                     (comma == std::string::npos ? entry.size() : comma) - start);
        auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out[static_cast<std::size_t>(column)]);
        // The whole piece must be a number: "5x" stops at the x and an empty piece, as in "7,,1",
        // does not parse, so both are refused.
        if (ec != std::errc() || p != piece.data() + piece.size()) return false;
        // Running out of commas is success at any column; "7,2" gives 7, 2, 0 because `out` was
        // zeroed first.
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

}  // namespace

std::string Loader::Base64Decode(std::string_view text) { return ew::Base64Decode(text); }

// Null stands for both missing and unreadable text, but only unreadable text is reported.
// Exceptions from the parser stop here, so the Prepare methods can pass the outcome straight to
// WriteResult.
std::shared_ptr<Container_SaveData> Loader::DeserializeJsonData(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        Trace::Msg("saved hr data string is null or empty");
        return nullptr;
    }
    try {
        std::unique_ptr<Container_SaveData> record = LoadDataJsonUtility::FromJson(*text);
        return std::shared_ptr<Container_SaveData>(std::move(record));
    } catch (const std::exception& e) {
        EngineLog::Warning("I catched Error during deserializing hr saved data! : {}", e.what());
        Report("deserialization", text);
        return nullptr;
    }
}

// The level by which records are compared and judged. -1 means the record has no skill list and 0
// that the list has no GrowBody row; callers test for <= 0, which covers both. The first matching
// row counts.
int Loader::GetGrowBodyLvl(const Container_SaveData& record) {
    if (!record.skills) {
        EngineLog::Warning("I cannot get growbody skill level from container_SaveData : no skills");
        return -1;
    }
    for (const auto& row : *record.skills)
        if (row[0] == static_cast<std::int32_t>(SkillName::GrowBody)) return row[1];
    return 0;
}

// A field boss that was just killed means the saved wave is finished, so play starts on the next
// one: wave 12 gives 13. In other states the saved wave itself is used, and a count below 1 is
// read as 1.
int Loader::StartWaveOf(const Container_SaveData& r) {
    const int wave = r.curWaveCount >= 1 ? r.curWaveCount : 1;
    const bool justKilled = r.savedDungeonName == static_cast<std::int32_t>(DungeonName::Field) &&
                            r.bossTrial == static_cast<std::int32_t>(BossTrial::JustKilled);
    return justKilled ? wave + 1 : wave;
}

// Returns the reason a record is refused, or empty text when it may be applied. The record is
// changed in place and each change is logged and added to `adjustments`. All refusals come before
// the first change, so a refused record is neither altered nor given adjustments.
std::string Loader::AdjustRecord(Container_SaveData& r, std::vector<std::string>& adjustments) {
    // An owner that is not there judges nothing: its slice is left as it is.
    const bool inGame = Game::CurrentOrNull() != nullptr;
    // With no game running these stay null, so a slot can still be judged: the checks that need an
    // owner are passed over and the plain range checks go on.
    auto* wallet = inGame ? UserProperty::Instance() : nullptr;
    auto* skills = inGame ? Mng_PlayerSkill::Instance() : nullptr;
    auto* items = inGame ? Mng_Item::Instance() : nullptr;
    const DBLocator* tables = inGame ? DBLocator::Instance() : nullptr;
    const UnitDB* units = tables ? tables->UnitTable() : nullptr;
    auto adjust = [&](std::string what) {
        EngineLog::Warning("the loaded record is adjusted: {}", what);
        adjustments.push_back(std::move(what));
    };
    // Used for counters where a nearby value is acceptable: a killCount of -3 becomes 0 and is
    // noted, while a value already in range passes silently.
    auto bound = [&](const char* field, std::int32_t& v, std::int32_t lo, std::int32_t hi) {
        const std::int32_t b = std::clamp(v, lo, hi);
        if (b != v) adjust(fmt::format("{} {} bounded to {}", field, v, b));
        v = b;
    };

    // What cannot be applied at all: a record without the dragon's levels or
    // its soul pieces, a dragon below level 1, money below zero, an
    // achievement entry that is not three numbers.
    if (!r.skills) return "skills missing";
    // Also catches a skill list that has no GrowBody row, for which the level comes back as 0.
    if (GetGrowBodyLvl(r) <= 0) return "GrowBody level below 1";
    if (!r.skinsThatIHave) return "skinsThatIHave missing";
    if (r.numCoin < 0) return fmt::format("numCoin out of range: {}", r.numCoin);
    if (r.numJewel < 0) return fmt::format("numJewel out of range: {}", r.numJewel);
    if (r.numBattleCoin < 0) return fmt::format("numBattleCoin out of range: {}", r.numBattleCoin);
    // The numbers are thrown away here; this pass only proves that the later split in
    // ApplyToOwners will succeed, before an owner has been touched.
    for (const auto& entry : r.achvmntList.value_or(std::vector<std::string>{})) {
        std::array<std::int32_t, 3> parts{};
        if (!SplitAchievement(entry, parts)) return fmt::format("achvmntList entry '{}' is not three numbers", entry);
    }

    // The rest is brought to what its owner makes of it on load, and said.
    if (r.numCoin > UserProperty::kMaxCoin) {
        adjust(fmt::format("numCoin {} clamped to the cap {}", r.numCoin, UserProperty::kMaxCoin));
        r.numCoin = UserProperty::kMaxCoin;
    }
    // 0 is accepted without a lookup, being the value the record is given when the name is
    // unknown.
    if (r.savedDungeonName != 0 && !IsMember<DungeonName>(r.savedDungeonName)) {
        adjust(fmt::format("savedDungeonName {} unknown: the game resumes in the field", r.savedDungeonName));
        r.savedDungeonName = 0;
    }
    // The list is a pair, index and wave, so any other length cannot be read and the whole list is
    // dropped.
    if (r.savedHelperCollectable && r.savedHelperCollectable->size() != 2) {
        adjust(fmt::format("savedHelperCollectable has {} entries: the field collectables start afresh",
                           r.savedHelperCollectable->size()));
        r.savedHelperCollectable.reset();
    }
    // Wave and kill counts are bounded before anything adds to them.
    bound("curWaveCount", r.curWaveCount, 1, kMaxSavedWave);
    bound("killCount", r.killCount, 0, kMaxSavedCounter);
    bound("pvp_winningStreak", r.pvp_winningStreak, 0, kMaxSavedCounter);
    bound("pvp_losingStreak", r.pvp_losingStreak, 0, kMaxSavedCounter);
    bound("pvp_numBattle", r.pvp_numBattle, 0, kMaxSavedCounter);
    bound("pvp_lastOpponentRank", r.pvp_lastOpponentRank, 0, kMaxSavedCounter);

    // Each row is looked up once: `keep` drops an unknown row (false) or brings
    // a known one into its range.
    auto keepRows = [](Container_SaveData::Grid2& rows, auto&& keep) {
        // Compacts in place: `kept` never runs ahead of the row being read, so no unread row is
        // overwritten. With rows A, X, B and X unknown, B moves to place 1 and the list shrinks to
        // two. `keep` takes the row by reference, so the copy already carries the corrected value.
        std::size_t kept = 0;
        for (auto& row : rows)
            if (keep(row)) rows[kept++] = row;
        rows.resize(kept);
    };
    if (skills) keepRows(*r.skills, [&](auto& row) {
        const EachSkillStatus* held = skills->Controller().GetSkill(static_cast<SkillName>(row[0]));
        if (!held) {
            adjust(fmt::format("skills row of unknown skill {} dropped", row[0]));
            return false;
        }
        // A row for a known skill means at least level 1, so 0 is raised to 1; with a maximum of
        // 50, a saved 70 becomes 50.
        const std::int32_t level = std::clamp(row[1], 1, held->GetMaxLevel());
        if (level != row[1]) adjust(fmt::format("skills level {} of skill {} clamped to {}", row[1], row[0], level));
        row[1] = level;
        return true;
    });
    // Shared by dragons and pets, which differ only in the wallet lookup. Without a wallet there
    // is nothing to measure the rows against, and they stay as they are.
    auto pieces = [&](const char* field, std::optional<Container_SaveData::Grid2>& rows, bool pets) {
        if (!rows || !wallet) return;
        keepRows(*rows, [&](auto& row) {
            const auto skin = static_cast<CharSkinName>(row[0]);
            const SoulPiece* sp = pets ? wallet->GetPetSoulPiece(skin) : wallet->GetDraSoulPiece(skin);
            if (!sp) {
                adjust(fmt::format("{} row of unknown skin {} dropped", field, row[0]));
                return false;
            }
            // Pieces count only up to the quantity needed to own the skin: if that is 30, a saved
            // 45 becomes 30 and -2 becomes 0.
            const std::int32_t held = std::clamp(row[1], 0, sp->RequiedQtyToOwn());
            if (held != row[1]) adjust(fmt::format("{} pieces {} of skin {} clamped to {}", field, row[1], row[0], held));
            row[1] = held;
            return true;
        });
    };
    pieces("skinsThatIHave", r.skinsThatIHave, false);
    pieces("petsThatIHave", r.petsThatIHave, true);
    if (r.items && items) keepRows(*r.items, [&](auto& row) {
        if (!items->GetItem(static_cast<ItemName>(row[0]))) {
            adjust(fmt::format("items row of unknown item {} dropped", row[0]));
            return false;
        }
        // Only the lower end is bounded here; a large stock passes unchanged.
        if (row[1] < 0) {
            adjust(fmt::format("items count {} of item {} raised to 0", row[1], row[0]));
            row[1] = 0;
        }
        return true;
    });
    if (r.unluckyPlayerRecord)
        for (auto& [skin, count] : *r.unluckyPlayerRecord) {
            // Only the count is bounded; the skin it belongs to is not looked up.
            const std::int32_t b = std::clamp(count, 0, kMaxSavedCounter);
            if (b != count) adjust(fmt::format("unluckyPlayerRecord count {} of skin {} bounded to {}", count, skin, b));
            count = b;
        }
    // 0 is left alone here and for the pet below; only a non-zero skin missing from its table is
    // replaced.
    if (units && r.curSkin != 0 && !units->GetDragonDBSlot(static_cast<CharSkinName>(r.curSkin))) {
        adjust(fmt::format("curSkin {} unknown: the baby dragon is worn", r.curSkin));
        r.curSkin = static_cast<std::int32_t>(CharSkinName::Dra_Basic_Baby);
    }
    if (units && r.curPetSkin != 0 && !units->GetPetDBSlot(static_cast<CharSkinName>(r.curPetSkin))) {
        adjust(fmt::format("curPetSkin {} unknown: no pet is taken along", r.curPetSkin));
        r.curPetSkin = 0;
    }
    return {};
}

// Needs a record that AdjustRecord has passed: skinsThatIHave and skills are dereferenced without
// a test because their absence was refused there. Owners are changed one after another with no way
// back, so a throw midway leaves a mixed state that the caller must clear with
// ResetOwnersToNewGame.
void Loader::ApplyToOwners(const Container_SaveData& r) {
    if (auto* mng = Mng_Game::Instance()) mng->OnLoad(r);
    if (auto* wallet = UserProperty::Instance()) {
        wallet->LoadNumCoin(r.numCoin);
        wallet->LoadNumJewel(r.numJewel);
        wallet->LoadNumBattleCoin(r.numBattleCoin);
        wallet->LoadSkinPossessionData(*r.skinsThatIHave);
        // Pets, like items below, may be absent from an accepted record; their owner is then not
        // called for them.
        if (r.petsThatIHave) wallet->LoadPetPossessionData(*r.petsThatIHave);
    }
    // A refusal by the controller is turned into an exception so that it takes the same recovery
    // path as any other failure.
    if (auto* skills = Mng_PlayerSkill::Instance())
        if (!skills->Controller().LoadSavedSkillSet(*r.skills)) throw std::runtime_error("skills refused by the controller");
    Game::Current().Singleton<StoryKeeper>().Load(r);
    // From here on the loader keeps some values itself, with a missing list stored as an empty
    // one.
    savedHelperFieldCollectable = r.savedHelperCollectable.value_or(std::vector<std::int32_t>{});
    if (auto* items = Mng_Item::Instance(); items && r.items) items->LoadItemStockData(*r.items);
    curSkinName = r.curSkin;
    curPetName = r.curPetSkin;
    completedTutList = r.completedTutList.value_or(std::vector<std::int32_t>{});
    // Emptied first, so that a second load does not append to the entries of the first.
    acvmntList.clear();
    for (const auto& entry : r.achvmntList.value_or(std::vector<std::string>{})) {
        std::array<std::int32_t, 3> parts{};
        if (!SplitAchievement(entry, parts)) throw std::runtime_error("achvmntList entry is not three numbers");
        acvmntList.push_back(parts);
    }
}

// Called when ApplyToOwners throws: some owners may already hold the failed record and others not,
// so all of them are brought back to one common starting state.
void Loader::ResetOwnersToNewGame() {
    EngineLog::Warning("the owners are reset to a new game");
    // A default record, with zeros and no lists, puts the game manager at its beginning.
    if (auto* mng = Mng_Game::Instance()) mng->OnLoad(Container_SaveData{});
    if (auto* wallet = UserProperty::Instance()) wallet->ResetToNewGame();
    if (auto* skills = Mng_PlayerSkill::Instance()) {
        // The current set supplies the skill ids; each level is put to 1 and the rows go back
        // through the normal load path.
        auto rows = skills->Controller().CreateCurrentSkillSet();
        for (auto& row : rows) row[1] = 1;
        skills->Controller().LoadSavedSkillSet(rows);
    }
    Game::Current().Singleton<StoryKeeper>() = StoryKeeper{};
    if (auto* items = Mng_Item::Instance()) items->ResetStock();
    savedHelperFieldCollectable.clear();
    curSkinName = curPetName = 0;
    completedTutList.clear();
    acvmntList.clear();
    // The failed record, or one applied earlier, no longer matches the owners.
    _containerLoaded.reset();
}

// Returns true only when the record has been handed to the owners. `refused` is set when a record
// was present but could not be used; an absent container returns false without it, so code that
// asks about a slot must look at both.
bool Loader::AssignContainerToGame(ContainerPrepareResult& result, bool storeAsBackup) {
    if (!result.container) {
        Trace::Msg("i can't assign empty container");
        return false;
    }
    // Tested ahead of AdjustRecord, which would refuse it too, so this refusal sends no report.
    // The two-result overload reports such a level itself when both records are present.
    if (GetGrowBodyLvl(*result.container) <= 0) {
        Trace::Msg("i can't assign a container below GrowBody level 1");
        result.refused = true;
        return false;
    }
    Trace::Msg("i will assign deserialized data to game");
    // Everything is checked and adjusted before the first owner is touched,
    // so a refused record leaves the game exactly as it was.
    std::vector<std::string> adjustments;
    if (std::string problem = AdjustRecord(*result.container, adjustments); !problem.empty()) {
        Report("during assigning loaded container : " + problem, result.sourceString);
        EngineLog::Warning("There is a problem on assigning container to Game : {}", problem);
        result.refused = true;
        return false;
    }
    try {
        ApplyToOwners(*result.container);
    } catch (const std::exception& e) {
        Report(std::string("during assigning loaded container : ") + e.what(), result.sourceString);
        EngineLog::Warning("There is a problem on assigning container to Game : {}", e.what());
        // Unlike the refusals above, this failure comes after owners may have changed, so they
        // must be reset before returning.
        ResetOwnersToNewGame();
        result.refused = true;
        return false;
    }
    Trace::Msg("assigning is successful");
    // This shares the adjusted record, not the one first read from the text.
    _containerLoaded = result.container;
    // The backup receives the text as it arrived, without the adjustments, and only after the
    // record has proved applicable. A result with no source text writes nothing.
    if (storeAsBackup && result.sourceString && !result.sourceString->empty())
        if (auto* mng = Mng_Game::Instance())
            mng->M_saver().SaveLocalFromSerializedData(Saver::BACKUP_SAVE_KEY_HR, *result.sourceString);
    return true;
}

// Chooses between two records by GrowBody level, the higher first and the other as fallback. With
// main at 40 and backup at 42, the backup is applied and main is tried only if that fails. On
// equal levels main goes first.
bool Loader::AssignContainerToGame(ContainerPrepareResult& main, ContainerPrepareResult& backup) {
    if (!main.container && !backup.container) {
        Trace::Msg("I failed to assign both prepared container.");
        return false;
    }
    if (!backup.container) {
        Trace::Msg("backup save data is not valid. I will assign main saved data.");
        return AssignContainerToGame(main);
    }
    if (!main.container) {
        Trace::Msg("main save data is not valid. I will assign backup saved data.");
        return AssignContainerToGame(backup);
    }
    const int mainLvl = GetGrowBodyLvl(*main.container);
    const int backupLvl = GetGrowBodyLvl(*backup.container);
    // A record below level 1 is out of the comparison. It is marked and reported here because it
    // will not reach the single-result overload, and the other is tried once, without a fallback.
    if (mainLvl <= 0) {
        Report("growBody is less than one", main.sourceString);
        main.refused = true;
        return AssignContainerToGame(backup);
    }
    if (backupLvl <= 0) {
        Report("growbody is less than one", backup.sourceString);
        backup.refused = true;
        return AssignContainerToGame(main);
    }
    if (mainLvl >= backupLvl) {
        Trace::Msg("I will assign main save data");
        if (AssignContainerToGame(main)) return true;
        Trace::Msg("I failed to assign main save data, so i will try backup save data!");
        // If main failed while being applied, the owners were reset to a new game, so the backup
        // is loaded onto that clean start.
        return AssignContainerToGame(backup);
    }
    Trace::Msg("I will assign backup assignsave data");
    if (AssignContainerToGame(backup)) return true;
    Trace::Msg("I failed to assign backup save data, so i will try main save data!");
    return AssignContainerToGame(main);
}

// Each way out writes a result, an empty one when no document id is stored, there is no gateway or
// the request failed, so the assign step never meets the outcome of an older attempt.
void Loader::PrepareFirstChoiceContainer() {
    Trace::Msg("I will prepare First Choice Container");
    const std::string id = Prefs().GetString(Saver::CUSTOMER_SUPPORT_DOC_ID_KEY, "");
    if (id.empty()) {
        _contPrepareResultFromCustomerService.WriteResult(nullptr, std::nullopt);
        return;
    }
    Trace::Msg("I will try cloud Load for customer_service for id : {} / Cur Time : {}", id, Game::Current().clock().time);
    auto* gateway = MyAzFunction::Instance();
    // The stored id is kept in this case, since only a reply clears it; a later attempt can still
    // ask for the document.
    if (!gateway) {
        _contPrepareResultFromCustomerService.WriteResult(nullptr, std::nullopt);
        return;
    }
    gateway->GetDCDataFromGateway2(id, [this](bool success, const std::string& text) {
        // Cleared on any reply, so a bad document is tried only once.
        if (auto* mng = Mng_Game::Instance()) mng->M_saver().SetCloudDocumentToLoad("");
        if (!success)
            _contPrepareResultFromCustomerService.WriteResult(nullptr, std::nullopt);
        else
            _contPrepareResultFromCustomerService.WriteResult(DeserializeJsonData(text), text);
    });
}

// Both slots are read each time, even when main is good, because the choice between them compares
// their levels. The source text stored with each result is the decoded JSON, which is also what a
// corruption report carries.
void Loader::PrepareSecondChoiceContainer() {
    Trace::Msg("I will prepare Second Choice Container");
    const std::string mainText = Base64Decode(Prefs().GetString(Saver::MAIN_SAVE_KEY_HR, ""));
    Trace::Msg("I will try to deserialize main hr save data");
    _contPrepareResultFromLocalHR.WriteResult(DeserializeJsonData(mainText), mainText);
    const std::string backupText = Base64Decode(Prefs().GetString(Saver::BACKUP_SAVE_KEY_HR, ""));
    Trace::Msg("I will try to deserialize backup hr save data");
    _contPrepareResultFromLocalHR_backup.WriteResult(DeserializeJsonData(backupText), backupText);
}

// `into` is captured by reference and written when the reply comes, so it must live as long as the
// request; the callers pass members of this loader. `deviceChange` selects which gateway call is
// made, while the reply is handled alike for both.
void Loader::PrepareFromGateway(ContainerPrepareResult& into, bool deviceChange, const std::string& id) {
    auto* gateway = MyAzFunction::Instance();
    if (!gateway) {
        into.WriteResult(nullptr, std::nullopt);
        return;
    }
    auto onReply = [this, &into](bool success, const std::string& text) {
        if (!success)
            into.WriteResult(nullptr, std::nullopt);
        else
            into.WriteResult(DeserializeJsonData(text), text);
    };
    if (deviceChange)
        gateway->GetDCDataFromGateway2(id, onReply);
    else
        gateway->GetUserSaveDataFromGateway(id, onReply);
}

void Loader::PrepareThirdChoiceContainer() {
    Trace::Msg("I will prepare Third Choice Container");
    // Both results are written as empty, so neither source is left open when no cloud request can
    // be made.
    if (!MyAzFunction::IsSignedInOrEditor()) {
        Trace::Msg("I cannot try cloud load under this env.");
        _contPrepareResultFromDeviceChange.WriteResult(nullptr, std::nullopt);
        _contPrepareResultFromRegularCloud.WriteResult(nullptr, std::nullopt);
        return;
    }
    const std::string id = MyAzFunction::AccountId();
    const double now = Game::Current().clock().time;
    Trace::Msg("I will try dc_load for id : {} / Cur Time : {}", id, now);
    // The two requests are independent: the second is made whatever the first brings, and the
    // order of preference is applied only in AssignThirdChoiceContainer.
    PrepareFromGateway(_contPrepareResultFromDeviceChange, true, id);
    Trace::Msg("I will try clould Load for id : {} / Cur Time : {}", id, now);
    PrepareFromGateway(_contPrepareResultFromRegularCloud, false, id);
}

bool Loader::AssignFirstChoiceContainer() {
    Trace::Msg("I will assign First Choice Container");
    // `true` stores the applied text in the backup slot, so the record fetched remotely also
    // exists locally.
    return AssignContainerToGame(_contPrepareResultFromCustomerService, true);
}

// Saves the raw slot text, still encoded, under a numbered key before a later save can overwrite
// it. Numbers run from 1 to kMaxKeptAside, and an empty slot leaves nothing to keep.
void Loader::KeepAsideUnreadable(const char* key) {
    const std::string raw = Prefs().GetString(key, "");
    if (raw.empty()) return;
    auto asideKey = [&](int i) { return std::string(key) + kKeptAsideSuffix + std::to_string(i); };
    // 0 means no free number was found, which works because numbering starts at 1.
    int free = 0;
    for (int i = 1; i <= kMaxKeptAside; ++i) {
        // Read without a default, so that a key never written can be told from one that holds
        // text.
        auto existing = Prefs().GetString(asideKey(i));
        // The same text is kept once; otherwise repeated starts with one bad slot would push out
        // the other copies.
        if (existing && *existing == raw) return;
        // The first gap is remembered but the scan goes on, since an identical copy may sit under
        // a higher number.
        if (!existing && free == 0) free = i;
    }
    if (free == 0) {
        // Full: the oldest copy (number 1) goes, the others move up one.
        for (int i = 1; i < kMaxKeptAside; ++i) Prefs().SetString(asideKey(i), Prefs().GetString(asideKey(i + 1), ""));
        // After the shift the last number is the one to reuse. With room for 3, copy 2 moves to 1,
        // copy 3 to 2, and the new text becomes 3.
        free = kMaxKeptAside;
        EngineLog::Warning("the oldest kept text of {} is dropped to make room", key);
    }
    Prefs().SetString(asideKey(free), raw);
    if (Prefs().Save())
        EngineLog::Warning("the unusable text of {} is kept under {}", key, asideKey(free));
    else
        EngineLog::Error("the unusable text of {} could not be written to storage", key);
}

bool Loader::AssignSecondChoiceContainer() {
    Trace::Msg("I will assign Second Choice Container from LocalHR");
    // Must run before the loop below, which reads the `refused` marks set during the choice. If
    // neither record was applied, both slots are kept aside whatever their marks.
    const bool applied = AssignContainerToGame(_contPrepareResultFromLocalHR, _contPrepareResultFromLocalHR_backup);
    // The automatic saves write both slots in turn, so a slot the choice
    // refused (unreadable, or refused when it came to applying it) would soon
    // be written over, and it may be the player's better copy. A readable slot
    // that simply lost the choice is left as it is.
    for (auto [result, key] : {std::pair{&_contPrepareResultFromLocalHR, Saver::MAIN_SAVE_KEY_HR},
                               std::pair{&_contPrepareResultFromLocalHR_backup, Saver::BACKUP_SAVE_KEY_HR}})
        if (!applied || !result->container || result->refused) KeepAsideUnreadable(key);
    return applied;
}

bool Loader::AssignThirdChoiceContainer() {
    Trace::Msg("I will try to assign Third Choice Container of DC_LOAD to game");
    // A device-change record goes before the regular cloud save. It is confirmed to the gateway
    // only once applied, so a refused one stays unconfirmed and the regular save is tried next.
    if (AssignContainerToGame(_contPrepareResultFromDeviceChange, true)) {
        if (auto* gateway = MyAzFunction::Instance()) gateway->PostConfirmDCDataLoadFromGateWay2();
        return true;
    }
    EngineLog::Info("I will try to assign Third Choice Container of Regular_Cloud_Load to game");
    return AssignContainerToGame(_contPrepareResultFromRegularCloud, true);
}

void Loader::CompleteLoadProcess() {
    Trace::Msg("I will complete LoadProcess.");
    if (auto* drop = Mng_Drop::Instance()) drop->OnLoad();
}

void Loader::LoadPvpRecord() {
    const std::string raw = Prefs().GetString(Saver::PVP_RECORD_KEY, "");
    // Cleared before any early return, so missing or malformed text leaves no record instead of
    // the one from an earlier load.
    loadedPvpRecord.reset();
    if (raw.empty()) return;
    Trace::Msg("i successfully get raw saved data string for PvpRecord.");
    auto records = PvpRecordCodec::Decode(Base64Decode(raw));
    if (!records) {
        EngineLog::Warning("I catched Error during deserializing saved data for PvpRecord! : the record list is malformed");
        return;
    }
    loadedPvpRecord = std::move(*records);
}

// Judges a stored slot without touching the game. An empty slot returns the verdict in its initial
// state. From then on the kind is Refused, and the early returns only add a reason; it changes at
// the very end, once all checks have passed.
Loader::SlotVerdict Loader::CheckSlotText(const std::optional<std::string>& stored) {
    SlotVerdict v;
    if (!stored || stored->empty()) return v;
    v.kind = SlotVerdict::Kind::Refused;
    const std::string text = ew::Base64Decode(*stored);
    if (text.empty()) {
        v.reason = "not base64 text";
        return v;
    }
    std::unique_ptr<Container_SaveData> record;
    try {
        record = LoadDataJsonUtility::FromJson(text);
    } catch (const std::exception& e) {
        v.reason = fmt::format("format error at {}", e.what());
        return v;
    }
    if (!record) {
        v.reason = "not a save record";
        return v;
    }
    // Filled in before the record is judged, so even a refused slot shows its version, level and
    // wave. The level stays the stored one, not the clamped one.
    v.version = record->versionNumber;
    v.growBodyLevel = GetGrowBodyLvl(*record);
    v.wave = record->curWaveCount;
    if (std::string problem = AdjustRecord(*record, v.adjustments); !problem.empty()) {
        v.reason = problem;
        return v;
    }
    // Read again because AdjustRecord may have bounded it: a stored wave of 0 is now 1.
    v.wave = record->curWaveCount;
    v.kind = v.adjustments.empty() ? SlotVerdict::Kind::Readable : SlotVerdict::Kind::Adjusted;
    return v;
}

// Works on a copy, since AdjustRecord changes the record it is given and the caller's is const.
// With no source text attached, a failure is not reported and no backup can be written.
bool Loader::AcceptContainer(const Container_SaveData& record) {
    ContainerPrepareResult result;
    result.WriteResult(std::make_shared<Container_SaveData>(record), std::nullopt);
    return AssignContainerToGame(result);
}

}  // namespace ew
