/*
 * Declares the state behind the battle scene's start and its two save timers. Start must run
 * before the timers mean anything as clock times; from then on Update alone advances them, and the
 * getters let others watch without changing them.
 */
#pragma once
#include <optional>

#include "core/PlaygroundScene.h"
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

struct DesignerOverrides;

// The battle scene's manager: its start sequence and the automatic saves.
class Mng_Scn_Playground : public PlaygroundScene {
public:
    static Mng_Scn_Playground* Instance();

    bool IsScnPGReadyToGo() const override { return _isScnPGReadyToGo; }
    double NextAutoSaveTime() const { return _nextAutoSaveTime; }
    double NextCloudSaveTime() const { return _nextCloudSaveTime; }
    bool WillUseMainSaveLocation() const { return _willUseMainSaveLocation; }
    int AutoLocalSaves() const { return _autoLocalSaves; }
    int AutoCloudSaves() const { return _autoCloudSaves; }

    void RestoreBGDetailAsPreEpisode() override;
    void MoveDungeon(DungeonName dungeonToMove) override;
    void LoadSavedData();
    void CallRateUsPopupIfConditionMeet();

    void Start() override;
    void Update() override;

    // Game-clock seconds between local saves. As the two slots alternate, each one is rewritten
    // every 510 s.
    static constexpr double _delayForAutoSave = 255;
    static constexpr double _delayForCloudSave = 1002;

private:
    void RequestPrologue();
    void ApplyDesignerOverrides(const DesignerOverrides& o);

    // Filled only when a designer's start skin arrives outside combat mode; Update applies and
    // empties it.
    std::optional<CharSkinName> _startSkinAfterStory;
    bool _isScnPGReadyToGo = false;
    // First delays, turned into due times when Start adds the clock.
    double _nextAutoSaveTime = 120;
    double _nextCloudSaveTime = 251;
    // False at first, so the first automatic save goes to the backup slot.
    bool _willUseMainSaveLocation = false;
    // These count saves asked for, whether or not they succeeded.
    int _autoLocalSaves = 0;
    int _autoCloudSaves = 0;
};

}  // namespace ew
