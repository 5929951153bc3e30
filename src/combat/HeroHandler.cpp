/*
 * Holds the state of hero time and turns its bonuses on and off. Skin and pet change notices
 * refresh cached socket results; EnterHeroTime turns those into a follow-me flag, a background
 * filter and faster automatic breaths, and ExitHeroTime takes them back. Entry reads the cached
 * fields alone, so a skin or pet counts only once its change notice has come.
 */
#include "combat/HeroHandler.h"

#include "combat/CombatStats.h"
#include "combat/Mng_PlayerBreath.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/SocketHandler.h"
#include "core/ObserverLocator.h"
#include "core/PlaygroundScene.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "scenery/Controller_BG.h"
#include "story/Mng_Episode.h"

namespace ew {

namespace {
// One of the six effects is enough; a null handler counts as having none.
bool HasFollowMeFamily(const SocketHandler* h) {
    if (!h) return false;
    for (SocketEffect e : {SocketEffect::FollowMe, SocketEffect::FlashBang, SocketEffect::StormStyle,
                           SocketEffect::GhostCloud, SocketEffect::Steel_Rain, SocketEffect::DemonBlood})
        if (h->HasThisEffect(e)) return true;
    return false;
}

// A missing handler and a missing effect both give 0, so callers can add the figures unchecked.
std::int32_t ExpressFigure(const SocketHandler* h) {
    int f = 0;
    return h && h->TryGetEffectFigure(SocketEffect::ExprDelivery, f) ? f : 0;
}

// The argument is added to the attack speed of the stat blocks, so 0 removes the bonus.
void RefreshAutoAttack(int extra) {
    if (auto* breaths = Mng_PlayerBreath::Instance()) breaths->RefreshAutoAttackDelay(extra);
}
}  // namespace

HeroHandler* HeroHandler::Instance() { return InstanceOf<HeroHandler>(); }

void HeroHandler::Awake() {
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        static_cast<IObserver<>*>(this), {ObservableState::PlayerSkinChange, ObservableState::PlayerPetSkinChange});
}

// Player and pet figures add up: 20 and 15 give 35 in hero time. The breath manager asks again
// whenever it refreshes its delay, so a skin change midway keeps the bonus.
int HeroHandler::ExtraAutoAttackSpeed() const { return _isHeroTimeNow ? _playerExprsFigure + _petExprsFigure : 0; }

void HeroHandler::OnNotify(ObservableState state) {
    switch (state) {
        case ObservableState::PlayerPetSkinChange: {
            // A null handler resets both pet fields, so nothing of a former pet lingers.
            const SocketHandler* h = Pet::Instance() ? Pet::Instance()->GetSocketHandlerIfInited() : nullptr;
            _hasPetSocketFollowMe = HasFollowMeFamily(h);
            _petExprsFigure = ExpressFigure(h);
            break;
        }
        case ObservableState::PlayerSkinChange: {
            const SocketHandler* h = Player::Instance() ? Player::Instance()->GetSocketHandlerIfInited(false) : nullptr;
            _hasPlSocketFollowMe = HasFollowMeFamily(h);
            _playerExprsFigure = ExpressFigure(h);
            break;
        }
        default: Trace::Warning("something wrong"); break;
    }
}

void HeroHandler::EnterHeroTime() {
    if (_isHeroTimeNow) return;
    _isHeroTimeNow = true;
    game().Singleton<CombatStats>().heroTimes++;
    Trace::Msg("Enter Hero Time");
    auto* bg = Controller_BG::Instance();
    if (_hasPlSocketFollowMe || _hasPetSocketFollowMe) {
        if (bg) bg->AddHeroBG(true);
        _isFollowMeUnderEffect = true;
    }
    // Independent of the follow-me branch: both can apply in one entry.
    if (_playerExprsFigure > 0 || _petExprsFigure > 0) {
        if (bg) bg->AddHeroBG(true);
        RefreshAutoAttack(_playerExprsFigure + _petExprsFigure);
    }
}

void HeroHandler::ExitHeroTime() {
    if (!_isHeroTimeNow) return;
    _isHeroTimeNow = false;
    _isFollowMeUnderEffect = false;
    Trace::Msg("Exit Hero Time");
    RefreshAutoAttack(0);
    auto* scene = PlaygroundScene::Instance();
    if (!Mng_Episode::IsEpisodeModeNow()) {
        Trace::Msg("I will remove hero filter from current screen");
        if (auto* bg = Controller_BG::Instance()) bg->AddHeroBG(false);
    } else {
        Trace::Msg("I will remove hero filter in previousBG setting");
        if (scene && scene->previousBGSetting) scene->previousBGSetting->RemoveHeroFilter();
        // Without a kept background nothing would take the filter off after the episode.
        else if (auto* bg = Controller_BG::Instance()) bg->AddHeroBG(false);
    }
}

}  // namespace ew
