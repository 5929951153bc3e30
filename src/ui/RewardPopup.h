#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/RewardBox.h"
#include "platform/Game.h"
#include "platform/UI.h"
#include "ui/EpisodeAwareBoard.h"

namespace ew {

class Animator;
class Slot_Reward;

// One reward board: a title, the reward's slots and an OK button that hands
// the reward out. It keeps its own copy of the reward, so whoever built the
// box may reuse it at once.
class RewardPopup : public EpisodeAwareBoard {
public:
    static constexpr int kSlotCount = 4;

    // The authored template of one board.
    static Prefab MakePrefab();
    // The look shared by the reward boards: a full-screen blocker behind a
    // rounded panel with a head text, a row of slots and an OK button, under
    // a hidden "Board" child of `root`, and an animator on `root`.
    static void BuildBoardLook(GameObject& root, int slotCount);
    // The dim blocker on `board` and a rounded dark panel "Panel" in its middle.
    static UIImage& BuildModalPanel(GameObject& board, Vec2 panelSize);
    // Credits a reward: coins and jewels to the wallet, one soul piece of the
    // named skin with evolution wanted, the items that the pool knows.
    static void HandOut(const RewardBox& reward);
    // Fires one of the board triggers ("Pop", "PvpPop", "UnPop") and drops the
    // others still waiting, so a board closed before its pop ends closed.
    static void FireTrigger(Animator* anim, const char* trigger);
    // The idle time before a board confirms itself: 5 s, 0.6 s in fast-forward builds.
    static double IdleSeconds();

    // `afterHandout`, when given, runs once right after the reward is handed out.
    void ActivateOneBtnBoard(const std::string& strTitle, const RewardBox& myReward, bool idleBtnClick,
                             std::function<void()> afterHandout = {});
    void OnPressed_BtnOK() override;
    // Hands the held reward out once; a second call finds nothing to give.
    void HandoutReward();

    const RewardBox& HeldReward() const { return _rewardToHandout; }
    UIText* HeadText() const { return _txt_head; }
    UIButton* OKButton() const { return _btn_OK; }
    const std::vector<Slot_Reward*>& Slots() const { return _slots; }
    Animator* Anim() const { return _anim; }

    void Awake() override;

private:
    // Also raises the board over the other reward boards when it shows.
    void ShowIfNotInEpisode() override;

    std::vector<Slot_Reward*> _slots;
    UIText* _txt_head = nullptr;
    UIButton* _btn_OK = nullptr;
    Animator* _anim = nullptr;
    RewardBox _rewardToHandout;
    std::function<void()> _afterHandout;
};

}  // namespace ew
