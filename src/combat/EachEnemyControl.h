#pragma once
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

class EnemyHealth;
class Root_CharSkin;
class UnitInfo;

// One enemy on the field, in a dungeon, in the tutorial or in the arena: shows
// its skin and removes itself at the end.
class EachEnemyControl : public Component {
public:
    explicit EachEnemyControl(UnitType type) : theUnitType(type) {}

    // An enemy base object of the kind the unit type needs, with the matching
    // health component: a recycled one of that type when there is one.
    static EachEnemyControl& Spawn(Game& game, UnitType theUnitType, CharSkinName tutSkin = CharSkinName::Slime,
                                   GameObject* parent = nullptr);

    UnitType theUnitType;
    CharSkinName skinNameToAttach = CharSkinName::Unknown;
    EnemyHealth* enemyHealth = nullptr;
    Root_CharSkin* curInstantiatedSkin = nullptr;
    const UnitInfo* R_UnitInfo = nullptr;
    bool IsRemovalRequested() const { return _isRemovalAlreadyRequested; }

    void InitEnemy(const UnitInfo& unitDBSlot, bool isPvpEnemy);
    void InitTutEnemy();
    void PlayFireAnimation();
    void RemoveEnemy(bool isKilledByPlayer);
    void DestroyThisGO();
    void OnReuse() override;

private:
    void AttachSkin(const UnitInfo& info, bool isPvpEnemy);
    bool _isRemovalAlreadyRequested = false;
};

}  // namespace ew
