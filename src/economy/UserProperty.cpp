/*
 * Holds the player's three currency balances and the soul-piece records of dragons and pets, and
 * turns drops and rewards into changes of them. The records come from a JSON table that is
 * accepted or refused as a whole, with a second copy kept for starting a new game. Add and Spend
 * methods check an amount and then go through the setters, which notify observers only when the
 * balance really changes. Awake registers for save requests and for the reward and coin-theft
 * requests; a save request writes balances and piece counts to the save record, and the Load
 * methods put them back.
 */
#include "economy/UserProperty.h"

#include <algorithm>
#include <limits>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/GameRequests.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "economy/Mng_Item.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {
namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// a + b for a non-negative b, stopping at `cap` instead of wrapping.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b, std::int64_t cap) {
    // The room left is compared before anything is added, so an overflowing sum is never formed.
    // With a cap of 100, 95 + 10 compares 10 with 5 and gives 100, while 95 + 3 gives 98.
    if (a >= cap || b >= cap - a) return cap;
    return a + b;
}

// The pointer leads into the vector itself, so it must not be kept once the vector grows or is
// assigned. Null when no record has the skin.
SoulPiece* FindIn(std::vector<SoulPiece>& arr, CharSkinName skin) {
    for (auto& sp : arr)
        if (sp.TheSkinName() == skin) return &sp;
    return nullptr;
}

// Applies saved rows to records that already exist and never creates one. Records without a row
// keep what they hold, so a caller that wants no trace of earlier progress has to reset first.
void LoadRows(std::vector<std::vector<SoulPiece>*> arrays, const UserProperty::PossessionRows& rows) {
    for (const auto& row : rows) {
        SoulPiece* found = nullptr;
        for (auto* arr : arrays)
            if ((found = FindIn(*arr, static_cast<CharSkinName>(row[0])))) break;
        if (!found) {
            Trace::Msg("saved soul pieces of skin {} skipped: no record for it", row[0]);
            continue;
        }
        found->LoadSoulPieceData(row[1]);
    }
}

// The row layout must match what LoadRows reads: skin number first, quantity second.
void AppendRows(const std::vector<SoulPiece>& arr, UserProperty::PossessionRows& out) {
    for (const auto& sp : arr) out.push_back({static_cast<std::int32_t>(sp.TheSkinName()), sp.CurQty()});
}

}  // namespace

// Fills a local table and returns it only after every record has passed, so one bad record refuses
// the whole file and no half-filled table gets out.
std::optional<UserProperty::SoulPieceTables> UserProperty::ParseSoulPieceTables(std::string_view text,
                                                                                 std::string* error) {
    // Every refusal leaves through here, which gives messages one form, such as
    // "assets/collection/soulpieces.json: Normal[2]: required: out of range". An empty `where`
    // means the file as a whole.
    auto fail = [&](const std::string& where, const std::string& what) -> std::optional<SoulPieceTables> {
        if (error) *error = fmt::format("assets/{}: {}{}", kSoulPieceAsset, where.empty() ? "" : where + ": ", what);
        return std::nullopt;
    };
    // The last argument turns exceptions off: a syntax error gives a discarded value, which the
    // next line tests.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("", "not a JSON object");
    SoulPieceTables t;
    // These spellings are the keys of the asset file, so changing one here refuses files that use
    // the old one. The pointers lead into `t`, so filling them below fills the result.
    const std::pair<const char*, std::vector<SoulPiece>*> arrays[] = {
        {"DefalutOwned", &t.defaultOwned}, {"Normal", &t.normal}, {"Rare", &t.rare},
        {"Variety", &t.variety},           {"Legend", &t.legend}, {"Pet", &t.pet}};
    // Checked before the arrays are read, so a misspelt key is reported under the name found in
    // the file and not just as a missing array.
    for (auto& [key, value] : root.items()) {
        bool known = false;
        for (const auto& a : arrays) known = known || key == a.first;
        if (!known) return fail(key, "unknown field");
    }
    // Shared by all six arrays: a skin may have one record in the whole table. The lookups stop at
    // the first match and would never reach a second.
    std::set<CharSkinName> seen;
    for (const auto& [key, out] : arrays) {
        if (!root.contains(key) || !root[key].is_array()) return fail(key, "missing array");
        const bool isPet = std::string_view(key) == "Pet";
        int index = 0;
        for (const auto& rec : root[key]) {
            const std::string where = fmt::format("{}[{}]", key, index++);
            if (!rec.is_object() || !rec.contains("skin") || !rec["skin"].is_string()) return fail(where, "skin: missing");
            CharSkinName skin{};
            const std::string name = rec["skin"].get<std::string>();
            if (!FromString(name, skin) || skin == CharSkinName::Unknown) return fail(where, "skin: unknown name " + name);
            // Relies on the order of the enum: every value from Pet_Asi_Green on is taken for a
            // pet, so a dragon skin added after it would be refused in the dragon arrays.
            const bool skinIsPet = static_cast<int>(skin) >= static_cast<int>(CharSkinName::Pet_Asi_Green);
            if (skinIsPet != isPet) return fail(where, "skin: " + name + (isPet ? " is not a pet" : " is a pet"));
            if (!seen.insert(skin).second) return fail(where, "skin: " + name + " has a second record");
            if (!rec.contains("required") || !rec["required"].is_number_integer()) return fail(where, "required: missing");
            // Read wide so that the range test sees the value before it is narrowed to int. Both 0
            // and 10000 pass.
            const auto required = rec["required"].get<long long>();
            if (required < 0 || required > 10000) return fail(where, "required: out of range");
            out->emplace_back(skin, static_cast<int>(required));
        }
    }
    return t;
}

