#include "economy/GoldPig.h"

#include <cmath>

#include "combat/BattleState.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/SocketHandler.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/WaveDB.h"
#include "economy/Loot_Spawner.h"
#include "economy/Mng_Item.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "platform/UnitLook.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"

namespace ew {
namespace {

// The field in world units: the ground line is at about -2.57 (the monsters'
// feet), the view ends at about ±8.9, so a run starts and ends out of sight.
constexpr float kOffLeft = -10.2f, kOffRight = 10.2f;
constexpr float kGroundLine = -2.57f;

struct Run {
    float seconds;
    bool fromRight;
    float hop;        // height of each bound above the ground, world units
    float hopsPerSec;
};
// A trot to the right, a bouncing canter back to the left, slow high leaps
// to the right, and a quick dash back to the left.
constexpr Run kRunTable[4] = {
    {4.0f, false, 0.18f, 3.0f},
    {3.6f, true, 0.6f, 1.8f},
    {5.0f, false, 1.9f, 0.8f},
    {2.2f, true, 0.08f, 6.0f},
};

}  // namespace

GoldPig::GoldPig(UIButton* btnPig) : _btn_pig(btnPig) {}

GoldPig* GoldPig::Instance() { return InstanceOf<GoldPig>(); }

GoldPig& GoldPig::Build(GameObject& host, GameObject& canvas) {
    Game& g = host.game();
    auto& pig = g.CreateObject("Pig", &host);
    const DBLocator* tables = DBLocator::Instance();
    const UnitDB* units = tables ? tables->UnitTable() : nullptr;
    UnitLook::Body body{"pig", {1.2f, 0.9f}, {{240, 192, 48, 255}, {255, 240, 160, 255}, {138, 90, 16, 255}}};
    float scale = 1;
    if (units && units->GoldPigVisual().tmpl) {
        const UnitVisual& vis = units->GoldPigVisual();
        body = {vis.tmpl->body, vis.tmpl->size, {vis.colors[0], vis.colors[1], vis.colors[2]}};
        scale = vis.scale;
    }
    auto& look = pig.AddComponent<UnitLook>(std::move(body));
    look.sortingLayer = 1;
    look.order = 60;  // in front of the monsters it runs past
    pig.transform().scale = {scale, scale};
    pig.SetActive(false);

    auto& touch = g.CreateObject("BtnPig", &canvas);
    auto& btn = touch.AddComponent<UIButton>();
    btn.SetAnchor({0, 0});
    touch.SetActive(false);

    auto& goldPig = host.AddComponent<GoldPig>(&btn);
    btn.AddListener([&goldPig] { goldPig.OnPressed_BtnPig(); });
    return goldPig;
}

void GoldPig::Awake() {
    _go_pig = gameObject().FindChild("Pig");
    if (_go_pig) {
        _pigBaseScale = _go_pig->transform().scale;
        if (const auto* look = _go_pig->GetComponent<UnitLook>())
            _pigSize = {look->body.size.x * std::abs(_pigBaseScale.x), look->body.size.y * std::abs(_pigBaseScale.y)};
    }
    _anim = gameObject().GetComponent<Animator>();
    if (!_anim) _anim = &gameObject().AddComponent<Animator>();
    _anim->AddState({"Idle", 0, true, "", {}});
    for (int i = 0; i < 4; ++i) {
        _anim->AddState({kRuns[i], kRunTable[i].seconds, false, "Idle", {}});
        _anim->AddTransition(kRuns[i], kRuns[i]);
        _anim->OnStateEnd(kRuns[i], [this] { OnAnimFinished(); });
    }
    _anim->SetDefaultState("Idle");

    _dice.Seed(game().random().SeedValue() ^ 0x676F6C64706967ull);
    _timeNextPop = _dice.Range(kFirstPopMin, kFirstPopMax);
    Trace::Msg("first gold pig : {}", _timeNextPop);
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(this, {ObservableState::GameModeChange});
}

void GoldPig::OnDestroy() {
    // The touch area lives on the canvas, which may outlive this object.
    if (_btn_pig) _btn_pig->RemoveAllListeners();
}

void GoldPig::Update() {
    CheckSchedule(game().clock().time);
    if (!_isActivated || !_go_pig) return;
    const bool running = _anim && _anim->CurrentState() == kRuns[_run];
    bool facingLeft = false;
    const Vec2 at = RunPosition(_run, running ? _anim->StateTime() : 0, &facingLeft, _pigSize.y * 0.5f);
    _go_pig->SetWorldPosition(at);
    _go_pig->transform().scale = {facingLeft ? -std::abs(_pigBaseScale.x) : std::abs(_pigBaseScale.x), _pigBaseScale.y};
    if (_btn_pig)
        if (const Camera* cam = game().MainCamera()) {
            _btn_pig->anchoredPosition = cam->WorldToCanvas(at);
            // Roomier than the pig: it is a moving target.
            const float pixelsPerUnit = kCanvasHeight / (2 * cam->orthographicSize);
            _btn_pig->sizeDelta = {_pigSize.x * pixelsPerUnit + kTouchMargin, _pigSize.y * pixelsPerUnit + kTouchMargin};
        }
}

void GoldPig::CheckSchedule(double now) {
    if (!(now > _timeNextPop)) return;
    _timeLastPop = static_cast<float>(now);
    const bool eye = IsUnderEyeOfHolmes();
    const BattleState* battle = BattleState::Instance();
    const bool onField = !battle || battle->CurDungeon() == DungeonName::Field;
    if (!onField || (battle && battle->CurFieldWaveCount() < kFirstFieldWave)) {
        _timeNextPop = _timeLastPop + (eye ? kPostponeWithEye : kPostpone);
        return;
    }
    Trace::Msg("Pig Pop!!!!");
    _timeNextPop = _timeLastPop + (eye ? _dice.Range(kGapMinWithEye, kGapMaxWithEye) : _dice.Range(kGapMin, kGapMax));
    _isActivated = true;
    _isFirstTouched = true;
    const float pick = _dice.Range(0.0f, 4.0f);
    _run = pick < 1 ? 0 : (pick < 2 ? 1 : (pick < 3 ? 2 : 3));
    bool facingLeft = false;
    if (_go_pig) _go_pig->SetWorldPosition(RunPosition(_run, 0, &facingLeft, _pigSize.y * 0.5f));
    RefreshShown();
    if (_anim) _anim->SetTrigger(kRuns[_run]);
}

void GoldPig::OnAnimFinished() {
    Trace::Msg("Pig leave!!!!!");
    _isActivated = false;
    RefreshShown();
}

void GoldPig::OnNotify(ObservableState state) {
    if (state == ObservableState::GameModeChange) RefreshShown();
    else Trace::Warning("something wrong");
}

// Out of combat (an episode, the start) the pig is not drawn and takes no
// touch, also when it is let out meanwhile; its run goes on out of sight.
void GoldPig::RefreshShown() {
    const bool shown = _isActivated && Mng_Episode::IsCombatModeNow();
    if (_go_pig) _go_pig->SetActive(shown);
    if (_btn_pig) _btn_pig->gameObject().SetActive(shown);
}

void GoldPig::OnPressed_BtnPig() {
    Trace::Msg("Pig is pressed.");
    // Slowed down (a pause, a slow-motion moment) the pig gives nothing.
    if (game().clock().timeScale <= 0.5f) return;
    // The button is hidden once the pig has gone; a late call finds no pig to touch.
    if (!_isActivated) return;
    const float r = _dice.Value();
    if (!(r < 1) && !_isFirstTouched) return;
    _isFirstTouched = false;
    const DropResult drop = MakeDrop(r);
    if (Loot_Spawner* spawner = Loot_Spawner::Instance()) spawner->InitNewDrop(drop);
    else Loot_Spawner::HandOutWithoutLoot(drop);
}

DropResult GoldPig::MakeDrop(float r) {
    DropResult drop;
    drop.theUnitTypeOfDead = UnitType::GoldPig;
    drop.theSkinNameForDead = CharSkinName::GoldPig;
    if (r < 0.55f) {
        // The plain coins of the field's wave: no socket, no booster.
        const BattleState* battle = BattleState::Instance();
        const Mng_Tutorial* tut = Mng_Tutorial::Instance();
        const bool hard = tut && tut->IsTutCompleted(Tut_Goal::MoveToHardMode);
        drop.num_Coin = DBLocator::S_waveDB().GetFieldCoinDropAmount(battle ? battle->CurFieldWaveCount() : 1, hard);
    } else if (r < 0.65f) {
        drop.num_Jewel = 1;
    } else if (Mng_Item* items = Mng_Item::Instance()) {
        const ItemName item = items->GetRandomItemNameForDrop();
        if (item != ItemName::Unknown) drop.itemNames.push_back(item);
    }
    return drop;
}

Vec2 GoldPig::GetPosForLootAnim() const { return _go_pig ? _go_pig->WorldPosition() : Vec2{0, -1.5f}; }

Rect GoldPig::TouchTargetCanvasRect() const { return _btn_pig ? _btn_pig->CanvasRect() : Rect{}; }

bool GoldPig::IsUnderEyeOfHolmes() const {
    if (const Player* player = Player::Instance())
        if (const SocketHandler* h = player->GetSocketHandlerIfInited(false); h && h->HasThisEffect(SocketEffect::EyeOfHolmes))
            return true;
    if (const Pet* pet = Pet::Instance())
        if (const SocketHandler* h = pet->GetSocketHandlerIfInited(); h && h->HasThisEffect(SocketEffect::EyeOfHolmes))
            return true;
    return false;
}

Vec2 GoldPig::RunPosition(int run, float t, bool* facingLeft, float halfHeight) {
    const Run& r = kRunTable[run & 3];
    const float u = std::fmin(std::fmax(t / r.seconds, 0.0f), 1.0f);
    const float from = r.fromRight ? kOffRight : kOffLeft, to = r.fromRight ? kOffLeft : kOffRight;
    if (facingLeft) *facingLeft = r.fromRight;
    const float bound = std::abs(std::sin(t * r.hopsPerSec * 3.14159265f));
    return {from + (to - from) * u, kGroundLine + halfHeight + r.hop * bound};
}

}  // namespace ew
