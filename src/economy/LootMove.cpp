/*
 * Carries one reward from where it drops to the player's stock, on an object that is used again
 * and again. Init marks the object busy and starts a pop animation, Update places it by that
 * animation's clock, and the end of the state calls OnInitAnimFinished, which credits the reward
 * and frees the object. isUsingNow says the object is taken and _rewardSettled that nothing is
 * owed; the early way out through OnDisable checks both. Awake has to run before Init, which uses
 * the animator it sets up.
 */
#include "economy/LootMove.h"

#include <algorithm>

#include "combat/Mng_MsgBox.h"
#include "core/UILocator.h"
#include "economy/GoldPig.h"
#include "economy/UserProperty.h"
#include "platform/Animator.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

void LootMove::Awake() {
    _anim = gameObject().GetComponent<Animator>();
    if (!_anim) _anim = &gameObject().AddComponent<Animator>();
    _anim->AddState({"Idle", 0, false, "", {}});
    for (const char* trigger : kPopTriggers) {
        _anim->AddState({trigger, kPopSeconds, false, "Idle", {}});
        _anim->AddTransition(trigger, trigger);
        _anim->OnStateEnd(trigger, [this] { OnInitAnimFinished(); });
    }
    _anim->AddState({kPigTrigger, kPopSeconds, false, "Idle", {}});
    _anim->AddTransition(kPigTrigger, kPigTrigger);
    _anim->OnStateEnd(kPigTrigger, [this] { OnInitAnimFinished(); });
    _anim->SetDefaultState("Idle");
}

void LootMove::Init(const EachLootInfo& info, int lootAnimSequence, UnitType theUnitType) {
    isUsingNow = true;
    _eachLootInfo = info;
    // Owed until the pop ends; boss loot is handed out by the reward popup.
    _rewardSettled = info.isLootFromBoss;
    if (theUnitType == UnitType::GoldPig) {
        const GoldPig* pig = UILocator::S_goldPig();
        _popFrom = pig ? pig->GetPosForLootAnim() : Vec2{0, -1.5f};
    } else {
        _popFrom = {6, -0.5f};
    }
    gameObject().SetWorldPosition(_popFrom);
    if (Skin_Loot) Skin_Loot->SetActive(true);
    // The double modulo keeps the index within 0 to 4 even for a negative sequence: 7 gives 2, and
    // -1 gives (-1 + 5) % 5 = 4.
    if (theUnitType == UnitType::GoldPig)
        _anim->SetTrigger(kPigTrigger);
    else
        _anim->SetTrigger(kPopTriggers[((lootAnimSequence % 5) + 5) % 5]);
}

// Out of the body in a short hop, then straight to the counter.
void LootMove::Update() {
    if (!isUsingNow || _anim->CurrentState() == "Idle") return;
    const float t = std::clamp(_anim->StateTime() / kPopSeconds, 0.0f, 1.0f);
    const Vec2 hop{_popFrom.x - 0.6f, _popFrom.y + 1.2f};
    // The hop takes the first 0.32 of the 0.8 seconds and the flight the rest: at 0.56 seconds t
    // is 0.7 and u is 0.3 / 0.6, halfway to the counter. Loot without a destination waits at the
    // top of the hop, as u is capped at 1.
    if (t < 0.4f || !hasDestination) {
        const float u = std::min(t / 0.4f, 1.0f);
        gameObject().SetWorldPosition({_popFrom.x + (hop.x - _popFrom.x) * u, _popFrom.y + (hop.y - _popFrom.y) * u});
        return;
    }
    const float u = (t - 0.4f) / 0.6f;
    gameObject().SetWorldPosition({hop.x + (destination.x - hop.x) * u, hop.y + (destination.y - hop.y) * u});
}

void LootMove::OnInitAnimFinished() {
    if (!isUsingNow) return;
    if (!_eachLootInfo.isLootFromBoss) ApplyLootReward();
    EndCycle();
}

void LootMove::ApplyLootReward() {
    switch (_eachLootInfo.theResourceType) {
        case ResourceType::Jewel:
            UserProperty::Credit(RewardBox::Of(ResourceType::Jewel, _eachLootInfo.numToReward));
            break;
        case ResourceType::Coin: {
            if (auto* msg = Mng_MsgBox::Instance()) {
                const Vec2 at = Skin_Loot ? Skin_Loot->WorldPosition() : gameObject().WorldPosition();
                msg->PopMsBoxForLoot(at, _eachLootInfo.numToReward);
            }
            UserProperty::Credit(RewardBox::Of(ResourceType::Coin, _eachLootInfo.numToReward));
            break;
        }
        default: Trace::Warning("something wrong! i can't find your reward type"); break;
    }
    _rewardSettled = true;
}

void LootMove::CreditDirectly() {
    if (_rewardSettled) return;
    const ResourceType type = _eachLootInfo.theResourceType;
    if (type == ResourceType::Coin || type == ResourceType::Jewel) {
        UserProperty::Credit(RewardBox::Of(type, _eachLootInfo.numToReward));
        _rewardSettled = true;
    } else {
        // The call is virtual, so an ItemMove credits its item here.
        ApplyLootReward();
    }
}

void LootMove::EndCycle() {
    if (Skin_Loot) Skin_Loot->SetActive(false);
    isUsingNow = false;
    _rewardSettled = true;
}

void LootMove::OnDisable() {
    if (!isUsingNow) return;
    Trace::Msg("loot removed before its pop ended: its reward is credited at once");
    CreditDirectly();
    EndCycle();
}

// When both hooks run, the first ends the cycle and the second returns on isUsingNow, so nothing
// is paid twice.
void LootMove::OnDestroy() { OnDisable(); }

}  // namespace ew
