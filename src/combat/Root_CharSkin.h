#pragma once
#include <vector>

#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

class Animator;
class EachEnemyControl;
class Pet;
class PizzaBoy;
class SocketHandler;
class TriggerArea;
class UnitInfo;
class UnitLook;
struct UnitVisual;

// One shown unit made from its record's visual template: the player's dragon,
// an enemy or boss, a pet. Its initialisation gives it its role.
class Root_CharSkin : public Component {
public:
    // Builds the unit's visual object from its record, as its authored
    // template would be instantiated.
    static Prefab MakePrefab(const UnitInfo& info);

    CharSkinName theSkinName = CharSkinName::Unknown;
    bool _isHeAffectedBySlimeGod = false;
    Vec2 pos_Avatar, pos_Enemy, pos_Enem_Boss, _pos_AvatarPet, _pos_EnemPet;
    Vec2 _scale_Enem_Boss{1, 1}, _scale_Pet{1, 1};
    GameObject* tf_HealthBar = nullptr;
    TriggerArea* myCol = nullptr;
    std::vector<GameObject*> _tfs_Fire;
    GameObject* _tf_LastFire = nullptr;
    EachEnemyControl* eachEnemyControl = nullptr;
    bool IsMagneticTriggered = false;

    UnitType TheUnitType() const { return _theUnitType; }
    SocketHandler* R_SocketHandler();
    Animator* Anim();
    PizzaBoy* PizzaBoyOf() const { return _m_pizzaBoy; }
    UnitLook* Look() const { return _look; }
    float BaseScale() const { return _baseScale; }

    void InitiateAsPlayerSkin();
    void InitiateAsEnemySkin(EachEnemyControl* eachEnemyControl, UnitType theUnitType, bool isPvpEnemy);
    void InitiateAsPlayerPetSkin();
    void InitiateAsEnemyPetSkin();

    void MoveSpriteToFront(bool willMoveToFront);
    void PlayEvolutionAnim();
    void FinishEvolutionAnim();
    void HidePlayer();
    void UnhidePlayer();
    Vec2 GetPosFire();

    void ApplyMagneticIfAvailable();
    // A recycled enemy skin: unplaced and without a role, as its prefab builds it.
    void OnReuse() override;
    // BlackHole, GField or Charm from the player's skin, then the pet; None without one.
    static SocketEffect HasMagneticEffect();

private:
    void PlaceAt(Vec2 pos, Vec2 scale, bool facingLeft);
    Pet* HolderPet();
    Routine MagneticPull(float speed);

    UnitType _theUnitType = UnitType::UnknownYet;
    PizzaBoy* _m_pizzaBoy = nullptr;
    UnitLook* _look = nullptr;
    SocketHandler* _r_socketHandler = nullptr;
    Animator* _anim = nullptr;
    float _baseScale = 1;
    int _lastFireIndex = -1;
    RoutineHandle _corout_magnetic;
};

}  // namespace ew