// A missing or refused table is not fatal: both copies stay empty, so skin lookups find no record
// while the wallet still works.
UserProperty::UserProperty() {
    std::string error;
    auto text = FindAsset(kSoulPieceAsset);
    std::optional<SoulPieceTables> tables =
        text ? ParseSoulPieceTables(*text, &error) : std::nullopt;
    if (!text) error = fmt::format("assets/{}: file is missing", kSoulPieceAsset);
    if (tables) {
        _tables = std::move(*tables);
        // Copied from the member, because `tables` has just been moved from.
        _newGameTables = _tables;
    } else
        Trace::Warning("soul-piece table refused, no skin can be collected: {}", error);
}

// Depends on the order the members are declared in: `_tables` must come before `_newGameTables`,
// which copies it.
UserProperty::UserProperty(SoulPieceTables tables) : _tables(std::move(tables)), _newGameTables(_tables) {}

UserProperty* UserProperty::Instance() { return InstanceOf<UserProperty>(); }

void UserProperty::Awake() {
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
    GameRequests& requests = GameRequests::Of(game());
    requests.rewardBoard.AnswerAsFallback(*this, [](const std::string&, const RewardBox& reward) {
        Trace::Msg("no reward board in the scene; reward handed out at once");
        Credit(reward);
    });
    requests.rewardBoardThen.AnswerAsFallback(
        *this, [](const std::string&, const RewardBox& reward, const std::function<void()>& afterHandout) {
            Trace::Msg("no reward board in the scene; reward handed out at once");
            Credit(reward);
            // Called after the credit, so the callback finds the reward already paid. The test is
            // needed because calling an empty std::function throws.
            if (afterHandout) afterHandout();
        });
    requests.adsRewardBoard.AnswerAsFallback(*this, [](const std::string&, const RewardBox& reward) {
        Trace::Msg("no video reward board in the scene; reward handed out at once");
        Credit(reward);
    });
    // Captures the object, as the theft changes this wallet; the reward handlers need no capture
    // because Credit is static and looks the wallet up itself.
    requests.stealCoin.Answer(*this, [this] { StealCoin(); });
}

namespace {
// What a drop or reward holds besides its items.
struct Holdings {
    std::int64_t coins = 0, jewels = 0, battleCoins = 0;
    CharSkinName soulPieceSkin = CharSkinName::Unknown;
    int soulPieces = 0;
    bool evolveIfAvailable = true;
};

// Without a wallet, currencies and soul pieces are dropped with no message; items take their own
// path through CreditItem.
void CreditHoldings(const Holdings& h) {
    if (auto* up = UserProperty::Instance()) {
        if (h.coins > 0) up->AddCoin(h.coins);
        if (h.jewels > 0) up->AddJewel(h.jewels);
        if (h.battleCoins > 0) up->AddBattleCoin(h.battleCoins);
        if (h.soulPieces > 0) up->AddSoulPiece(h.soulPieceSkin, h.soulPieces, h.evolveIfAvailable);
    }
}

void CreditItem(ItemName name, int qty) {
    if (qty <= 0) return;
    auto* stock = Mng_Item::Instance();
    if (!stock || !stock->GetItem(name)) {
        Trace::Msg("reward item {} is not in the item pool; skipped", ToString(name));
        return;
    }
    stock->AddItem(name, qty);
}
}  // namespace

