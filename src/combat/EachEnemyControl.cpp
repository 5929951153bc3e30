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

EachEnemyControl& EachEnemyControl::Spawn(Game& game, UnitType type, CharSkinName tutSkin, GameObject* parent) {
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
    GameObject& skinObj = game().Instantiate(Root_CharSkin::MakePrefab(info), &gameObject());
    skinObj.AddComponent<AnimHelper>();
    curInstantiatedSkin = skinObj.GetComponent<Root_CharSkin>();
    // The enemy's own animations on top of the template's states.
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
// enemy's own death, with its callers still on the stack.
void EachEnemyControl::DestroyThisGO() { game().Destroy(gameObject()); }

}  // namespace ew
