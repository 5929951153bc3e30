#include "combat/EachEnemyControl.h"

#include "combat/BattleState.h"
#include "combat/EnemyHealth.h"
#include "combat/HitFX.h"
#include "combat/Mng_EnemyBreath.h"
#include "combat/PizzaBoy.h"
#include "combat/Root_CharSkin.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "platform/Animator.h"
#include "platform/Trace.h"
#include "platform/UnitLook.h"
#include "story/Mng_Episode.h"
#include "story/StoryKeeper.h"

namespace ew {

namespace {
// The object pool keeps a gone enemy's bare object by its unit type (which
// decides its health component) and its skin apart, by the skin's record, so
// that the next enemy of that type takes the one and the next of that monster
// the other.
const void* BaseKind(UnitType type) {
    static const char kinds[5] = {};
    switch (type) {
        case UnitType::Mob_Tutorial: return &kinds[0];
        case UnitType::Mob_Normal: return &kinds[1];
        case UnitType::Mob_Boss_Normal: return &kinds[2];
        case UnitType::Mob_Boss_Collectable: return &kinds[3];
        default: return &kinds[4];
    }
}
}  // namespace

EachEnemyControl& EachEnemyControl::Spawn(Game& game, UnitType type, CharSkinName tutSkin, GameObject* parent) {
    // Only a kind's own type comes back under it, so the type and its health
    // component are already the right ones.
    if (GameObject* kept = game.Reuse(BaseKind(type), parent); kept && kept->GetComponent<EachEnemyControl>()) {
        auto& control = *kept->GetComponent<EachEnemyControl>();
        if (control.theUnitType == type) {
            if (type == UnitType::Mob_Tutorial) control.skinNameToAttach = tutSkin;
            return control;
        }
        game.Destroy(*kept);
    }
    auto& obj = game.CreateObject("Enemy_" + ToString(type), parent);
    auto& control = obj.AddComponent<EachEnemyControl>(type);
    switch (type) {
        case UnitType::Mob_Boss_Normal:
        case UnitType::Mob_Boss_Collectable: control.enemyHealth = &obj.AddComponent<EenemyHealth_Boss>(); break;
        case UnitType::Mob_Tutorial:
            control.enemyHealth = &obj.AddComponent<EnemyHealth_Tut>();
            control.skinNameToAttach = tutSkin;
            break;
        default: control.enemyHealth = &obj.AddComponent<EnemyHealth>(); break;
    }
    control.enemyHealth->eachEnemyControl = &control;
    return control;
}

void EachEnemyControl::AttachSkin(const UnitInfo& info, bool isPvpEnemy) {
    R_UnitInfo = &info;
    skinNameToAttach = info.TheSkinName();
    GameObject* kept = game().Reuse(&info, &gameObject());
    curInstantiatedSkin = kept ? kept->GetComponent<Root_CharSkin>() : nullptr;
    if (!curInstantiatedSkin) {
        if (kept) game().Destroy(*kept);
        GameObject& skinObj = game().Instantiate(Root_CharSkin::MakePrefab(info), &gameObject());
        skinObj.AddComponent<AnimHelper>();
        curInstantiatedSkin = skinObj.GetComponent<Root_CharSkin>();
        // The enemy's own animations on top of the template's states; a
        // recycled skin has them already.
        Animator* anim = curInstantiatedSkin->Anim();
        const float hit = info.TheVisualTemplate().tmpl->states.at("Hit");
        const float die = info.TheVisualTemplate().tmpl->states.at("Die");
        anim->AddState({"GotHit", hit, false, "", {}});
        anim->AddTransition("GotHit", "GotHit");
        anim->AddState({"Blown", die, false, "", {}});
        anim->AddTransition("Blown", "Blown");
        anim->AddState({"Swallowed", die, false, "", {}});
        anim->AddTransition("Swallowed", "Swallowed");
        if (UnitLook* look = curInstantiatedSkin->Look()) {
            look->SetPose("GotHit", UnitLook::Pose::Hit);
            look->SetPose("Swallowed", UnitLook::Pose::Swallowed);
        }
    }
    curInstantiatedSkin->InitiateAsEnemySkin(this, theUnitType, isPvpEnemy);
    EnemyHealth* health = enemyHealth;
    curInstantiatedSkin->PizzaBoyOf()->InitAsEnemy(
        [health](GameObject& breath, Vec2 center, Vec2 posDmg) { health->OnHit(breath, center, posDmg); });
    if (isPvpEnemy)
        if (auto* eb = Mng_EnemyBreath::Instance()) eb->OnPvpEnemySpawn(info.TheBreathSetting().theBreathProperty);
}

void EachEnemyControl::InitEnemy(const UnitInfo& unitDBSlot, bool isPvpEnemy) {
    AttachSkin(unitDBSlot, isPvpEnemy);
    enemyHealth->InitHP();
}

void EachEnemyControl::InitTutEnemy() {
    const UnitInfo* info = DBLocator::S_unitDB().GetEnemyDBSlot(skinNameToAttach);
    if (!info) {
        Trace::Warning("no monster record for the tutorial enemy {}", ToString(skinNameToAttach));
        return;
    }
    AttachSkin(*info, false);
    enemyHealth->InitHP();
}

void EachEnemyControl::PlayFireAnimation() {
    if (curInstantiatedSkin) curInstantiatedSkin->Anim()->SetTrigger("Fire");
}

void EachEnemyControl::RemoveEnemy(bool isKilledByPlayer) {
    if (_isRemovalAlreadyRequested) return;
    _isRemovalAlreadyRequested = true;
    enemyHealth->UnloadBar();
    auto* wave = BattleState::Instance();
    if (wave && wave->CurDungeon() != DungeonName::Arena && isKilledByPlayer) {
        auto& keeper = game().Singleton<StoryKeeper>();
        if (keeper.IsDyingStoryAvailable(skinNameToAttach)) {
            keeper.MarkDyingStoryAsUnavailable(skinNameToAttach);
            EpisodeNote note = keeper.GetDyingStoryEpiNote(skinNameToAttach).value_or(EpisodeNote{});
            // The enemy stays on screen until its last words have been read.
            Ref<EachEnemyControl> self(this);
            auto story = std::move(note.callbackEpisode);
            note.callbackEpisode = [story, self] {
                if (story) story();
                if (auto* e = self.Get()) e->DestroyThisGO();
            };
            if (auto* epi = Mng_Episode::Instance()) epi->RequestEpisode({std::move(note)});
            return;
        }
    }
    DestroyThisGO();
}

// Deferred to the end of the frame: this is often called from inside the
// enemy's own death, with its callers still on the stack. The object and its
// skin are recycled for the enemies to come; whatever else still hangs on it
// goes as it would with a destroyed enemy.
void EachEnemyControl::DestroyThisGO() {
    Game& g = game();
    for (GameObject* child : gameObject().Children())
        if (!child->IsBeingDestroyed() && (!curInstantiatedSkin || child != &curInstantiatedSkin->gameObject()))
            g.Destroy(*child);
    if (curInstantiatedSkin && R_UnitInfo) g.Recycle(curInstantiatedSkin->gameObject(), R_UnitInfo);
    g.Recycle(gameObject(), BaseKind(theUnitType));
}

void EachEnemyControl::OnReuse() {
    gameObject().transform() = Transform{};
    skinNameToAttach = CharSkinName::Unknown;
    curInstantiatedSkin = nullptr;
    R_UnitInfo = nullptr;
    _isRemovalAlreadyRequested = false;
}

}  // namespace ew
