#include "combat/BreathMove.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "combat/BerserkerHandler.h"
#include "combat/BreathMove_Linear.h"
#include "combat/BreathMove_Para.h"
#include "combat/HeroHandler.h"
#include "combat/PizzaBoy.h"
#include "combat/Player.h"
#include "combat/SocketHandler.h"
#include "core/Sound.h"
#include "data/AudioDB.h"
#include "platform/Animator.h"
#include "platform/Game.h"
#include "platform/SpriteRenderer.h"
#include "platform/Trace.h"
#include "platform/TriggerArea.h"

namespace ew {

namespace {


bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The hero time's follow-me bonus: the first of these the player's skin
// carries counts, so a skin with several gets only the strongest-ranked one.
struct FollowMeEffect {
    SocketEffect effect;
    const char* log;
};
constexpr FollowMeEffect kFollowMeEffects[] = {
    {SocketEffect::FollowMe, "All Follow Me!!!!!!"},   {SocketEffect::FlashBang, "All Flash!!!!!"},
    {SocketEffect::StormStyle, "Storm around us!!!"}, {SocketEffect::GhostCloud, "Ghost Cloud!!"},
    {SocketEffect::Steel_Rain, "Steel Rain!!"},        {SocketEffect::DemonBlood, "DemonBlood!!"},
};

}  // namespace

GameObject& BreathMove::CreatePooled(Game& game, GameObject* parent, bool parabolic, const char* tag) {
    GameObject& root = game.CreateObject(parabolic ? "Breath_Para" : "Breath_Linear", parent);
    // Inactive before any component is added: nothing of a pooled breath runs
    // until it is fired.
    root.SetActive(false);
    root.SetTag(tag);

    auto sprite = [&](const char* name, Vec2 size, Color color) -> SpriteRenderer& {
        auto& child = game.CreateObject(name, &root);
        auto& sr = child.AddComponent<SpriteRenderer>();
        sr.shape = SpriteRenderer::Shape::Ellipse;
        sr.size = size;
        sr.color = color;
        return sr;
    };
    SpriteRenderer& body = sprite("Breath00", {0.7f, 0.5f}, {255, 140, 40, 255});
    // The glow: larger and see-through; at the same drawing order it comes
    // right after the body, so it lies over it as a halo.
    SpriteRenderer& glow = sprite("Breath01", {1.1f, 0.8f}, {255, 220, 120, 110});
    glow.outline = {0, 0, 0, 0};

    auto& anim = root.AddComponent<Animator>();
    anim.AddState({"Idle", 0, true, "", {}});
    anim.AddState({"Br_Spin", SPIN_CLIP_SECONDS, true, "", {}});
    auto& col = TriggerArea::MakeCircle(root, 0.4f);

    BreathMove& move = parabolic ? static_cast<BreathMove&>(root.AddComponent<BreathMove_Para>())
                                 : static_cast<BreathMove&>(root.AddComponent<BreathMove_Linear>());
    move.srBreath00 = &body;
    move.srBreath01 = &glow;
    move._anim = &anim;
    move._cirCol2D = &col;
    // The opponent's straight breaths fly left and are drawn mirrored; a
    // parabolic breath is turned along its flight instead.
    if (!parabolic && std::string_view(tag) == PizzaBoy::ENEMY_BREATH_TAG) root.transform().scale.x = -1;
    return root;
}

TriggerArea* BreathMove::CirCol2D() {
    if (!_cirCol2D) _cirCol2D = gameObject().GetComponent<TriggerArea>();
    return _cirCol2D;
}

Animator* BreathMove::Anim() {
    if (!_anim) _anim = gameObject().GetComponentInChildren<Animator>(true);
    return _anim;
}

void BreathMove::Deactivate() { gameObject().SetActive(false); }

void BreathMove::Init(Vec2 pos_Start, Vec2 pos_TargetCenter, const BreathSetting& breathSetting) {
    theBreathProperty = breathSetting.theBreathProperty;
    CalcBreathStat();
    SetCritical();
    SetDot();
    SetAmplify();
    // A point that is not a number would never compare equal to the target,
    // and the breath would never come back to its pool.
    if (!IsFinite(pos_Start) || !IsFinite(pos_TargetCenter)) {
        Trace::Warning("breath from ({}, {}) to ({}, {}) cannot fly: dropped", pos_Start.x, pos_Start.y,
                       pos_TargetCenter.x, pos_TargetCenter.y);
        Deactivate();
        return;
    }
    gameObject().SetWorldPosition(pos_Start);
    Check_ChangeSprite(breathSetting);
    ChangeRotationSetting(breathSetting);
    if (TriggerArea* col = CirCol2D()) col->radius = breathSetting.colRadius;
    speed = breathSetting.spd;
    // Without a forward speed it would hover forever and hold its pool slot.
    if (!(speed > 0)) {
        Trace::Warning("breath speed {} is not positive: dropped", speed);
        Deactivate();
    }
}

void BreathMove::CalcBreathStat() {
    StatMonitor::Reset(myStat_AfterFire);
    if (R_skillStatMonitor) myStat_AfterFire += *R_skillStatMonitor;
    if (R_socketStatMonitor) myStat_AfterFire += *R_socketStatMonitor;
    // Always the player's skin, also for the opponent's breaths: the hero time
    // is the player's.
    Player* player = Player::Instance();
    HeroHandler* hero = HeroHandler::Instance();
    if (SocketHandler* h = player ? player->GetSocketHandlerIfInited(false) : nullptr;
        h && hero && hero->IsFollowMeUnderEffect()) {
        for (const auto& [effect, log] : kFollowMeEffects) {
            int figure = 0;
            if (!h->TryGetEffectFigure(effect, figure)) continue;
            Trace::Msg("{}", log);
            myStat_AfterFire.attackPointMultiplier += figure;
            break;
        }
    }
    if (R_petStatMonitor) myStat_AfterFire += *R_petStatMonitor;
}

void BreathMove::SetCritical() {
    if (myStat_AfterFire.attackPoint == 0) {
        Trace::Warning("Something is wrong. CalcBreathStat should be called before this setCritical method.");
        return;
    }
    const float roll = game().random().Value01HalfOpen();
    // The player's berserker mode, also for the opponent's breaths.
    BerserkerHandler* berserker = BerserkerHandler::Instance();
    IsCritical = (berserker && berserker->IsBerserkerOn()) || roll < myStat_AfterFire.GetCriRateWithMultiplier();
    const float size = IsCritical ? CRITICAL_SCALE : 1.0f;
    Vec2& scale = gameObject().transform().scale;
    // The sign is the breath's facing; only the size changes.
    scale = {std::copysign(size, scale.x), size};
    if (IsCritical) sound::PlayOnce(game(), AudioDB::Instance().criBreath);
    else sound::PlayNormalBreath(game());
}

void BreathMove::SetDot() {
    IsDoT = myStat_AfterFire.isDOTAppliable && game().random().Value01HalfOpen() < DOT_CHANCE;
}

void BreathMove::SetAmplify() {
    IsAmplifyDmg = myStat_AfterFire.isAmplifyDmgAppliable && game().random().Value01HalfOpen() < AMPLIFY_CHANCE;
}

void BreathMove::Check_ChangeSprite(const BreathSetting& s) {
    if (!srBreath00 || srBreath00->sprite == s.sprBreath00) return;
    srBreath00->sprite = s.sprBreath00;
    if (srBreath01) srBreath01->sprite = s.sprBreath01;
    ++_spriteChangeCount;
}

void BreathMove::ChangeRotationSetting(const BreathSetting& s) {
    Animator* anim = Anim();
    if (!anim) return;
    if (s.isSpinnable) {
        anim->Play("Br_Spin");
        // From a random point of the clip, so breaths fired together do not
        // spin in step.
        const float at = game().random().Value01HalfOpen() * SPIN_CLIP_SECONDS;
        anim->Advance(at, at);
    } else if (anim->CurrentState() != "Idle") {
        anim->Play("Idle");
    }
    anim->SetBool("IsSpinnable", s.isSpinnable);
    for (SpriteRenderer* sr : {srBreath00, srBreath01})
        if (sr) sr->spinSeconds = s.isSpinnable ? SPIN_CLIP_SECONDS : 0.0f;
}

void BreathMove::PointRightAlong(Vec2 dir) {
    if (dir.x == 0 && dir.y == 0) return;
    gameObject().transform().rotation = std::atan2(dir.y, dir.x) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace ew
