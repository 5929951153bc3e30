/*
 * Shows a boss drop on a board and credits it to the player once confirmed. RequestPopup holds the
 * drop, fills the slots and, outside the arena, starts an idle timer. The OK button, the back key
 * and that timer all meet in OnPressed_BtnOK, which decides whether soul pieces may lead to an
 * evolution and asks the player if needed. Confirm then takes the drop out, runs episodes, credits
 * it and tells the wave director to go on if place and wave are unchanged. The held drop marks
 * what is still owed, and it is also what a save request records.
 */
#include "ui/BossRewardPopup.h"

#include "combat/EachEnemyControl.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "core/EscapeKeyHandler.h"
#include "core/GameRequests.h"
#include "core/ObserverLocator.h"
#include "economy/UserProperty.h"
#include "platform/Animator.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "story/StoryKeeper.h"
#include "ui/RewardPopup.h"
#include "ui/Slot_Reward.h"
#include "ui/TextOnlyPopupSelector.h"
#include "platform/UIBuild.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
constexpr float kSlotSpacing = 145;

bool InArena() {
    auto* wave = Mng_Wave::Instance();
    return wave && wave->CurDungeon() == DungeonName::Arena;
}

// Without a wave director the record is Unknown and 0, so callers need no null check.
WaveRecord CurWave() {
    auto* wave = Mng_Wave::Instance();
    if (!wave) return {DungeonName::Unknown, 0};
    return {wave->CurDungeon(), wave->GetWaveCountOfCurDungeon()};
}
}  // namespace

Prefab BossRewardPopup::MakePrefab() {
    return {"BossRewardPopup", [](GameObject& root) {
                root.AddComponent<UIElement>().StretchToParent();
                // Must come first: the lines below look up Board, Panel and Head without null
                // checks and add to the panel.
                RewardPopup::BuildBoardLook(root, kSlotCount);
                GameObject& panel = *root.FindChild("Board")->FindChild("Panel");
                panel.FindChild("Head")->GetComponent<UIText>()->SetText(kHeadText);
                auto& none = uibuild::Text(panel, "NoRewardText", kNoRewardText, 34, {0.5f, 0.5f}, {600, 80},
                                           Color::White());
                none.outline = true;
                uibuild::Text(panel, "Footer", kFooterText, 22, {0.5f, 0.27f}, {600, 34}, {200, 196, 214, 255});
                root.AddComponent<BossRewardPopup>();
            }};
}

BossRewardPopup* BossRewardPopup::Instance() { return InstanceOf<BossRewardPopup>(); }

void BossRewardPopup::Awake() {
    GameRequests::Of(game()).bossReward.Answer(*this, [this](const DropResult& drop) { RequestPopup(drop); });
    _anim = gameObject().GetComponent<Animator>();
    if (GameObject* board = gameObject().FindChild("Board")) {
        _go_board = board;
        if (GameObject* panel = board->FindChild("Panel")) {
            _go_head = panel->FindChild("Head");
            _go_noRewardText = panel->FindChild("NoRewardText");
            _go_footer = panel->FindChild("Footer");
            if (auto* row = panel->FindChild("Slots"))
                for (auto* child : row->Children())
                    if (auto* s = child->GetComponent<Slot_Reward>()) _slots.push_back(s);
            if (auto* ok = panel->FindChild("BtnOK")) _btn_OK = ok->GetComponent<UIButton>();
        }
    }
    if (_btn_OK) _btn_OK->AddListener([this] { OnPressed_BtnOK(false); });
    // Late: the back key reaches this board only when no other popup took the press.
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsLateObserver(this, {ObservableState::BtnEscapeClicked});
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
}

