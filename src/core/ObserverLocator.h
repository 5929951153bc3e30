/*
 * Gives the game one place to reach its event monitors, which are held by value and handed out by
 * reference. Code that wants to listen or to announce gets the instance, picks a monitor through
 * its accessor and then registers or notifies there. The general monitor picks its lists by
 * ObservableState, while others are typed by the value they carry, such as an int or a
 * WallpaperType.
 */
#pragma once
#include "core/ObserverMonitor.h"
#include "core/ObserverMonitorTut.h"
#include "data/Enums.h"

namespace ew {

// A declaration is enough, since the type is named here only as a template argument.
class Container_SaveData;

// Owns every monitor of the event bus for the whole run; one per Game.
class ObserverLocator {
public:
    ObserverLocator() = default;
    // A copy would be a second bus: observers registered in one would miss what is announced in
    // the other.
    ObserverLocator(const ObserverLocator&) = delete;
    ObserverLocator& operator=(const ObserverLocator&) = delete;

    // The result belongs to the current Game, so fetch it again rather than keep the reference
    // beyond that Game.
    static ObserverLocator& Instance();

    ObserverMonitor<>& ObserverMonitorGeneral() { return _observerMonitor; }
    ObserverMonitor<Container_SaveData>& Save_Load_RequestMonitor() { return _save_load_RequestMonitor; }
    ObserverMonitorTut& ObserverMonitor_Tut() { return _observerMonitor_Tut; }
    ObserverMonitor<int>& GrowBodyLvlMonitor() { return _growBodyLvlMonitor; }
    ObserverMonitor<int>& PenLvlMonitor() { return _penLvlMonitor; }
    ObserverMonitor<int>& ResiLvlMonitor() { return _resiLvlMonitor; }
    ObserverMonitor<int>& AdditionalHpLvlMonitor() { return _additionalHpLvlMonitor; }
    ObserverMonitor<int>& NumSlimeKillMonitor() { return _numSlimeKillMonitor; }
    // Go by the accessor, not the field: kill counts travel through _criDmgLvlMonitor, and the
    // next accessor has a similar mismatch.
    ObserverMonitor<int>& NumSkeletonKillMonitor() { return _criDmgLvlMonitor; }
    ObserverMonitor<int>& NumBecomeBerserkerMonitor() { return _berserkerPoolLvlMonitor; }
    ObserverMonitor<int>& BerserkerDurLvlMonitor() { return _berserkerDurLvlMonitor; }
    ObserverMonitor<int>& AttackSpdLvlMonitor() { return _attackSpdLvlMonitor; }
    ObserverMonitor<int>& AnyItemUseMonitor() { return _anyItemUseMonitor; }
    ObserverMonitor<int>& DungeonEnterMonitor() { return _dungeonEnterMonitor; }
    ObserverMonitor<int>& DungeonBossClearMonitor() { return _dungeonBossClearMonitor; }
    ObserverMonitor<int>& TotalNumAchvmntRewardSpared() { return _totalNumAchvmntRewardSpared; }
    ObserverMonitor<WallpaperType>& WallPaperMonitor() { return _wallPaperMonitor; }

private:
    ObserverMonitor<> _observerMonitor;
    ObserverMonitor<Container_SaveData> _save_load_RequestMonitor;
    ObserverMonitorTut _observerMonitor_Tut;
    ObserverMonitor<int> _growBodyLvlMonitor;
    ObserverMonitor<int> _penLvlMonitor;
    ObserverMonitor<int> _resiLvlMonitor;
    ObserverMonitor<int> _additionalHpLvlMonitor;
    ObserverMonitor<int> _numSlimeKillMonitor;
    // The two names below are historical (they once held skill levels); the
    // accessors say what they carry now.
    ObserverMonitor<int> _criDmgLvlMonitor;
    ObserverMonitor<int> _berserkerPoolLvlMonitor;
    ObserverMonitor<int> _berserkerDurLvlMonitor;
    ObserverMonitor<int> _attackSpdLvlMonitor;
    ObserverMonitor<int> _anyItemUseMonitor;
    ObserverMonitor<int> _dungeonEnterMonitor;
    ObserverMonitor<int> _dungeonBossClearMonitor;
    ObserverMonitor<int> _totalNumAchvmntRewardSpared;
    ObserverMonitor<WallpaperType> _wallPaperMonitor;
};

}  // namespace ew