// Fields outside the chosen share stay at zero and CreditHoldings skips zeros. Holdings followed
// by SoulPieces therefore pays what a single All pays, whereas Holdings followed by All would pay
// the coins twice.
void UserProperty::Credit(const DropResult& drop, DropShare share, bool doYouWantEvolutionIfAvailable) {
    Holdings h;
    if (share != DropShare::SoulPieces) {
        h.coins = drop.num_Coin;
        h.jewels = drop.num_Jewel;
        h.battleCoins = drop.num_arenaCoin;
    }
    if (share != DropShare::Holdings) {
        h.soulPieceSkin = drop.theSkinNameForDead;
        h.soulPieces = drop.num_SoulPiece;
        h.evolveIfAvailable = doYouWantEvolutionIfAvailable;
    }
    CreditHoldings(h);
    if (share != DropShare::SoulPieces)
        for (ItemName item : drop.itemNames) CreditItem(item, 1);
}

void UserProperty::Credit(const RewardBox& reward) {
    Holdings h;
    h.coins = reward.numCoin;
    h.jewels = reward.numJewel;
    if (reward.soulPiece != CharSkinName::Unknown) {
        h.soulPieceSkin = reward.soulPiece;
        // A reward box names a skin but no amount, so it is worth one piece. The evolve flag is
        // left at its default of true.
        h.soulPieces = 1;
    }
    CreditHoldings(h);
    if (reward.itemNameAndQties)
        for (const auto& [name, qty] : *reward.itemNameAndQties) CreditItem(name, qty);
}

// Caps before comparing, so pushing a full wallet further changes nothing and notifies no one.
// Negative values are not caught here: callers have to check first, as SpendCoin does.
void UserProperty::SetNumCoin(std::int64_t v) {
    v = std::min(v, kMaxCoin);
    if (v == _numCoin) return;
    // Stored before the notification, so an observer that reads the balance gets the new one.
    _numCoin = v;
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::NumCoinChange);
}

void UserProperty::SetNumJewel(std::int64_t v) {
    if (v == _numJewel) return;
    _numJewel = v;
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::NumJewelChange);
}

void UserProperty::SetNumBattleCoin(std::int64_t v) {
    if (v == _numBattleCoin) return;
    _numBattleCoin = v;
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::NumPvpCoinChange);
}

// Spending exactly the balance is allowed and leaves 0. Spending 0 succeeds without a
// notification.
bool UserProperty::SpendCoin(std::int64_t amount) {
    if (amount < 0 || amount > _numCoin) {
        Trace::Warning("coin spend of {} refused: {} held", amount, _numCoin);
        return false;
    }
    SetNumCoin(_numCoin - amount);
    return true;
}

void UserProperty::AddCoin(std::int64_t amount) {
    if (amount < 0) {
        Trace::Warning("coin add of {} refused: negative", amount);
        return;
    }
    SetNumCoin(SaturatingAdd(_numCoin, amount, kMaxCoin));
}

// Single precision on purpose: the pick-pocket's loss is defined on the float
// product, so large wallets lose the float-rounded amount.
void UserProperty::StealCoin() {
    ++_thefts;
    // A wallet of 10000 loses nothing; one of 10001 loses 500, the fraction of 500.05 being cut
    // off.
    if (_numCoin <= 10000) return;
    const float loss = static_cast<float>(_numCoin) * 0.05f;
    // The upper limit comes before the cast because converting a float beyond the int64 range is
    // undefined; the clamp then keeps the loss within the balance. From 1,000,000 coins 50,000 are
    // taken and 950,000 remain.
    const auto taken = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::min(loss, 9.0e18f)), 0, _numCoin);
    SetNumCoin(_numCoin - taken);
}

