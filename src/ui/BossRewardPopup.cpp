#include "ui/BossRewardPopup.h"

#include "core/Mng_Game.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "platform/Trace.h"
#include "waves/Mng_Wave.h"

namespace ew {

BossRewardPopup* BossRewardPopup::Instance() { return InstanceOf<BossRewardPopup>(); }

void BossRewardPopup::RequestBossReward(const DropResult& drop) {
    // A second request while one is held hands out the first at once.
    if (_holding) OnPressed_BtnOK();
    _held = drop;
    _holding = true;
    auto* wave = Mng_Wave::Instance();
    _openedAt = {wave ? wave->CurDungeon() : DungeonName::Unknown, wave ? wave->GetWaveCountOfCurDungeon() : 0};
    Trace::Msg("placeholder boss reward board: confirms by itself after its idle time");
    auto* mng = Mng_Game::Instance();
    _corout_idle = StartRoutine(IdleConfirm(mng && mng->isFastForwardMode ? 0.6 : 5.0));
}

Routine BossRewardPopup::IdleConfirm(double seconds) {
    co_await WaitSeconds(seconds);
    _corout_idle.Reset();
    OnPressed_BtnOK();
}

void BossRewardPopup::OnPressed_BtnOK() {
    if (!_holding) return;
    _holding = false;
    if (_corout_idle) StopRoutine(_corout_idle);
    DropResult drop = _held;
    _held = {};
    if (auto* up = UserProperty::Instance()) {
        if (drop.num_Coin > 0) up->AddCoin(drop.num_Coin);
        if (drop.num_arenaCoin > 0) up->AddBattleCoin(drop.num_arenaCoin);
        if (drop.num_Jewel > 0) up->AddJewel(drop.num_Jewel);
        // The board confirms by itself, as an idle press does: evolving is
        // wanted unless the dragon is asleep.
        auto* player = Player::Instance();
        const bool asleep = player && player->curInstantiatedSkin() &&
                            player->curInstantiatedSkin()->theSkinName == CharSkinName::Dra_Sleep;
        if (drop.num_SoulPiece > 0) up->AddSoulPiece(drop.theSkinNameForDead, drop.num_SoulPiece, !asleep);
    }
    if (auto* items = Mng_Item::Instance())
        for (ItemName item : drop.itemNames) items->AddItem(item, 1);
    ++_handedOut;
    // The wave goes on only if the player is still where the reward was won.
    auto* wave = Mng_Wave::Instance();
    if (wave && WaveRecord{wave->CurDungeon(), wave->GetWaveCountOfCurDungeon()} == _openedAt)
        wave->AfterGettingBossReward();
}

}  // namespace ew
