#include "story/Mng_Tutorial.h"

#include "combat/Player.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "persistence/Container_SaveData.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"
#include "waves/Mng_Wave.h"

namespace ew {

Mng_Tutorial* Mng_Tutorial::Instance() { return InstanceOf<Mng_Tutorial>(); }

void Mng_Tutorial::Awake() {
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
    auto* mng = Mng_Game::Instance();
    if (!mng || !mng->M_loader().IsContainerLoadedExist()) return;
    for (std::int32_t code : mng->M_loader().completedTutList)
        if (code > 0 && code <= static_cast<std::int32_t>(Tut_Goal::MoveToHardMode)) _completed.insert(static_cast<Tut_Goal>(code));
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
    Trace::Msg("placeholder tutorial: first-kill step reported done");
    MarkCompleted(Tut_Goal::KillFirstEnemy);
    if (auto* player = Player::Instance()) player->ChangePlyerSkin(CharSkinName::Dra_Basic_Baby);
    if (auto* epi = Mng_Episode::Instance()) epi->SetCurGameMode(GameMode_Dragon::CombatMode);
    if (auto* wave = Mng_Wave::Instance()) wave->RequestVeryFirstFieldWave();
}

void Mng_Tutorial::OnKillingFirstEnemy() { MarkCompleted(Tut_Goal::KillFirstEnemy); }

}  // namespace ew
