/*
 * Links a skin's trigger area to a hit callback, with a tag for the breaths it accepts and a
 * collider centre computed on demand. One of the Init methods must supply the callback before hits
 * are reported.
 */
#pragma once
#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace ew {

class Root_CharSkin;
class TriggerArea;

// A skin's hit receiver: turns a breath entering the skin's trigger area into
// a hit on whoever owns that skin.
class PizzaBoy : public Component {
public:
    static constexpr const char* PLAYER_BREATH_TAG = "playerBr";
    static constexpr const char* ENEMY_BREATH_TAG = "enemyBr";
    using HitCallback = std::function<void(GameObject& breath, Vec2 centerOfCol, Vec2 posDmgText)>;

    explicit PizzaBoy(Root_CharSkin* skin) : root_CharSkin(skin) {}

    void InitAsPlayer(HitCallback onHit);
    void InitAsEnemy(HitCallback onHit);
    Vec2 CenterOfCol();
    // Needed after the skin is moved or rescaled, or CenterOfCol keeps returning the old point.
    void MarkDirty() { isDirty = true; }
    const std::string& TagToReact() const { return _tagToReact; }

    void OnTriggerEnter(TriggerArea& mine, TriggerArea& other) override;
    // Drops the callback so that a reused skin cannot report hits to its former owner.
    void OnReuse() override {
        _tagToReact = ENEMY_BREATH_TAG;
        _onHitDelegate = nullptr;
        isDirty = true;
        _centerOfCol = {};
    }

    // Dereferenced without a check, so it must not be null.
    Root_CharSkin* root_CharSkin;

private:
    friend class Root_CharSkin;
    std::string _tagToReact = ENEMY_BREATH_TAG;
    HitCallback _onHitDelegate;
    bool isDirty = true;
    Vec2 _centerOfCol;
};

}  // namespace ew
