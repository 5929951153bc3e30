#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace ew {

// The authored look of a unit: the renderer draws `body` procedurally in the
// unit's colours, and the game reads the points, areas and state durations.
struct VisualTemplate {
    struct Trigger {
        bool isCircle = true;
        float radius = 0.5f;
        Vec2 size{1, 1};
        Vec2 offset;
    };
    std::string name;
    std::string body;  // shape family: dragon, serpent, wyvern, fish, bird, mecha, slime, skeleton, goblin, orc, lich, elemental, lady, pig, pet
    Vec2 size{1, 1};
    std::vector<Vec2> firePoints;
    Vec2 healthBarPoint;
    Trigger trigger;
    std::map<std::string, float> states;  // IsAvatar, IsEnemy, Fire, Blown, Hit, Die: seconds, 0 = idle loop
    Vec2 posAvatar, posEnemy, posEnemBoss, posAvatarPet, posEnemPet;
    Vec2 scaleEnemBoss{1, 1}, scalePet{1, 1};
};

// One unit's instance of a template: which template, in which colours.
struct UnitVisual {
    const VisualTemplate* tmpl = nullptr;
    Color colors[3];
    float scale = 1.0f;
};

}  // namespace ew
