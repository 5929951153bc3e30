/*
 * Counts the pieces of one skin and sets off what follows when the count completes it. Loading and
 * adding both clamp to the requirement and write through SetCurQty, which marks the record dirty
 * and notifies observers. Only adding goes on to OnBecameOwned, so restoring a complete save does
 * not repeat the rewards.
 */
#include "collection/SoulPiece.h"

#include <algorithm>

#include "core/GameRequests.h"
#include "core/ObserverLocator.h"
#include "data/RewardBox.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"

namespace ew {

SoulPiece::SoulPiece(CharSkinName skin, int qtyRequiredForOwn)
    : _theSkinName(skin), _qtyRequiedForOwn(std::max(0, qtyRequiredForOwn)) {}

void SoulPiece::SetCurQty(int v) {
    // An unchanged count neither dirties the record nor wakes the observers.
    if (v == _curQty) return;
    _isDirty = true;
    _curQty = v;
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::NumSoulPieceChange);
}

void SoulPiece::LoadSoulPieceData(int qty) {
    const int clamped = std::clamp(qty, 0, _qtyRequiedForOwn);
    if (clamped != qty)
        Trace::Warning("saved soul pieces of {} clamped from {} to {}", ToString(_theSkinName), qty, clamped);
    SetCurQty(clamped);
}

void SoulPiece::AddSoulPiece(int qtyToAdd, bool doYouWantEvolutionIfAvailable) {
    // Leaving early for an owned skin keeps its rewards to one time. A requirement of 0 counts as
    // owned from the start, so such a skin never gets them.
    if (qtyToAdd <= 0 || IsOwned()) return;
    // Widened so a huge add cannot wrap around before the clamp.
    const long long sum = static_cast<long long>(_curQty) + qtyToAdd;
    // With 8 of 10 held, adding 5 gives 13, which is cut to 10 and completes the skin.
    SetCurQty(static_cast<int>(std::clamp<long long>(sum, 0, _qtyRequiedForOwn)));
    if (!IsOwned()) return;
    OnBecameOwned(doYouWantEvolutionIfAvailable);
}

void SoulPiece::OnBecameOwned(bool doYouWantEvolutionIfAvailable) {
    if (doYouWantEvolutionIfAvailable) {
        if (auto* epi = Mng_Episode::Instance())
            epi->RequestEpisode({EpisodeNote{EpisodeType::Evolution, static_cast<std::int32_t>(_theSkinName), {}}});
    }
    if (auto* tut = Mng_Tutorial::Instance(); tut && !tut->IsTutCompleted(Tut_Goal::EatingFirstSoulPiece))
        tut->OnEatingFirstSoulPiece();
    if (_theSkinName == CharSkinName::Dra_Basic_Teen) {
        // The amount in the box is written out again in the message, here and in the branch below,
        // so the two must change together.
        const RewardBox box(0, 0, RewardBox::ItemQties{{ItemName::Berserker, 5}});
        GameRequests::Instance().rewardBoard.Raise("<size=36>두번째 진화 성공! 빨간 물약 5개 획득</size>", box);
    } else if (_theSkinName == CharSkinName::Dra_Red) {
        ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::RedDragonOwned);
        const RewardBox box(0, 50, std::nullopt);
        GameRequests::Instance().rewardBoard.Raise("<size=36>공주의 비상금! 루비 50개 획득</size>", box);
    }
}

}  // namespace ew
