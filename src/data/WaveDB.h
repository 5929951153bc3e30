#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/Enums.h"
#include "platform/Request.h"

namespace ew {

class UnitDB;
class UnitInfo;

// The record types below belong to the wave database alone and are only ever
// built by it, so they live beside it.

// One field wave: its monster, the coins of one kill and the health of the
// wave's monster and boss.
class FieldWavePool {
public:
    FieldWavePool(CharSkinName skin, std::int64_t coins, std::int64_t normalHP, std::int64_t bossHP)
        : theSkinName(skin), coinDrop(coins), hpNormal(normalHP), hpBossNormal(bossHP), hpBossCollectable(bossHP) {}

    CharSkinName theSkinName;
    std::int64_t coinDrop;
    std::int64_t hpNormal;
    std::int64_t hpBossNormal;
    std::int64_t hpBossCollectable;

    // The monster's record in the enemy table of the running game's unit
    // database; none when there is no such table or record.
    const UnitInfo* TheUnitInfoToRefer() const;
    const UnitInfo* TheUnitInfoToRefer(const UnitDB& db) const;

    // "mobName : … / coinDrop : … / hpNormal : … / hpBossNormal : … / hpBossCollectable : …"
    std::string ToString() const;

private:
    // Looked up once per table it was asked of: a unit table built for another
    // game must not be answered with a record of this one.
    mutable const UnitDB* _resolvedFrom = nullptr;
    mutable const UnitInfo* _theUnitInfoToRefer = nullptr;
};

// The 5500 field waves, built once from the three generated tables, which are
// dropped again as soon as the pools hold their values.
class FieldWavePoolWrapper {
public:
    static constexpr std::int32_t FIELD_WAVE_LENGTH = 5500;
    static constexpr std::size_t kSkinSequenceLength = 22;

    FieldWavePoolWrapper();

    // The monster cycle of the field, starting with wave 1.
    static const std::array<CharSkinName, kSkinSequenceLength>& SkinNameSequence();

    std::vector<FieldWavePool> fieldWavePools;  // pool n - 1 is field wave n
};

// One wave of a story dungeon: a single boss.
class DungeonWavePool {
public:
    DungeonWavePool(CharSkinName skin, WallpaperType wallpaper, std::int64_t hp, std::string welcome,
                    std::int64_t coins)
        : theSkinName(skin),
          theWallpaperType(wallpaper),
          hpBossCollectable(hp),
          coinDrop(coins),
          _welcomeMsg(std::move(welcome)) {}

    CharSkinName theSkinName;  // a dragon skin or DarkLady
    WallpaperType theWallpaperType;
    std::int64_t hpBossCollectable;
    std::int64_t coinDrop;

    const std::string& WelcomeMsg() const { return _welcomeMsg; }
    // DarkLady resolves to the unit table's dark-lady record, any other skin to
    // its dragon record; none without a table or record.
    const UnitInfo* TheUnitInfoToRefer() const;
    const UnitInfo* TheUnitInfoToRefer(const UnitDB& db) const;

private:
    std::string _welcomeMsg;
    mutable const UnitDB* _resolvedFrom = nullptr;
    mutable const UnitInfo* _theUnitInfoToRefer = nullptr;
};

// The static table of everything a wave needs: field monsters, health and
// coins of every field wave, the bosses of every story dungeon, fees and
// wallpapers. Nothing in it changes during play.
//
// Every lookup stays inside its table: a field wave of 0 or less reads as
// wave 1, a dungeon wave outside its dungeon's waves reads as the nearest
// one, and a place without waves (Unknown, Field, Arena, or every dungeon when
// the dungeon file was refused) answers with the fixed fallbacks below.
// The running game's facts that the table's one-argument lookups follow: the
// game manager answers the first, the wave director the second. The table sits
// below both, so it asks instead of including them.
struct WaveDBContext {
    Request<bool()> isFastForwardMode;
    Request<DungeonName()> curDungeon;
};

class WaveDB {
public:
    static constexpr std::int32_t MAX_WAVECOUNT_NORMAL_FIELD = 500;
    static constexpr std::int32_t FIELD_WAVE_LENGTH = FieldWavePoolWrapper::FIELD_WAVE_LENGTH;
    static constexpr const char* kDungeonAsset = "waves/dungeons.json";

    // Fallbacks of a place without dungeon waves.
    static constexpr std::int32_t kNoDungeonLastWave = 9999;
    static constexpr std::int64_t kNoDungeonHP = 999999;
    static constexpr std::int64_t kNoDungeonCoins = 9999;
    static constexpr WallpaperType kNoDungeonWallpaper = WallpaperType::Black;
    static constexpr std::int64_t kUnknownUnitTypeHP = 9999999;

