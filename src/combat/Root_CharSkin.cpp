/*
 * Builds a unit's skin object from its database record and gives it a role: player, enemy,
 * player's pet or opponent's pet. MakePrefab attaches the look, animator, trigger area, hit
 * receiver and socket handler; one of the Initiate methods then places the skin, picks its idle
 * state and connects hits and socket bonuses. OnReuse undoes the role so that the object can take
 * another. The same class cycles the fire points and runs the magnetic pull that draws an enemy
 * towards the player's side.
 */
#include "combat/Root_CharSkin.h"

#include "combat/EachEnemyControl.h"
#include "combat/EnemyHealth.h"
#include "combat/Mng_EnemyBreath.h"
#include "combat/Mng_PlayerBreath.h"
#include "combat/Pet.h"
#include "combat/PetSocketHandler.h"
#include "combat/PizzaBoy.h"
#include "combat/Player.h"
#include "combat/PlayerHealth.h"
#include "combat/PvpOpponent.h"
#include "combat/SocketHandler.h"
#include "core/Sound.h"
#include "data/AudioDB.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "platform/Animator.h"
#include "platform/Trace.h"
#include "platform/TriggerArea.h"
#include "platform/UnitLook.h"

namespace ew {

Prefab Root_CharSkin::MakePrefab(const UnitInfo& info) {
    // The builder keeps this pointer and reads it whenever it runs, so the record must outlive the
    // prefab.
    const UnitInfo* rec = &info;
    return {ToString(info.TheSkinName()), [rec](GameObject& root) {
                const UnitVisual& vis = rec->TheVisualTemplate();
                const VisualTemplate& t = *vis.tmpl;
                Game& g = root.game();
                auto& skin = root.AddComponent<Root_CharSkin>();
                skin.theSkinName = rec->TheSkinName();
                // Kept apart from the transform, because PlaceAt and OnReuse rebuild the scale
                // from it.
                skin._baseScale = vis.scale;
                skin.pos_Avatar = t.posAvatar;
                skin.pos_Enemy = t.posEnemy;
                skin.pos_Enem_Boss = t.posEnemBoss;
                skin._pos_AvatarPet = t.posAvatarPet;
                skin._pos_EnemPet = t.posEnemPet;
                skin._scale_Enem_Boss = t.scaleEnemBoss;
                skin._scale_Pet = t.scalePet;
                // A range test on the enum: the affected slimes must stay between Slime and
                // Slime_Poison, and a value inserted there becomes affected too.
                skin._isHeAffectedBySlimeGod =
                    rec->TheSkinName() >= CharSkinName::Slime && rec->TheSkinName() <= CharSkinName::Slime_Poison;
                auto& look = root.AddComponent<UnitLook>(
                    UnitLook::Body{t.body, t.size, {vis.colors[0], vis.colors[1], vis.colors[2]}});
                skin._look = &look;

                auto& anim = root.AddComponent<Animator>();
                for (const char* st : {"IsAvatar", "IsEnemy", "Fire", "Blown", "Hit", "Die"}) {
                    // Each template has to list all six states, as at() supplies no default.
                    float d = t.states.at(st);
                    bool idle = std::string_view(st) == "IsAvatar" || std::string_view(st) == "IsEnemy";
                    // Idle states loop; a fire, hit or blow plays once and returns to the role's idle.
                    anim.AddState({st, d, idle, "", {}});
                    // Each state's name doubles as its trigger, which is why other code can call
                    // SetTrigger("Fire").
                    anim.AddTransition(st, st);
                }
                // How the renderer poses them; the idle loops are its rest.
                look.SetPose("Fire", UnitLook::Pose::Fire);
                look.SetPose("Blown", UnitLook::Pose::Blown);
                look.SetPose("Hit", UnitLook::Pose::Hit);
                look.SetPose("Die", UnitLook::Pose::Die);
                skin._anim = &anim;

                TriggerArea& col = t.trigger.isCircle ? TriggerArea::MakeCircle(root, t.trigger.radius, t.trigger.offset)
                                                      : TriggerArea::MakeBox(root, t.trigger.size, t.trigger.offset);
                // Off until a role is given: player and enemy skins switch it on, pets leave it
                // off.
                col.SetEnabled(false);
                skin.myCol = &col;
                skin._m_pizzaBoy = &root.AddComponent<PizzaBoy>(&skin);
                // A pet's sockets write the pet's side of the enchants and flags.
                DBLocator* tables = DBLocator::Instance();
                const UnitDB* units = tables ? tables->UnitTable() : nullptr;
                // The pet table must return this very record, not just one of the same name.
                // Without tables the skin gets the plain handler.
                const bool isPet = units && units->GetPetDBSlot(rec->TheSkinName()) == rec;
                skin._r_socketHandler = isPet ? &root.AddComponent<PetSocketHandler>(rec->Sockets())
                                              : &root.AddComponent<SocketHandler>(rec->Sockets());

                // Creation follows the template's order, which is also the order in which
                // GetPosFire uses the points.
                for (std::size_t i = 0; i < t.firePoints.size(); ++i) {
                    auto& fp = g.CreateObject("FirePoint" + std::to_string(i), &root);
                    fp.transform().position = t.firePoints[i];
                    skin._tfs_Fire.push_back(&fp);
                }
                auto& hb = g.CreateObject("HealthBarPoint", &root);
                hb.transform().position = t.healthBarPoint;
                skin.tf_HealthBar = &hb;
                root.transform().scale = {vis.scale, vis.scale};
            }};
}

// Returns the skin to its state before any role; the parts built by MakePrefab stay attached.
void Root_CharSkin::OnReuse() {
    gameObject().transform() = Transform{{0, 0}, {_baseScale, _baseScale}, 0};
    _theUnitType = UnitType::UnknownYet;
    eachEnemyControl = nullptr;
    IsMagneticTriggered = false;
    _tf_LastFire = nullptr;
    _lastFireIndex = -1;
    _corout_magnetic.Reset();
    if (_r_socketHandler) {
        // Makes the handler count as missing until the next role sets it up, and drops the pointer
        // to the former holder's stat block.
        _r_socketHandler->IsInited = false;
        _r_socketHandler->R_socketMonitor = nullptr;
    }
}

SocketHandler* Root_CharSkin::R_SocketHandler() {
    if (!_r_socketHandler) _r_socketHandler = gameObject().GetComponent<SocketHandler>();
    return _r_socketHandler;
}

Animator* Root_CharSkin::Anim() {
    if (!_anim) _anim = gameObject().GetComponentInChildren<Animator>(true);
    return _anim;
}

// With base 0.5 and scale {2, 2}, a left-facing skin gets {-1, 1}. The receiver's cached centre
// depends on position, so it is marked stale at the end.
void Root_CharSkin::PlaceAt(Vec2 pos, Vec2 scale, bool facingLeft) {
    gameObject().SetWorldPosition(pos);
    auto& tr = gameObject().transform();
    // Facing left is the mirror image, as a half turn about the vertical axis gives.
    tr.scale = {scale.x * _baseScale * (facingLeft ? -1.0f : 1.0f), scale.y * _baseScale};
    tr.rotation = 0;
    if (_m_pizzaBoy) _m_pizzaBoy->MarkDirty();
}

// Type and position come first because CenterOfCol depends on both, and the enemy breaths are
// given that point as their target below.
void Root_CharSkin::InitiateAsPlayerSkin() {
    _theUnitType = UnitType::Avatar;
    PlaceAt(pos_Avatar, {1, 1}, false);
    Anim()->SetDefaultState("IsAvatar");
    Anim()->SetTrigger("IsAvatar");
    myCol->SetEnabled(true);
    // PlayerHealth is looked up on each hit, so the callback holds no pointer that could go stale.
    _m_pizzaBoy->InitAsPlayer([](GameObject& breath, Vec2 center, Vec2 posDmg) {
        if (auto* hp = PlayerHealth::Instance()) hp->OnHit(breath, center, posDmg);
    });
    if (auto* eb = Mng_EnemyBreath::Instance()) eb->SetTargetPoint(_m_pizzaBoy->CenterOfCol());
    // The bonuses go into the player's own block, apart from the pet's.
    if (auto* player = Player::Instance()) R_SocketHandler()->InitAsPlayer(player->m_socketStatMonitor);
}

void Root_CharSkin::InitiateAsEnemySkin(EachEnemyControl* control, UnitType type, bool isPvpEnemy) {
    // Set before CenterOfCol is asked below, since the type decides how the collider's offset is
    // mirrored and scaled.
    _theUnitType = type;
    if (type == UnitType::Mob_Boss_Normal || type == UnitType::Mob_Boss_Collectable)
        PlaceAt(pos_Enem_Boss, _scale_Enem_Boss, true);
    else
        PlaceAt(pos_Enemy, {1, 1}, true);
    eachEnemyControl = control;
    if (_look) _look->leavesField = control != nullptr;
    Anim()->SetDefaultState("IsEnemy");
    Anim()->SetTrigger("IsEnemy");
    myCol->SetEnabled(true);
    // The enemy's controller binds its health to the receiver.
    _m_pizzaBoy->InitAsEnemy({});
    // Player breaths aim at this point, so it is sent again for each new enemy.
    if (auto* pb = Mng_PlayerBreath::Instance()) pb->SetTargetPoint(_m_pizzaBoy->CenterOfCol());
    // Ordinary enemies skip this, so their sockets are not initiated here; an arena opponent's go
    // into the opponent's block.
    if (isPvpEnemy) {
        if (auto* opponent = PvpOpponent::Instance())
            R_SocketHandler()->InitAsPvpEnemy(opponent->m_socketStatMonitor);
        else
            Trace::Warning("no arena opponent to hold the opponent's socket bonuses");
    }
    // Comes last so that a pull starts from the placed position with the controller already set.
    ApplyMagneticIfAvailable();
}

// The trigger area stays off, so breaths pass through a pet. The bonuses go to the holder it is
// shown under.
void Root_CharSkin::InitiateAsPlayerPetSkin() {
    _theUnitType = UnitType::Pet;
    PlaceAt(_pos_AvatarPet, _scale_Pet, false);
    Anim()->SetDefaultState("IsAvatar");
    Anim()->SetTrigger("IsAvatar");
    myCol->SetEnabled(false);
    // The drop model takes the pet's table when the pet change is announced.
    if (Pet* holder = HolderPet()) R_SocketHandler()->InitAsPlayerPet(holder->m_socketStatMonitor);
    else Trace::Warning("a player pet shown outside a pet holder: its sockets do nothing");
}

// Uses the IsAvatar idle like the player's pet; only PlaceAt turns it to face left. The bonuses go
// to the arena opponent, not to the holder.
void Root_CharSkin::InitiateAsEnemyPetSkin() {
    _theUnitType = UnitType::Pet;
    PlaceAt(_pos_EnemPet, _scale_Pet, true);
    Anim()->SetDefaultState("IsAvatar");
    Anim()->SetTrigger("IsAvatar");
    myCol->SetEnabled(false);
    if (auto* opponent = PvpOpponent::Instance()) R_SocketHandler()->InitAsEnemyPet(opponent->m_petStatMonitor);
    else Trace::Warning("no arena opponent to hold the opponent pet's socket bonuses");
}

// The holder the pet was shown under; the player's pet otherwise.
Pet* Root_CharSkin::HolderPet() {
    if (GameObject* parent = gameObject().Parent())
        if (Pet* holder = parent->GetComponent<Pet>()) return holder;
    return Pet::Instance();
}

// Being in front is a higher sorting layer; the order of -1 applies along with that layer. Passing
// false restores 0 for both.
void Root_CharSkin::MoveSpriteToFront(bool willMoveToFront) {
    if (!_look) return;
    _look->sortingLayer = willMoveToFront ? 1 : 0;
    _look->order = willMoveToFront ? -1 : 0;
}

// FinishEvolutionAnim returns the dragon to its place, while the sprite stays in front until
// MoveSpriteToFront(false).
void Root_CharSkin::PlayEvolutionAnim() {
    MoveSpriteToFront(true);
    gameObject().SetWorldPosition({0, -0.5f});
    sound::PlayOnce(game(), AudioDB::Instance().upgrade);
}

void Root_CharSkin::FinishEvolutionAnim() { gameObject().SetWorldPosition(pos_Avatar); }

// Hides by moving the skin away, not by deactivating it, so its object stays active.
void Root_CharSkin::HidePlayer() { gameObject().SetWorldPosition({0, 10}); }

// The way back from HidePlayer for the dragon and its pet; other unit types stay where they are.
void Root_CharSkin::UnhidePlayer() {
    if (_theUnitType == UnitType::Pet) gameObject().SetWorldPosition(_pos_AvatarPet);
    else if (_theUnitType == UnitType::Avatar) gameObject().SetWorldPosition(pos_Avatar);
}

Vec2 Root_CharSkin::GetPosFire() {
    if (_tfs_Fire.empty()) return gameObject().WorldPosition();  // a template without fire points fires from the centre
    if (_tfs_Fire.size() < 2) {
        _tf_LastFire = _tfs_Fire[0];
        return _tf_LastFire->WorldPosition();
    }
    // Takes the points in turn. The index is -1 after reuse, so three points give 0, 1, 2, then 0
    // again.
    _lastFireIndex = (_lastFireIndex + 1) % static_cast<int>(_tfs_Fire.size());
    _tf_LastFire = _tfs_Fire[static_cast<std::size_t>(_lastFireIndex)];
    return _tf_LastFire->WorldPosition();
}

// Asks the dragon first and the pet second, each in the order of the list. A Charm on the dragon
// therefore wins over a BlackHole on the pet.
SocketEffect Root_CharSkin::HasMagneticEffect() {
    const SocketEffect order[] = {SocketEffect::BlackHole, SocketEffect::GField, SocketEffect::Charm};
    auto* player = Player::Instance();
    if (SocketHandler* h = player ? player->GetSocketHandlerIfInited(false) : nullptr)
        for (auto e : order)
            if (h->HasThisEffect(e)) return e;
    auto* pet = Pet::Instance();
    if (SocketHandler* h = pet ? pet->GetSocketHandlerIfInited() : nullptr)
        for (auto e : order)
            if (h->HasThisEffect(e)) return e;
    return SocketEffect::None;
}

void Root_CharSkin::ApplyMagneticIfAvailable() {
    // Called on the enemy's arrival and again on hits, so the flag keeps a pull that has begun
    // from being started twice.
    if (IsMagneticTriggered) return;
    float speed;
    switch (HasMagneticEffect()) {
        // Speeds are in units per second, since MagneticPull multiplies them by the frame time. At
        // 1.6, going from x 5.2 to 2 takes about two seconds.
        case SocketEffect::BlackHole: speed = 50; break;
        case SocketEffect::GField: speed = 51; break;
        case SocketEffect::Charm: speed = 1.6f; break;
        default: return;
    }
    _corout_magnetic = StartRoutine(MagneticPull(speed));
}

// Waits 0.8 seconds, then moves the skin along x each frame at its current height until x is 2 or
// less. An enemy already there is not moved, but the steps after the loop still run.
Routine Root_CharSkin::MagneticPull(float speed) {
    Trace::Msg("Blackhole effect triggered!!!!!");
    IsMagneticTriggered = true;
    const float targetX = 0;
    co_await WaitSeconds(0.8);
    while (gameObject().WorldPosition().x > targetX + 2) {
        Vec2 p = gameObject().WorldPosition();
        Vec2 target{targetX, p.y};
        gameObject().SetWorldPosition(MoveTowards(p, target, speed * game().clock().deltaTime));
        co_await NextFrame();
    }
    // A normal mob's bar is loaded again at the skin, because the skin may have moved away from
    // where it was.
    if (_theUnitType == UnitType::Mob_Normal && eachEnemyControl && eachEnemyControl->enemyHealth)
        eachEnemyControl->enemyHealth->LoadNormalBarAtSkin();
    // The centre has to be marked stale before it is read, or player breaths would keep aiming at
    // the spot from before the pull.
    _m_pizzaBoy->MarkDirty();
    if (auto* pb = Mng_PlayerBreath::Instance()) pb->SetTargetPoint(_m_pizzaBoy->CenterOfCol());
}

}  // namespace ew
