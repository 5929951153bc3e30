#pragma once
#include "platform/Object.h"

namespace ew {

class Animator;

// The skeleton dragon's breath that blows the hero away in two dungeon
// episodes. It plays on real time: the game's clock stands still in an episode.
class EpiBreath : public Component {
public:
    static EpiBreath* Instance();
    // The breath picture hangs under this object; its animation is on this object.
    static void Place(GameObject& host);

    // An episode callback.
    void PlaySkeletonBreath();
    bool IsBreathShown() const;

    void Awake() override;
    void OnAnimationEvent(std::string_view eventName) override;

private:
    Animator* _anim = nullptr;
    GameObject* _go_SkeletonBreath = nullptr;
};

}  // namespace ew
