#pragma once
#include <string_view>

#include "core/IObserver.h"
#include "data/DropResult.h"
#include "platform/Game.h"
#include "platform/Random.h"

namespace ew {

class Animator;
class UIButton;

// Now and then a golden pig runs across the field; each touch on it pops out
// coins, a jewel or an item at the pig. It only comes on the field from wave 6
// on, and sooner for a player whose dragon or pet has the detective's eye.
class GoldPig : public Component, public IObserver<> {
public:
    // Game-clock seconds.
    static constexpr float kFirstPopMin = 50, kFirstPopMax = 160;
    static constexpr float kPostpone = 60, kPostponeWithEye = 36;
    static constexpr float kGapMin = 40, kGapMax = 600, kGapMinWithEye = 20, kGapMaxWithEye = 250;
    static constexpr int kFirstFieldWave = 6;
    static constexpr float kTouchMargin = 50;  // canvas pixels around the pig that still touch it
    static constexpr const char* kRuns[4] = {"Pop_00", "Pop_01", "Pop_02", "Pop_03"};

    explicit GoldPig(UIButton* btnPig = nullptr);
    static GoldPig* Instance();
    // The pig in the world, its run animation on `host`, and its touch area
    // on `canvas` (under whatever is built on the canvas later, so an open
    // menu keeps its touches).
    static GoldPig& Build(GameObject& host, GameObject& canvas);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnNotify(ObservableState state) override;

    // Called every frame with the game clock; public so that a schedule
    // of hours can be checked without playing them.
    void CheckSchedule(double now);
    void OnPressed_BtnPig();
    void OnAnimFinished();
    Vec2 GetPosForLootAnim() const;

    bool IsActivated() const { return _isActivated; }
    float TimeLastPop() const { return _timeLastPop; }
    float TimeNextPop() const { return _timeNextPop; }
    // Where a finger lands to touch the pig; meaningful while it is activated
    // and shown (the button is hidden otherwise).
    UIButton* BtnPig() const { return _btn_pig; }
    Rect TouchTargetCanvasRect() const;
    GameObject* PigObject() const { return _go_pig; }

    // The drop of one rewarded touch for the draw r in [0, 1].
    static DropResult MakeDrop(float r);

private:
    bool IsUnderEyeOfHolmes() const;
    void RefreshShown();
    // The pig's place `t` seconds into the run `run`.
    static Vec2 RunPosition(int run, float t, bool* facingLeft, float halfHeight);

    float _timeLastPop = 0;
    float _timeNextPop = 0;
    bool _isActivated = false;
    bool _isFirstTouched = true;
    Animator* _anim = nullptr;
    GameObject* _go_pig = nullptr;
    UIButton* _btn_pig = nullptr;
    int _run = 0;
    Vec2 _pigBaseScale{1, 1};
    Vec2 _pigSize{1.2f, 0.9f};  // world units, as drawn
    // The pig's own dice: when it comes, which way it runs and what a touch
    // gives draw nothing from the battle's random source, so the pig leaves
    // a seed's battle as it was. (Which item a touch gives is the item
    // manager's draw, as for any drop.)
    Random _dice;
};

}  // namespace ew
