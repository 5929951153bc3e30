#pragma once
#include "combat/BattleState.h"
#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Game.h"
#include "waves/BossSetting.h"

namespace ew {

class Container_SaveData;
class EachEnemyControl;
class DungeonWave;
class FieldWave;

// The wave director: where the player fights, the boss-trial state every
// combat rule consults (kept in its battle state), the routing of deaths to the
// drops, the kill count and the place's controller, and the field rebuilt from
// a save; the moves between the field, the story dungeons and the arena.
class Mng_Wave : public BattleState, public IObserver<Container_SaveData> {
public:
    static Mng_Wave* Instance();
    void Awake() override;

    // Both setters announce every write, also of the same value.
    void SetCurBossTrial(BossTrial t);
    void SetCurDungeon(DungeonName d);

    static bool IsInRealDungeon(DungeonName d) { return IsRealDungeon(d); }
    int GetWaveCountByDungeon(DungeonName d) const override;
    int CurFieldWaveCount() const override;

    void SetCurEnemy(EachEnemyControl* e);

    void RequestTutorialEnemy();
    void RequestVeryFirstFieldWave();
    void RequestFieldWave_NotForBossBattle(int waveCount);
    void RequestFieldWave_ForBossBattle(int waveCount, const BossSetting& setting);
    void EnterDungeonWave(DungeonName dungeon);
    void OnEnemyDieOrLeave(BossTrial trialResult);
    void AfterGettingBossReward();
    void RemoveAllEnemy(bool isKilledByPlayer);
    void StopFieldWave();
    void StopDungeonWave();
    void OnEnemyKilled(EachEnemyControl& enemy, KillKind kind) override;
    void LeaveDungeon_N_HeadToField() override;
    void OnPlayerDied(bool triedEnough) override;
    void LeavePvp_N_HeadToField();
    // The arena: its controller sits above the director, which reaches it by request.
    void EnterPvpWave();
    void OnRequestPvpEnemy(const std::string& enemyBriefInfo);
    void StopPvpWave();
    void MoveToPvpWave();
    void MoveToFieldWave();
    void MoveToDungeonWave(DungeonName dungeon);
    void RequestSpawnForBtnBossCall();
    void JumpToRequestedFieldBoss(int waveCount);
    void StartWaveFromLoadedData(const Container_SaveData& record);
    void SaveBossBattleDetail(Container_SaveData& record) const;

    // Enemy objects live under the director's object.
    GameObject& EnemyRoot() { return gameObject(); }
    bool AnyEnemyLeft() const;

    void OnNotify(Container_SaveData& record, ObservableState state) override;

private:
    std::vector<EachEnemyControl*> _removalList;  // RemoveAllEnemy's, kept for its storage
    // The field controller on this object; absent in small test setups.
    FieldWave* Field() const;
    DungeonWave* Dungeon() const;
};

}  // namespace ew
