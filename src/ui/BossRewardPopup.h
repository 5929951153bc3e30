#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/IObserver.h"
#include "data/DropResult.h"
#include "data/WaveRecord.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

class Animator;
class Container_SaveData;
class Slot_Reward;
class TextOnlyPopupBoard;

// Shows what a boss dropped, asks whether to evolve when the drop completes a
// dragon, hands the drop out and lets the wave director go on. Left alone it
// confirms itself after its idle time.
class BossRewardPopup : public Component, public IObserver<>, public IObserver<Container_SaveData> {
public:
    static constexpr const char* kEvolutionQuestion = "진화 하시겠습니까?";
    static constexpr const char* kHeadText = "보스 처치 보상!";
    static constexpr const char* kNoRewardText = "받을 보상이 없습니다";
    static constexpr const char* kFooterText = "잠시 후 자동으로 받습니다";
    static constexpr int kSlotCount = 5;

    static Prefab MakePrefab();
    static BossRewardPopup* Instance();

    void RequestPopup(const DropResult& dropResult);
    // Bound with false to the OK button; the idle timer passes true.
    void OnPressed_BtnOK(bool isIdleClick = false);
    // Before a move to another place: the shown drop is dropped, not handed out.
    void ThrowAwayUI();
    void OnConfirm();
    void OnConfirm_UserRejectEvolution();
    void ShowEpisode();
    void HandOutCurDropResult();
    void HandoutSoulPiece(bool doYouWantEvolutionIfAvailable);
    // Whether the player is still in the place and wave where the boss fell.
    bool CheckCallbackCondition() const;

    bool IsShowing() const { return _isBoardPop; }
    bool IsBoardShown() const { return _go_board && _go_board->ActiveSelf(); }
    bool IsAskingEvolution() const { return _isAskingEvolution; }
    const std::optional<DropResult>& CurDropResult() const { return _curDropResult; }
    const WaveRecord& BossKillCondition() const { return _bossKillCondition; }
    const std::vector<Slot_Reward*>& Slots() const { return _slots; }
    GameObject* Head() const { return _go_head; }
    GameObject* NoRewardText() const { return _go_noRewardText; }
    GameObject* Footer() const { return _go_footer; }
    UIButton* OKButton() const { return _btn_OK; }
    Animator* Anim() const { return _anim; }

    void Awake() override;
    void OnNotify(ObservableState state) override;
    void OnNotify(Container_SaveData& containerToSave, ObservableState state) override;

private:
    Routine PopupTimer(double seconds);
    void ComposeSlots(const DropResult& drop, bool inArena);
    void Confirm(bool doYouWantEvolutionIfAvailable);
    void ShowEpisodeFor(const DropResult& drop);
    static void HandOut(const DropResult& drop);
    static void GiveSoulPieces(const DropResult& drop, bool doYouWantEvolutionIfAvailable);
    void StopPopupTimer();
    // A question still open for a drop that is gone closes without effect.
    void DismissStaleQuestion();

    GameObject* _go_board = nullptr;
    GameObject* _go_head = nullptr;
    GameObject* _go_noRewardText = nullptr;
    GameObject* _go_footer = nullptr;
    UIButton* _btn_OK = nullptr;
    std::vector<Slot_Reward*> _slots;
    Animator* _anim = nullptr;
    std::optional<DropResult> _curDropResult;
    WaveRecord _bossKillCondition;
    bool _isBoardPop = false;
    bool _isAskingEvolution = false;
    Ref<TextOnlyPopupBoard> _questionBoard;
    // Tells the answers to a question apart from those to a later drop's.
    std::uint64_t _dropSerial = 0;
    RoutineHandle _routine_PopupTimer;
};

}  // namespace ew
