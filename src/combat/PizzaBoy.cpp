/*
 * Filters trigger contacts by breath tag and passes the accepted ones to the callback given to
 * InitAsPlayer or InitAsEnemy. The tag names the other side's breaths, so a unit's own do not
 * count. The collider's centre is cached until MarkDirty is called.
 */
#include "combat/PizzaBoy.h"

#include "combat/BattleState.h"
#include "combat/Root_CharSkin.h"
#include "platform/Trace.h"
#include "platform/TriggerArea.h"

namespace ew {

void PizzaBoy::InitAsPlayer(HitCallback onHit) {
    _onHitDelegate = std::move(onHit);
    _tagToReact = ENEMY_BREATH_TAG;
}

void PizzaBoy::InitAsEnemy(HitCallback onHit) {
    _onHitDelegate = std::move(onHit);
    _tagToReact = PLAYER_BREATH_TAG;
}

// Cached: it is asked for every breath aimed at this unit.
Vec2 PizzaBoy::CenterOfCol() {
    if (!isDirty) return _centerOfCol;
    Vec2 off = root_CharSkin->myCol ? root_CharSkin->myCol->offset : Vec2{};
    const float base = root_CharSkin->BaseScale();
    off = off * base;
    // Enemies face left, so x is mirrored as in PlaceAt. With offset {0.4, 0.2}, base 0.5 and boss
    // scale {2, 2}, a Mob_Boss_Normal gets {-0.4, 0.2}, which is then added to its world position.
    switch (root_CharSkin->TheUnitType()) {
        case UnitType::Avatar: break;
        case UnitType::Mob_Tutorial:
        case UnitType::Mob_Normal:
        case UnitType::Mob_Boss_Collectable: off.x = -off.x; break;
        case UnitType::Mob_Boss_Normal:
            off = {-off.x * root_CharSkin->_scale_Enem_Boss.x, off.y * root_CharSkin->_scale_Enem_Boss.y};
            break;
        default: Trace::Msg("No unit type i have"); break;
    }
    _centerOfCol = root_CharSkin->gameObject().WorldPosition() + off;
    isDirty = false;
    return _centerOfCol;
}

void PizzaBoy::OnTriggerEnter(TriggerArea&, TriggerArea& other) {
    if (other.Tag() != _tagToReact) return;
    auto* wave = BattleState::Instance();
    if (!wave || !wave->IsCurBossTrialFirable()) return;
    // An enemy skin starts with an empty callback; contacts are dropped until one is bound.
    if (!_onHitDelegate) return;
    Vec2 dmgPos = root_CharSkin->tf_HealthBar ? root_CharSkin->tf_HealthBar->WorldPosition() - Vec2{0, 0.5f}
                                              : CenterOfCol();
    _onHitDelegate(other.gameObject(), CenterOfCol(), dmgPos);
    // Reacting to player breaths marks an enemy skin, so a hit can start its magnetic pull.
    if (_tagToReact == PLAYER_BREATH_TAG) root_CharSkin->ApplyMagneticIfAvailable();
}

}  // namespace ew
