#pragma once
#include <string>

#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

struct AdventureRule;

// The unlock rule of a dungeon button, a component on the button's object.
class ICheckPrerequisite : public Component {
public:
    virtual bool IsPrerequisiteDone() const = 0;
    // Shown on the locked button.
    virtual const std::string& PrerequisiteText() const { return _prerequisiteText; }

    // The rule an author wrote for the button, put on its object.
    static ICheckPrerequisite& AddTo(GameObject& obj, const AdventureRule& rule);

    std::string _prerequisiteText;
};

// The dragon has grown to a level.
class GrowBodyPrerequisite : public ICheckPrerequisite {
public:
    explicit GrowBodyPrerequisite(int lvlRequired) : _lvlRequired(lvlRequired) {}
    bool IsPrerequisiteDone() const override;
    // The authored text, or "{0}레벨에 잠금 해제" with the level, built once.
    const std::string& PrerequisiteText() const override;
    int _lvlRequired = 0;

private:
    mutable std::string _builtText;
};

// Enough dragons of one grade are owned.
class CataPrerequisite : public ICheckPrerequisite {
public:
    CataPrerequisite(int numSkinRequired, CollectableSkinGrade grade)
        : _numSkinRequired(numSkinRequired), _skinGradeRequired(grade) {}
    bool IsPrerequisiteDone() const override;
    int _numSkinRequired = 0;
    CollectableSkinGrade _skinGradeRequired = CollectableSkinGrade::Normal;
};

// One dragon is owned: its soul pieces are complete.
class PrerequisiteDragon : public ICheckPrerequisite {
public:
    explicit PrerequisiteDragon(CharSkinName dragon) : _prerequisiteDragon(dragon) {}
    bool IsPrerequisiteDone() const override;
    CharSkinName _prerequisiteDragon = CharSkinName::Unknown;
};

// Another dungeon has been cleared to its last wave.
class PrerequisiteDungeonCleared : public ICheckPrerequisite {
public:
    explicit PrerequisiteDungeonCleared(DungeonName dungeon) : _prerequisiteDungeon(dungeon) {}
    bool IsPrerequisiteDone() const override;
    DungeonName _prerequisiteDungeon = DungeonName::Unknown;
};

// The skeleton dragon of the dark temple has been met.
class ShrinePrerequisite : public ICheckPrerequisite {
public:
    bool IsPrerequisiteDone() const override;
};

}  // namespace ew