// Unlike the other two spends, a shortfall here also raises the notEnoughJewel request. Code that
// only wants to know whether the player can pay should read NumJewel instead.
bool UserProperty::TrySpendJewel(std::int64_t amount) {
    if (amount < 0) {
        Trace::Warning("jewel spend of {} refused: negative", amount);
        return false;
    }
    if (_numJewel < amount) {
        if (!GameRequests::Instance().notEnoughJewel.Raise())
            Trace::Msg("not enough jewels, and no not-enough-jewel board in the scene");
        return false;
    }
    SetNumJewel(_numJewel - amount);
    return true;
}

void UserProperty::AddJewel(std::int64_t amount) {
    if (amount < 0) {
        Trace::Warning("jewel add of {} refused: negative", amount);
        return;
    }
    // Jewels have no cap of their own, so the sum stops at the largest int64.
    SetNumJewel(SaturatingAdd(_numJewel, amount, kInt64Max));
}

bool UserProperty::SpendBattleCoin(std::int64_t amount) {
    if (amount < 0 || amount > _numBattleCoin) {
        Trace::Warning("battle coin spend of {} refused: {} held", amount, _numBattleCoin);
        return false;
    }
    SetNumBattleCoin(_numBattleCoin - amount);
    return true;
}

void UserProperty::AddBattleCoin(std::int64_t amount) {
    if (amount < 0) {
        Trace::Warning("battle coin add of {} refused: negative", amount);
        return;
    }
    SetNumBattleCoin(SaturatingAdd(_numBattleCoin, amount, kInt64Max));
}

// Searches the five dragon arrays only, so null can also mean that the skin is a pet. Don't keep
// the pointer across ResetToNewGame, which assigns the arrays anew.
SoulPiece* UserProperty::GetDraSoulPiece(CharSkinName skin) {
    for (auto* arr : {&_tables.defaultOwned, &_tables.normal, &_tables.rare, &_tables.variety, &_tables.legend})
        if (SoulPiece* sp = FindIn(*arr, skin)) return sp;
    return nullptr;
}

const SoulPiece* UserProperty::GetDraSoulPiece(CharSkinName skin) const {
    // The cast spares a second copy of the search; it is allowed only as long as the non-const
    // version changes nothing.
    return const_cast<UserProperty*>(this)->GetDraSoulPiece(skin);
}

SoulPiece* UserProperty::GetPetSoulPiece(CharSkinName skin) { return FindIn(_tables.pet, skin); }

int UserProperty::GetDraSoulPieceCount(CharSkinName skin) const {
    const SoulPiece* sp = GetDraSoulPiece(skin);
    return sp ? sp->CurQty() : 0;
}

void UserProperty::AddSoulPiece(CharSkinName skin, int n, bool doYouWantEvolutionIfAvailable) {
    SoulPiece* sp = GetDraSoulPiece(skin);
    if (!sp) sp = GetPetSoulPiece(skin);
    if (!sp) {
        // Reported only when pieces would be lost; an n of 0 or less for an unknown skin passes
        // quietly.
        if (n > 0) Trace::Warning("{} soul pieces of {} refused: no record for that skin", n, ToString(skin));
        return;
    }
    sp->AddSoulPiece(n, doYouWantEvolutionIfAvailable);
}

bool UserProperty::IsOwned(CharSkinName skin) const {
    const SoulPiece* sp = GetDraSoulPiece(skin);
    // GetPetSoulPiece has no const version, hence the cast; the record is only read.
    if (!sp) sp = const_cast<UserProperty*>(this)->GetPetSoulPiece(skin);
    return sp && sp->IsOwned();
}

// Null for a grade without a dragon array, which the counting methods report and answer with 0. A
// new grade needs a case here and a place in each list of the five arrays: lookup, totals, loading
// and saving.
std::vector<SoulPiece>* UserProperty::DraArrayOfGrade(CollectableSkinGrade grade) {
    switch (grade) {
        case CollectableSkinGrade::DefalutOwned: return &_tables.defaultOwned;
        case CollectableSkinGrade::Normal: return &_tables.normal;
        case CollectableSkinGrade::Rare: return &_tables.rare;
        case CollectableSkinGrade::Variety: return &_tables.variety;
        case CollectableSkinGrade::Legend: return &_tables.legend;
        default: return nullptr;
    }
}

