/*
 * Turns an authored adventure rule into the matching component on a button's object and answers
 * whether that rule is met. AddTo picks the class by the rule's kind and passes on the fields it
 * needs. The checks read current progress on each call and keep no result, so a later call can
 * give a different answer.
 */
#include "ui/ICheckPrerequisite.h"

#include <fmt/format.h>

#include "combat/Mng_PlayerSkill.h"
#include "economy/UserProperty.h"
#include "story/StoryKeeper.h"
#include "ui/AdventureContent.h"

namespace ew {

ICheckPrerequisite& ICheckPrerequisite::AddTo(GameObject& obj, const AdventureRule& rule) {
    ICheckPrerequisite* added = nullptr;
    switch (rule.kind) {
        case AdventureRule::Kind::GrowBody: added = &obj.AddComponent<GrowBodyPrerequisite>(rule.lvlRequired); break;
        case AdventureRule::Kind::Cata:
            added = &obj.AddComponent<CataPrerequisite>(rule.numSkinRequired, rule.skinGradeRequired);
            break;
        case AdventureRule::Kind::Dragon: added = &obj.AddComponent<PrerequisiteDragon>(rule.dragon); break;
        case AdventureRule::Kind::DungeonCleared: added = &obj.AddComponent<PrerequisiteDungeonCleared>(rule.dungeon); break;
        case AdventureRule::Kind::Shrine: added = &obj.AddComponent<ShrinePrerequisite>(); break;
    }
    // A new kind needs its own case above, since without one the pointer is still null here.
    added->_prerequisiteText = rule.text;
    return *added;
}

bool GrowBodyPrerequisite::IsPrerequisiteDone() const {
    // The skill owner lives with the run; before it exists the dragon is at level 1.
    int level = 1;
    if (auto* skills = Mng_PlayerSkill::Instance()) level = skills->Controller().GetCurSkillLvl(SkillName::GrowBody);
    // Before the run exists a requirement of 1 is already met, while 2 is not.
    return level >= _lvlRequired;
}

const std::string& GrowBodyPrerequisite::PrerequisiteText() const {
    if (!_prerequisiteText.empty()) return _prerequisiteText;
    // A level of 30 gives "30레벨에 잠금 해제". The text lives in a member because the method returns a
    // reference.
    if (_builtText.empty()) _builtText = fmt::format("{0}레벨에 잠금 해제", _lvlRequired);
    return _builtText;
}

bool CataPrerequisite::IsPrerequisiteDone() const {
    auto* wallet = UserProperty::Instance();
    // A missing wallet counts as not met, even when the required number is 0.
    return wallet && wallet->GetNumOfOwnedDraSkin(_skinGradeRequired) >= _numSkinRequired;
}

bool PrerequisiteDragon::IsPrerequisiteDone() const {
    auto* wallet = UserProperty::Instance();
    return wallet && wallet->IsOwned(_prerequisiteDragon);
}

bool PrerequisiteDungeonCleared::IsPrerequisiteDone() const {
    return game().Singleton<StoryKeeper>().IsFullWaveCleared(_prerequisiteDungeon);
}

bool ShrinePrerequisite::IsPrerequisiteDone() const { return game().Singleton<StoryKeeper>().HasMetSkeletonDragonBefore(); }

}  // namespace ew