    // The field tables and the dungeon waves compiled into the program. A bad
    // dungeon file leaves the dungeons empty and Ready() false with the reason.
    WaveDB();
    // The same from a dungeon file's text, for tests and tools.
    explicit WaveDB(std::string_view dungeonsJson);
    // As above, but null with the reason in `error` when the text is refused.
    static std::unique_ptr<WaveDB> LoadFromText(std::string_view dungeonsJson, std::string* error);

    bool Ready() const { return _error.empty(); }
    const std::string& LoadError() const { return _error; }
    // Whether every dungeon boss has its record in `units` (a dragon, or the
    // dark lady); the unit table is read after this one, so this is asked once
    // both are there.
    bool CheckBossesAgainst(const UnitDB& units, std::string* error) const;

    // ---- field ----
    const std::vector<FieldWavePool>& TheFieldWavePools() const { return _fieldWavePoolWrapper.fieldWavePools; }
    int LenghOfFieldWavePoolDB() const { return static_cast<int>(TheFieldWavePools().size()); }
    // The pool of a field wave: 0 or less reads as 1, past the last pool the
    // waves start over (only the monster cycle is meant to go on that way).
    const FieldWavePool& FieldPoolOf(int waveCount) const;
    CharSkinName GetFieldMonster(int waveCount) const;

    // Monsters to kill before the boss; in fast-forward mode (read from the game
    // manager; none means off) far fewer.
    int NumOfEnemyPerFieldWave(int waveCount) const;
    static int NumOfEnemyPerFieldWave(int waveCount, bool isFastForwardMode);

    std::int64_t GetFieldFullHP(int waveCount, UnitType unitType, bool isHardMode) const;
    std::int64_t GetFieldCoinDropAmount(int waveCount, bool isHardMode) const;

    // ---- dungeons and arena ----
    const std::vector<DungeonWavePool>* GetDungeonWavePool(DungeonName dungeon) const;
    // The monster of a field wave or the boss of a dungeon wave; none in the
    // arena (its opponent is another player's dragon) and without waves.
    const UnitInfo* GetUnitInfo(DungeonName dungeon, int waveCount) const;
    int GetLastWaveCountForDungeon(DungeonName dungeon) const;
    WallpaperType GetDungeonWallpaperName(DungeonName dungeon, int waveCount) const;
    WallpaperType GetPvpWallpaperName() const { return _pvpWallPaper; }
    // The boss health of a wave of the wave director's current dungeon.
    std::int64_t GetDungeonFullHP(int waveCount) const;
    std::int64_t GetDungeonFullHP(DungeonName dungeon, int waveCount) const;
    std::int64_t GetDungeonCoinDropAmount(DungeonName dungeon, int waveCount) const;

    // Fees in jewels.
    static int GetDungeonEntryFee(DungeonName dungeon);
    static int GetArenaEntryFee() { return 0; }
    static int GetPvpBattleFee() { return 5; }

    // The boss-health multiplier of a field wave (of the clamped wave count).
    static int BossHPMultiplier(int waveCount);

private:
    friend class WaveDBReader;
    void ReadDungeons(std::string_view text);
    std::vector<DungeonWavePool>* PoolSlot(DungeonName dungeon);
    const DungeonWavePool* DungeonEntry(DungeonName dungeon, int waveCount) const;

    FieldWavePoolWrapper _fieldWavePoolWrapper;
    // One array per story dungeon, in DungeonName order.
    std::vector<DungeonWavePool> _dungeonAncientWavePools, _dungeonWyvernWavePools, _dungeonFishWavePools,
        _dungeonEarthWavePools, _dungeonTownWavePools, _dungeonDarkPools, _dungeonShrinePools, _dungeonVarPools,
        _dungeonWWWAvePools, _dungeonDreamWavePools, _dungeonNapolPools, _dungeonSpacePools, _dungeonShowMeTheDragon,
        _dungeonDangerousLab, _dungeonEvilOmen, _dungeonSurpriseAttack, _dungeonSkyTemple, _dungeonJudgement,
        _dungeonOldHeroes, _dungeonDisaster, _dungeonAngelGarden, _dungeonGoldLand, _dungeonPersona, _dungeonExpress,
        _dungeonTheEndOfSea, _dungeonJirit, _dungeonBrokenSeal, _dungeonFrozenLand, _dungeonDesert;
    WallpaperType _pvpWallPaper = WallpaperType::Arena;
    std::string _error;
};

}  // namespace ew