void BossRewardPopup::RequestPopup(const DropResult& dropResult) {
    Trace::Msg("boss reward popup requested");
    _isBoardPop = true;
    // Taken when the boss falls and compared in CheckCallbackCondition after confirming, to notice
    // that the player has moved on meanwhile.
    _bossKillCondition = CurWave();
    if (_go_board) _go_board->SetActive(true);
    // The first drop's timer must not confirm the second drop early.
    StopPopupTimer();
    if (_curDropResult) {
        // The drop still held goes to the player at once. Its soul pieces are
        // kept too, only without evolving: nobody was asked.
        DropResult previous = std::move(*_curDropResult);
        // Moving the value out leaves the optional engaged, so it has to be reset for the old drop
        // to stop counting as held.
        _curDropResult.reset();
        DismissStaleQuestion();
        HandOut(previous);
        GiveSoulPieces(previous, false);
    }
    // Each drop gets a new number, which makes answers to questions about earlier drops
    // recognisable as stale.
    ++_dropSerial;
    _curDropResult = dropResult;
    const bool arena = InArena();
    ComposeSlots(dropResult, arena);
    // The arena board gets its own animation and no idle timer, so it waits for a press or the
    // back key.
    if (arena) {
        RewardPopup::FireTrigger(_anim, "PvpPop");
        return;
    }
    RewardPopup::FireTrigger(_anim, "Pop");
    _routine_PopupTimer = StartRoutine(PopupTimer(RewardPopup::IdleSeconds()));
}

// Slots are filled from the front in a fixed order: coins, arena coins, jewels, soul pieces, then
// items. With coins, jewels and one item but nothing else, slots 0, 1 and 2 are used and 3 and 4
// are hidden. Rewards beyond the last slot are not drawn, yet crediting works from the drop and
// not from the slots.
void BossRewardPopup::ComposeSlots(const DropResult& drop, bool inArena) {
    std::size_t next = 0;
    auto take = [&]() -> Slot_Reward* { return next < _slots.size() ? _slots[next++] : nullptr; };
    if (drop.num_Coin > 0)
        if (auto* s = take()) s->CreateCoinSlot(drop.num_Coin);
    if (drop.num_arenaCoin > 0)
        if (auto* s = take()) s->CreateArenaCoinSlot(drop.num_arenaCoin);
    if (drop.num_Jewel > 0)
        if (auto* s = take()) s->CreateJewelSlot(drop.num_Jewel);
    if (drop.num_SoulPiece > 0)
        if (auto* s = take()) s->CreateSoulPieceSlot(drop.theSkinNameForDead);
    for (ItemName item : drop.itemNames) {
        // An Unknown item uses up no slot, so it leaves no hole in the row and does not count as a
        // reward for the head text.
        if (item == ItemName::Unknown) continue;
        auto* s = take();
        if (!s) break;
        s->CreateItemSlot(item);
    }
    // No slot taken means nothing to show, and the board then swaps its head for the no-reward
    // text.
    const bool any = next > 0;
    for (; next < _slots.size(); ++next) _slots[next]->Hide();
    Slot_Reward::ArrangeShown(_slots, {0.5f, 0.55f}, kSlotSpacing);
    if (_go_head) _go_head->SetActive(any);
    if (_go_noRewardText) _go_noRewardText->SetActive(!any);
    // The footer promises automatic collection, which holds only where the idle timer runs.
    if (_go_footer) _go_footer->SetActive(!inArena);
}

// The flag is checked after the wait, because the board may have gone by then. Passing true marks
// the confirmation as an idle one.
Routine BossRewardPopup::PopupTimer(double seconds) {
    co_await WaitSeconds(seconds);
    if (_isBoardPop) OnPressed_BtnOK(true);
}

void BossRewardPopup::StopPopupTimer() {
    if (_routine_PopupTimer) StopRoutine(_routine_PopupTimer);
    _routine_PopupTimer.Reset();
}

