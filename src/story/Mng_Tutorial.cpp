#include "story/Mng_Tutorial.h"

#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"
#include "story/Mng_Episode.h"

namespace ew {

Mng_Tutorial* Mng_Tutorial::Instance() { return InstanceOf<Mng_Tutorial>(); }

void Mng_Tutorial::Awake() {
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
    ObserverLocator::Instance().GrowBodyLvlMonitor().RegisterAsObserver(this);
    auto* mng = Mng_Game::Instance();
    const Container_SaveData* loaded = mng ? mng->ContainerLoaded() : nullptr;
    if (!loaded) return;
    for (std::int32_t code : loaded->completedTutList.value_or(std::vector<std::int32_t>{}))
        if (code > 0 && code <= static_cast<std::int32_t>(Tut_Goal::MoveToHardMode)) _completed.insert(static_cast<Tut_Goal>(code));
    // Being level two is what that goal means: a game loaded past it has reached it, whatever its list says.
    if (auto level = GameRequests::Instance().growBodyLevel.Ask(); level && *level >= 2)
        _completed.insert(Tut_Goal::BeLevelTwo);
}

void Mng_Tutorial::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    // The set's order is the tutorial's own order of steps.
    std::vector<std::int32_t> list;
    for (Tut_Goal goal : _completed) list.push_back(static_cast<std::int32_t>(goal));
    record.completedTutList = std::move(list);
}

void Mng_Tutorial::TryFirstEnemyKill() {
    _firstEnemyKillStarted = true;
    Trace::Msg("placeholder tutorial: instructions and episodes skipped; tutorial slimes until level two");
    GameRequests& requests = GameRequests::Instance();
    requests.playerSkin.Raise(CharSkinName::Dra_Basic_Baby);
    if (auto* epi = Mng_Episode::Instance()) epi->SetCurGameMode(GameMode_Dragon::CombatMode);
    if (!requests.tutorialEnemy.HasAnswerer()) return;
    // A game that already grew (a designer's what-if start) has nothing to learn here.
    if (auto level = requests.playerGrowBodyLevel.Ask(); level && *level > 1) {
        MarkCompleted(Tut_Goal::KillFirstEnemy);
        OnBeingLevelTwo();
        return;
    }
    requests.tutorialEnemy.Raise();
}

void Mng_Tutorial::OnKillingFirstEnemy() {
    MarkCompleted(Tut_Goal::KillFirstEnemy);
    MarkCompleted(Tut_Goal::GetFirstCoin);
    // Until the player grows the dragon, every tutorial slime brings the next.
    GameRequests::Instance().tutorialEnemy.Raise();
}

void Mng_Tutorial::OnNotify(int growBodyLevel, ObservableState state) {
    if (state == ObservableState::GrowBodyLevelUp && growBodyLevel > 1 && _firstEnemyKillStarted) OnBeingLevelTwo();
}

void Mng_Tutorial::OnBeingLevelTwo() {
    if (IsCompleted(Tut_Goal::BeLevelTwo)) return;
    MarkCompleted(Tut_Goal::BeLevelTwo);
    ObserverLocator::Instance().ObserverMonitor_Tut().NotifyObserver(Tut_Goal::BeLevelTwo);
    GameRequests::Instance().veryFirstFieldWave.Raise();
}

void Mng_Tutorial::OnKillingFirstBoss() {
    if (IsCompleted(Tut_Goal::GetFirstJewel)) return;
    Trace::Msg("placeholder tutorial: first-boss episode skipped");
    MarkCompleted(Tut_Goal::GetFirstJewel);
    MarkCompleted(Tut_Goal::KillingFirstBoss);
    RewardBox box;
    box.items[ItemName::Bster_AutoAttack] = 5;
    GameRequests::Instance().rewardBoard.Raise("<size=36>튜토리얼 완료! 파란물약 5개 획득</size>", box);
}

void Mng_Tutorial::OnGettingFirstSoulPiece() {
    if (IsCompleted(Tut_Goal::GetFirstSoulPiece)) return;
    Trace::Msg("placeholder tutorial: first-soul-piece episodes skipped");
    MarkCompleted(Tut_Goal::GetFirstSoulPiece);
    RewardBox box;
    box.items[ItemName::Bster_2_Coin] = 5;
    GameRequests::Instance().rewardBoard.Raise("<size=36>첫 진화 보상! 노란물약 5개 획득</size>", box);
}

}  // namespace ew
