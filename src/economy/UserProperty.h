#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collection/SoulPiece.h"
#include "core/IObserver.h"
#include "data/DropResult.h"
#include "data/Enums.h"
#include "data/RewardBox.h"
#include "platform/Object.h"

namespace ew {

class Container_SaveData;

// The player's wallet (coins, jewels, battle coins) and the soul-piece records
// of every collectable dragon skin and pet. Lives on the persistent managers
// so the loader can apply a saved record before the playground exists.
class UserProperty : public Component, public IObserver<Container_SaveData> {
public:
    static constexpr std::int64_t kMaxCoin = 5'000'000'000'000'000;
    static constexpr const char* kSoulPieceAsset = "collection/soulpieces.json";
    using PossessionRows = std::vector<std::array<std::int32_t, 2>>;

    // The six authored record arrays, in their save order.
    struct SoulPieceTables {
        std::vector<SoulPiece> defaultOwned, normal, rare, variety, legend, pet;
    };
    // Reads and checks the authored soul-piece table; nullopt with a message
    // naming the file, the record and the field when it is bad.
    static std::optional<SoulPieceTables> ParseSoulPieceTables(std::string_view text, std::string* error);

    UserProperty();
    explicit UserProperty(SoulPieceTables tables);
    static UserProperty* Instance();
    void Awake() override;

    std::int64_t NumCoin() const { return _numCoin; }
    void SetNumCoin(std::int64_t v);
    std::int64_t NumJewel() const { return _numJewel; }
    void SetNumJewel(std::int64_t v);
    std::int64_t NumBattleCoin() const { return _numBattleCoin; }
    void SetNumBattleCoin(std::int64_t v);

    bool HasEnoughCoin(std::int64_t amount) const { return _numCoin >= amount; }
    // Refused (false, a warning, nothing spent) when the amount is negative or
    // above the balance: a spend must never drive the wallet below zero.
    bool SpendCoin(std::int64_t amount);
    // Saturates at the cap instead of overflowing; negative amounts are refused.
    void AddCoin(std::int64_t amount);
    void StealCoin();
    // Pick-pocket attempts so far, taken or not (balance tests count them).
    int Thefts() const { return _thefts; }
    bool TrySpendJewel(std::int64_t amount);
    void AddJewel(std::int64_t amount);
    bool HasEnoughBattleCoin(std::int64_t amount) const { return _numBattleCoin >= amount; }
    bool SpendBattleCoin(std::int64_t amount);
    void AddBattleCoin(std::int64_t amount);

    // The one way drops and rewards reach the player: coins, jewels, battle
    // coins, items and soul pieces. Amounts of zero or less are skipped; items
    // outside the item pool are skipped with a note. Static because the item
    // stock is its own owner: a run without a wallet still gets its items.
    // The boss board hands a drop's holdings out at once and its soul pieces
    // only after its evolution question, hence the share.
    enum class DropShare { All, Holdings, SoulPieces };
    static void Credit(const DropResult& drop, DropShare share, bool doYouWantEvolutionIfAvailable);
    // A fixed reward's soul piece always evolves the dragon when it completes it.
    static void Credit(const RewardBox& reward);

    SoulPiece* GetDraSoulPiece(CharSkinName skin);
    const SoulPiece* GetDraSoulPiece(CharSkinName skin) const;
    SoulPiece* GetPetSoulPiece(CharSkinName skin);
    // Pieces held of a dragon skin; 0 without a record.
    int GetDraSoulPieceCount(CharSkinName skin) const;
    // Adds to the dragon's record, or the pet's; a skin without a record is refused with a warning.
    void AddSoulPiece(CharSkinName skin, int n, bool doYouWantEvolutionIfAvailable = false);
    // A dragon skin or pet whose record is complete.
    bool IsOwned(CharSkinName skin) const;
    int GetNumOfOwnedDraSkin(CollectableSkinGrade grade) const;
    int GetNumOfOwnedMandatoryDraSkin(CollectableSkinGrade grade) const;
    // Totals for the simulator and the catalogue headers.
    int TotalSoulPiecesHeld() const;
    int NumOwnedSkins() const;

    void LoadNumCoin(std::int64_t v) { SetNumCoin(v); }
    void LoadNumJewel(std::int64_t v) { SetNumJewel(v); }
    void LoadNumBattleCoin(std::int64_t v) { SetNumBattleCoin(v); }
    void LoadSkinPossessionData(const PossessionRows& rows);
    void LoadPetPossessionData(const PossessionRows& rows);
    // Back to the wallet and soul pieces of a new game.
    void ResetToNewGame();
    PossessionRows CreateDraSoulPiecePossessionData() const;
    PossessionRows CreatePetSoulPiecePossessionData() const;

    void OnNotify(Container_SaveData& record, ObservableState state) override;

    const SoulPieceTables& Tables() const { return _tables; }

private:
    std::vector<SoulPiece>* DraArrayOfGrade(CollectableSkinGrade grade);
    const std::vector<SoulPiece>* DraArrayOfGrade(CollectableSkinGrade grade) const;
    template <typename F>
    void ForEachDraRecord(F&& f) const;

    std::int64_t _numCoin = 0;
    std::int64_t _numJewel = 0;
    std::int64_t _numBattleCoin = 0;
    int _thefts = 0;
    SoulPieceTables _tables;
    SoulPieceTables _newGameTables;
};

}  // namespace ew
