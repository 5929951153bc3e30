#pragma once
#include <cstdint>

#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

class Animator;

struct EachLootInfo {
    ResourceType theResourceType = ResourceType::Unknown;
    std::int64_t numToReward = 0;
    bool isLootFromBoss = false;
    ItemName theItemName = ItemName::Unknown;
    CharSkinName theSkinNameForDead = CharSkinName::Unknown;
};

// One pooled loot object: pops out of the dead enemy, flies to its counter and
// credits an ordinary kill's reward when the pop ends. If it is removed before
// that (scene change, quit) the reward is credited at once: loot is never lost,
// and never credited twice.
class LootMove : public Component {
public:
    static constexpr float kPopSeconds = 0.8f;
    static constexpr const char* kPopTriggers[5] = {"Pop_00", "Pop_01", "Pop_02", "Pop_03", "Pop_04"};
    static constexpr const char* kPigTrigger = "Pop_PigLoot";

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void Init(const EachLootInfo& info, int lootAnimSequence, UnitType theUnitType);
    virtual void ApplyLootReward();
    void OnInitAnimFinished();
    void EndCycle();

    bool isUsingNow = false;
    const EachLootInfo& Info() const { return _eachLootInfo; }
    Animator* Anim() const { return _anim; }
    GameObject* Skin_Loot = nullptr;
    // Where coin and jewel loot flies to (the counters); set by the spawner.
    Vec2 destination{0, 0};
    bool hasDestination = false;

protected:
    // The currency only, without the floating number: used when the object is
    // going away and the scene's message boxes may be gone with it.
    void CreditDirectly();

    EachLootInfo _eachLootInfo;
    Animator* _anim = nullptr;
    Vec2 _popFrom{0, 0};
    bool _rewardSettled = true;  // nothing owed while idle
};

}  // namespace ew