void BossRewardPopup::OnPressed_BtnOK(bool isIdleClick) {
    // Only the first of a press, the back key and the idle timer in one frame
    // counts; while the evolution question is open only its answer does.
    if (!_isBoardPop || !_curDropResult || _isAskingEvolution) return;
    auto* wave = Mng_Wave::Instance();
    // A lost arena fight may still have its enemy standing; it is removed before the board is
    // confirmed.
    if (wave && wave->CurDungeon() == DungeonName::Arena && wave->CurBossTrial() == BossTrial::JustFailed)
        if (auto* enemy = wave->CurEachEnemyControl()) enemy->RemoveEnemy(false);
    StopPopupTimer();

    // This refers into the held drop, which Confirm moves away. Every branch that confirms
    // therefore returns at once and does not touch it again.
    const DropResult& drop = *_curDropResult;
    if (drop.num_SoulPiece <= 0) {
        OnConfirm();
        return;
    }
    auto* up = UserProperty::Instance();
    const SoulPiece* record = up ? up->GetDraSoulPiece(drop.theSkinNameForDead) : nullptr;
    // No record means no dragon to turn into.
    if (!record || record->IsOwned()) {
        OnConfirm_UserRejectEvolution();
        return;
    }
    if (isIdleClick) {
        // Nobody is watching: a sleeping dragon stays asleep.
        auto* player = Player::Instance();
        auto* skin = player ? player->curInstantiatedSkin() : nullptr;
        // With any other skin, or none, an idle confirmation allows the evolution without asking.
        if (skin && skin->theSkinName == CharSkinName::Dra_Sleep) OnConfirm_UserRejectEvolution();
        else OnConfirm();
        return;
    }
    // The question makes sense only if this drop completes the dragon. With 10 pieces still
    // needed, a drop of 3 is credited quietly, while a drop of 10 goes on to the checks below.
    if (drop.num_SoulPiece < record->RemainingQtyToOwn()) {
        OnConfirm_UserRejectEvolution();
        return;
    }
    // Until the red dragon is owned every new dragon is a step up: no question.
    if (!up->IsOwned(CharSkinName::Dra_Red)) {
        OnConfirm();
        return;
    }
    auto* selector = TextOnlyPopupSelector::Instance();
    // With nobody to put the question, the evolution is allowed.
    if (!selector) {
        OnConfirm();
        return;
    }
    _isAskingEvolution = true;
    const std::uint64_t serial = _dropSerial;
    auto answer = [this, serial](bool evolve) {
        // Both tests are needed: the number rejects an answer meant for an earlier drop, and the
        // flag rejects a second answer or one whose question was dismissed. A question opened for
        // drop 4 does nothing once drop 5 has come in.
        if (serial != _dropSerial || !_isAskingEvolution) return;
        _isAskingEvolution = false;
        if (evolve) OnConfirm();
        else OnConfirm_UserRejectEvolution();
    };
    _questionBoard = &selector->ActivateTwoBtnBoard(kEvolutionQuestion, [answer] { answer(true); },
                                                    [answer] { answer(false); });
}

void BossRewardPopup::DismissStaleQuestion() {
    if (!_isAskingEvolution) return;
    _isAskingEvolution = false;
    // The answer callbacks check the flag, so closing runs neither.
    if (auto* board = _questionBoard.Get(); board && board->IsUp()) board->OnPressed_btnNo();
    _questionBoard.Reset();
}

void BossRewardPopup::OnConfirm() { Confirm(true); }
void BossRewardPopup::OnConfirm_UserRejectEvolution() { Confirm(false); }

// Both confirm paths end here and differ only in whether an evolution is allowed. A second call
// finds no held drop and returns, so one drop is credited once.
void BossRewardPopup::Confirm(bool doYouWantEvolutionIfAvailable) {
    if (!_curDropResult) return;
    if (_go_board) _go_board->SetActive(false);
    RewardPopup::FireTrigger(_anim, "UnPop");
    // Taken out before anything runs: the steps below may start episodes and
    // boards, and none of them may see this drop as still to be handed out.
    DropResult drop = std::move(*_curDropResult);
    _curDropResult.reset();
    _isBoardPop = false;
    _isAskingEvolution = false;
    StopPopupTimer();
    ShowEpisodeFor(drop);
    HandOut(drop);
    GiveSoulPieces(drop, doYouWantEvolutionIfAvailable);
    // Checked last, since the steps above may have changed the place or wave. The reward is
    // credited either way; only the wave director's follow-up is skipped.
    if (CheckCallbackCondition())
        if (auto* wave = Mng_Wave::Instance()) wave->AfterGettingBossReward();
}

void BossRewardPopup::ShowEpisode() {
    if (_curDropResult) ShowEpisodeFor(*_curDropResult);
}

