/*
 * Shows the skeleton breath and times its effects. Place builds the animator and a hidden child
 * picture, and Awake finds both again, the child by its name, so the two spellings must match.
 * PlaySkeletonBreath shows the picture and fires the clip; from there the clip's own events lead:
 * the one at 0.45 raises the request that blows the hero away, the one at 1.3 hides the picture.
 */
#include "story/EpiBreath.h"

#include "core/GameRequests.h"
#include "platform/Animator.h"
#include "platform/Game.h"
#include "platform/SpriteRenderer.h"
#include "platform/Trace.h"

namespace ew {

EpiBreath* EpiBreath::Instance() { return InstanceOf<EpiBreath>(); }

void EpiBreath::Place(GameObject& host) {
    auto& anim = host.AddComponent<Animator>();
    anim.useUnscaledTime = true;
    anim.AddState({"Idle", 0, true, "", {}});
    // The blast reaches the hero a little after it leaves, and fades before the reader reads on.
    anim.AddState({"Fire", 1.4f, false, "Idle", {{0.45f, "ReactPlayer"}, {1.3f, "OnCompleteAnim"}}});
    anim.SetDefaultState("Idle");
    anim.AddTransition("Fire", "Fire");
    auto& breath = host.game().CreateObject("SkeletonBreath", &host);
    breath.transform().position = {1.5f, 0.4f};
    auto& sprite = breath.AddComponent<SpriteRenderer>();
    sprite.sprite = "skeleton_breath";
    sprite.shape = SpriteRenderer::Shape::Ellipse;
    sprite.size = {9.0f, 2.2f};
    sprite.color = {150, 230, 170, 210};
    sprite.outline = {40, 70, 50, 255};
    sprite.sortingLayer = 10;
    breath.SetActive(false);
    // Added last, after the animator and the child that its Awake looks up.
    host.AddComponent<EpiBreath>();
}

void EpiBreath::Awake() {
    _anim = gameObject().GetComponent<Animator>();
    _go_SkeletonBreath = gameObject().FindChild("SkeletonBreath");
}

bool EpiBreath::IsBreathShown() const { return _go_SkeletonBreath && _go_SkeletonBreath->ActiveSelf(); }

// With either part missing it warns and leaves the picture hidden, since no clip event would come
// to hide it again.
void EpiBreath::PlaySkeletonBreath() {
    if (!_anim || !_go_SkeletonBreath) {
        Trace::Warning("something wrong");
        return;
    }
    _go_SkeletonBreath->SetActive(true);
    _anim->SetTrigger("Fire");
}

void EpiBreath::OnAnimationEvent(std::string_view eventName) {
    if (eventName == "ReactPlayer") GameRequests::Of(game()).playerBlownBySkeleton.Raise();
    else if (eventName == "OnCompleteAnim" && _go_SkeletonBreath) _go_SkeletonBreath->SetActive(false);
}

}  // namespace ew
