#include "story/Mng_Tutorial.h"

#include "combat/Mng_PlayerSkill.h"
#include "combat/Player.h"
#include "combat/SkillController.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "savedata/Container_SaveData.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"
#include "ui/RewardPopupSelector.h"
#include "waves/Mng_Wave.h"

namespace ew {

Mng_Tutorial* Mng_Tutorial::Instance() { return InstanceOf<Mng_Tutorial>(); }

void Mng_Tutorial::Awake() {
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
    ObserverLocator::Instance().GrowBodyLvlMonitor().RegisterAsObserver(this);
    auto* mng = Mng_Game::Instance();
    if (!mng || !mng->M_loader().IsContainerLoadedExist()) return;
    for (std::int32_t code : mng->M_loader().completedTutList)
        if (code > 0 && code <= static_cast<std::int32_t>(Tut_Goal::MoveToHardMode)) _completed.insert(static_cast<Tut_Goal>(code));
    // Being level two is what that goal means: a game loaded past it has reached it, whatever its list says.
    if (auto* skills = Mng_PlayerSkill::Instance(); skills && skills->Controller().GetCurSkillLvl(SkillName::GrowBody) >= 2)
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
    if (auto* player = Player::Instance()) player->ChangePlyerSkin(CharSkinName::Dra_Basic_Baby);
    if (auto* epi = Mng_Episode::Instance()) epi->SetCurGameMode(GameMode_Dragon::CombatMode);
    auto* wave = Mng_Wave::Instance();
    if (!wave) return;
    // A game that already grew (a designer's what-if start) has nothing to learn here.
    auto* player = Player::Instance();
    if (player && player->m_skillController().GetCurSkillLvl(SkillName::GrowBody) > 1) {
        MarkCompleted(Tut_Goal::KillFirstEnemy);
        OnBeingLevelTwo();
        return;
    }
    wave->RequestTutorialEnemy();
}

void Mng_Tutorial::OnKillingFirstEnemy() {
    MarkCompleted(Tut_Goal::KillFirstEnemy);
    MarkCompleted(Tut_Goal::GetFirstCoin);
    // Until the player grows the dragon, every tutorial slime brings the next.
    if (auto* wave = Mng_Wave::Instance()) wave->RequestTutorialEnemy();
}

void Mng_Tutorial::OnNotify(int growBodyLevel, ObservableState state) {
    if (state == ObservableState::GrowBodyLevelUp && growBodyLevel > 1 && _firstEnemyKillStarted) OnBeingLevelTwo();
}

void Mng_Tutorial::OnBeingLevelTwo() {
    if (IsCompleted(Tut_Goal::BeLevelTwo)) return;
    MarkCompleted(Tut_Goal::BeLevelTwo);
    ObserverLocator::Instance().ObserverMonitor_Tut().NotifyObserver(Tut_Goal::BeLevelTwo);
    if (auto* wave = Mng_Wave::Instance()) wave->RequestVeryFirstFieldWave();
}

void Mng_Tutorial::OnKillingFirstBoss() {
    if (IsCompleted(Tut_Goal::GetFirstJewel)) return;
    Trace::Msg("placeholder tutorial: first-boss episode skipped");
    MarkCompleted(Tut_Goal::GetFirstJewel);
    MarkCompleted(Tut_Goal::KillingFirstBoss);
    RewardBox box;
    box.items[ItemName::Bster_AutoAttack] = 5;
    RewardPopupSelector::ShowOrHandOut("<size=36>튜토리얼 완료! 파란물약 5개 획득</size>", box);
}

void Mng_Tutorial::OnGettingFirstSoulPiece() {
    if (IsCompleted(Tut_Goal::GetFirstSoulPiece)) return;
    Trace::Msg("placeholder tutorial: first-soul-piece episodes skipped");
    MarkCompleted(Tut_Goal::GetFirstSoulPiece);
    RewardBox box;
    box.items[ItemName::Bster_2_Coin] = 5;
    RewardPopupSelector::ShowOrHandOut("<size=36>첫 진화 보상! 노란물약 5개 획득</size>", box);
}

}  // namespace ew