// The tutorial steps depend on their own completion marks and run in the arena as well; the
// skeleton dragon's episode is kept out of it.
void BossRewardPopup::ShowEpisodeFor(const DropResult& drop) {
    if (auto* tut = Mng_Tutorial::Instance()) {
        if (!tut->IsTutCompleted(Tut_Goal::GetFirstJewel)) tut->OnKillingFirstBoss();
        if (drop.num_SoulPiece > 0 && !tut->IsTutCompleted(Tut_Goal::GetFirstSoulPiece)) tut->OnGettingFirstSoulPiece();
    }
    if (InArena() || drop.theSkinNameForDead != CharSkinName::Dra_Skeleton) return;
    auto& story = game().Singleton<StoryKeeper>();
    if (story.HasKilledSkeletonDragonBefore()) return;
    // Marked before the episode is requested, so a later skeleton dragon finds the mark and does
    // not ask for it again.
    story.MarkHasKilledSkeletonDragon();
    if (auto* epi = Mng_Episode::Instance()) epi->RequestEpisode({EpisodeNote{EpisodeType::Dungeon, 18, {}}});
}

// Credits the held drop but keeps holding it, unlike Confirm, which takes it out first.
void BossRewardPopup::HandOutCurDropResult() {
    if (_curDropResult) HandOut(*_curDropResult);
}

void BossRewardPopup::HandoutSoulPiece(bool doYouWantEvolutionIfAvailable) {
    if (_curDropResult) GiveSoulPieces(*_curDropResult, doYouWantEvolutionIfAvailable);
}

// Credits only the Holdings share. The soul pieces are a separate share, credited by
// GiveSoulPieces, so a whole drop needs both calls.
void BossRewardPopup::HandOut(const DropResult& drop) {
    UserProperty::Credit(drop, UserProperty::DropShare::Holdings, false);
}

void BossRewardPopup::GiveSoulPieces(const DropResult& drop, bool doYouWantEvolutionIfAvailable) {
    UserProperty::Credit(drop, UserProperty::DropShare::SoulPieces, doYouWantEvolutionIfAvailable);
}

// Place and wave must both match. A boss killed in wave 20 of the field and confirmed in wave 21,
// or in a dungeon, gives false.
bool BossRewardPopup::CheckCallbackCondition() const {
    Trace::Msg("I will check BossRewardPopup callback condition.");
    const WaveRecord now = CurWave();
    if (now.recordedDungeonToRetry != _bossKillCondition.recordedDungeonToRetry) {
        Trace::Msg("Recorded Dungeon : {} vs. curDungeon : {}", ToString(_bossKillCondition.recordedDungeonToRetry),
                   ToString(now.recordedDungeonToRetry));
        return false;
    }
    if (now.recordedWaveCount != _bossKillCondition.recordedWaveCount) {
        Trace::Msg("Recorded waveCount : {} vs. wave : {}", _bossKillCondition.recordedWaveCount, now.recordedWaveCount);
        return false;
    }
    return true;
}

// Closes the board without crediting or calling the wave director. The drop is reset as well, so a
// later save request does not record it as unrewarded.
void BossRewardPopup::ThrowAwayUI() {
    if (!_isBoardPop) return;
    StopPopupTimer();
    if (_go_board) _go_board->SetActive(false);
    RewardPopup::FireTrigger(_anim, "UnPop");
    _isBoardPop = false;
    _curDropResult.reset();
    DismissStaleQuestion();
}

void BossRewardPopup::OnNotify(ObservableState state) {
    if (state != ObservableState::BtnEscapeClicked) {
        Trace::Warning("something wrong");
        return;
    }
    // Claiming comes last because it takes the press: a board that is down or waiting for an
    // evolution answer must leave the key to others.
    if (!_isBoardPop || _isAskingEvolution || !EscapeKeyHandler::TryClaimBackKeyPress()) return;
    Trace::Msg("I will shut down popup by esc");
    OnPressed_BtnOK(false);
}

void BossRewardPopup::OnNotify(Container_SaveData& containerToSave, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    // Only a drop not yet confirmed is written. Confirm empties the held drop before crediting it,
    // so a save made during or after crediting does not list it as still owed.
    if (_curDropResult) containerToSave.dropResultUnrewarded = *_curDropResult;
}

}  // namespace ew