const std::vector<SoulPiece>* UserProperty::DraArrayOfGrade(CollectableSkinGrade grade) const {
    return const_cast<UserProperty*>(this)->DraArrayOfGrade(grade);
}

int UserProperty::GetNumOfOwnedDraSkin(CollectableSkinGrade grade) const {
    const auto* arr = DraArrayOfGrade(grade);
    if (!arr) {
        Trace::Warning("owned skins asked for grade {}: not a collectable grade", ToString(grade));
        return 0;
    }
    return static_cast<int>(std::count_if(arr->begin(), arr->end(), [](const SoulPiece& s) { return s.IsOwned(); }));
}

int UserProperty::GetNumOfOwnedMandatoryDraSkin(CollectableSkinGrade grade) const {
    const auto* arr = DraArrayOfGrade(grade);
    if (!arr) {
        Trace::Warning("owned mandatory skins asked for grade {}: not a collectable grade", ToString(grade));
        return 0;
    }
    int n = 0;
    for (const auto& s : *arr) {
        if (!s.IsOwned()) continue;
        const UnitInfo* info = DBLocator::S_unitDB().GetDragonDBSlot(s.TheSkinName());
        // An owned skin without a slot in the unit database is left out of the count.
        if (info && info->IsMandatorySkin()) ++n;
    }
    return n;
}

// The body is in this source file, so only code here can instantiate the template. Pets are not
// visited; the totals below add them in a loop of their own.
template <typename F>
void UserProperty::ForEachDraRecord(F&& f) const {
    for (const auto* arr : {&_tables.defaultOwned, &_tables.normal, &_tables.rare, &_tables.variety, &_tables.legend})
        for (const auto& s : *arr) f(s);
}

int UserProperty::TotalSoulPiecesHeld() const {
    int n = 0;
    ForEachDraRecord([&](const SoulPiece& s) { n += s.CurQty(); });
    for (const auto& s : _tables.pet) n += s.CurQty();
    return n;
}

int UserProperty::NumOwnedSkins() const {
    int n = 0;
    ForEachDraRecord([&](const SoulPiece& s) { n += s.IsOwned() ? 1 : 0; });
    for (const auto& s : _tables.pet) n += s.IsOwned() ? 1 : 0;
    return n;
}

// Only dragon arrays are searched, so a pet's row passed here is skipped with a note, as is a
// dragon's row passed to the pet loader.
void UserProperty::LoadSkinPossessionData(const PossessionRows& rows) {
    LoadRows({&_tables.defaultOwned, &_tables.normal, &_tables.rare, &_tables.variety, &_tables.legend}, rows);
}

void UserProperty::LoadPetPossessionData(const PossessionRows& rows) { LoadRows({&_tables.pet}, rows); }

// The balances go through the setters so that observers hear of the change. The tables are
// replaced last and without a notification, so an observer that runs during these calls still sees
// the old soul pieces.
void UserProperty::ResetToNewGame() {
    SetNumCoin(0);
    SetNumJewel(0);
    SetNumBattleCoin(0);
    _tables = _newGameTables;
}

// Every record gets a row, even with no pieces held. The grade is not stored: LoadRows finds
// records by skin, so a skin moved to another grade in the asset still gets its pieces back.
UserProperty::PossessionRows UserProperty::CreateDraSoulPiecePossessionData() const {
    PossessionRows out;
    for (const auto* arr : {&_tables.defaultOwned, &_tables.normal, &_tables.rare, &_tables.variety, &_tables.legend})
        AppendRows(*arr, out);
    return out;
}

UserProperty::PossessionRows UserProperty::CreatePetSoulPiecePossessionData() const {
    PossessionRows out;
    AppendRows(_tables.pet, out);
    return out;
}

void UserProperty::OnNotify(Container_SaveData& record, ObservableState state) {
    // Nothing is loaded through this path; any other state returns before the record is touched.
    if (state != ObservableState::SaveRequest) return;
    record.numCoin = _numCoin;
    record.numJewel = _numJewel;
    record.numBattleCoin = _numBattleCoin;
    record.skinsThatIHave = CreateDraSoulPiecePossessionData();
    record.petsThatIHave = CreatePetSoulPiecePossessionData();
}

}  // namespace ew
