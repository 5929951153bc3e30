#pragma once
#include <string>
#include <string_view>

#include "combat/DraSleepTimer.h"
#include "combat/StatMonitor.h"
#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

class Container_SaveData;
class Pet;
class Root_CharSkin;
class SkillController;
class SocketHandler;
class UnitInfo;

// The player's dragon: shows exactly one skin at a time and carries the
// player's stat blocks.
class Player : public Component, public IObserver<Container_SaveData> {
public:
    static Player* Instance();

    Pet* r_Pet = nullptr;
    StatMonitor m_socketStatMonitor{UnitType::Avatar};
    bool IsUnderEyeOfHolmsByPlayer = false, IsUnderEyeOfHomesByPet = false;
    bool IsUnderPickPocketByPlayer = false, IsUnderPickPocketByPet = false;
    bool IsUnderEyeOfHolmes() const { return IsUnderEyeOfHolmsByPlayer || IsUnderEyeOfHomesByPet; }
    bool IsUnderPickPocket() const { return IsUnderPickPocketByPlayer || IsUnderPickPocketByPet; }

    // Lives for the whole run, outside the playground (see Mng_PlayerSkill).
    SkillController& m_skillController() const;
    DraSleepTimer& MyDraSleepTimer() { return _myDraSleepTimer; }
    Root_CharSkin* curInstantiatedSkin() const { return _curInstantiatedSkin.Get(); }
    const UnitInfo* curDraInfo() const { return _curDraInfo; }

    // False (with a warning) when the unit table has no dragon of that name;
    // the shown skin then stays.
    bool ChangePlyerSkin(CharSkinName skinName);
    void PlayFireAnimation();
    void PlayBlownBySkeletonDragonAnim();
    void PlayIdleAnimAfterBlown();
    SocketHandler* GetSocketHandlerIfInited(bool logWhenMissing = true) const;
    std::int32_t GetDraSkinCodeForSave() const;

    // The résumé for the gateway's registration, for the signed-in player;
    // empty when not signed in or without a skin.
    std::string CreateJsonPlayerResumeWithOpCode() const;
    std::string CreateJsonPlayerResumeWithOpCode(std::string_view playerId, std::string_view alias) const;

    void Awake() override;
    void OnNotify(Container_SaveData& containerToSave, ObservableState state) override;

private:
    DraSleepTimer _myDraSleepTimer;
    Ref<Root_CharSkin> _curInstantiatedSkin;
    const UnitInfo* _curDraInfo = nullptr;
};

}  // namespace ew
