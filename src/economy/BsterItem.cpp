#include "economy/BsterItem.h"

#include <algorithm>

#include "combat/BattleState.h"
#include "core/ObserverLocator.h"
#include "economy/ItemStats.h"
#include "economy/Mng_Item.h"
#include "platform/Trace.h"

namespace ew {

void BsterItem::Use() {
    if (quantity <= 0) {
        Trace::Msg("No Item You have");
        return;
    }
    // A second routine would end the first one's effect early or late.
    if (isUnderEffectNow) {
        Trace::Msg("{} is already in effect", _nameInKorean);
        return;
    }
    Mng_Item* owner = Mng_Item::Instance();
    if (!owner) return;
    SetIsUnderEffectNow(true);
    if (isConsumable) {
        SetQuantity(quantity - 1);
        ObserverLocator::Instance().AnyItemUseMonitor().NotifyObserver(1, ObservableState::AnyItemUse);
    }
    ++owner->game().Singleton<ItemStats>().used[id];
    owner->StartRoutine(EffectRoutine(++_run));
}

// Runs on firing time only: while a boss is announced, just won or just lost
// the clock stands, so a booster is not spent on a field nobody can hit.
Routine BsterItem::EffectRoutine(int run) {
    const float duration = _base_effectDur * (isPoweredNow ? 2.0f : 1.0f);
    _timeLeft = duration;
    for (;;) {
        // Ended from outside (leaving for the arena), maybe already used again.
        if (run != _run || !isUnderEffectNow) co_return;
        if (!(_timeLeft > 0)) {
            EndUse();
            co_return;
        }
        BattleState* wave = BattleState::Instance();
        if (!wave || wave->IsCurBossTrialFirable()) {
            _timeLeft -= Game::Current().clock().deltaTime;
            if (ItemQuickButton* quick = theQuickBtn.Get())
                quick->FillBtnDuringEffect(duration > 0 ? std::clamp((duration - _timeLeft) / duration, 0.0f, 1.0f) : 1.0f);
        }
        co_await NextFrame();
    }
}

void BsterItem::EndUse() {
    _timeLeft = 0;
    if (ItemQuickButton* quick = theQuickBtn.Get()) quick->FillBtnDuringEffect(1);
    SetIsUnderEffectNow(false);
}

void BsterItem::PowerUp() { isPoweredNow = enchantRequestedFromAvatar || enchantRequestedFromPet; }

bool BsterItem::IsThisAvailableToUseNow() const { return quantity > 0 && !isUnderEffectNow; }

bool BsterItem::IsAutoUseContinuable() const { return isUnderEffectNow || (_isAutoUseMember && quantity > 0); }

}  // namespace ew
