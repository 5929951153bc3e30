#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/RewardBox.h"
#include "platform/Game.h"

namespace ew {

class RewardPopup;

// Hands out reward boards: several can be open at once, each on a board of
// its own; one spare board is kept. Video-ad rewards have a board of their own.
class RewardPopupSelector : public Component {
public:
    // The selector with its first general board and the ad board.
    static Prefab MakePrefab();
    // The selector through the UI locator, or the scene's own when there is no locator.
    static RewardPopupSelector* Instance();
    // The selector whose general boards live under `parent`, if any.
    static RewardPopupSelector* OwnerOf(GameObject& parent);
    // Answers the game's reward-board requests while it exists; without it the
    // wallet hands such rewards out at once.
    RewardPopup& ActivateOneBtnBoard(const std::string& strToDisplay, const RewardBox& rewardToPop,
                                     std::function<void()> afterHandout = {});
    // Without idle timer: the player has just watched a whole video for it.
    RewardPopup& ActivateAdsRewardBorad(const std::string& strToDisplay, const RewardBox& rewardToPop);

    // General boards under the parent, in order, that are not being destroyed.
    std::vector<RewardPopup*> GeneralBoards() const;
    RewardPopup* AdsBoard() const { return _r_adsRewardBoard; }
    // Destroys every free general board but the first under the parent.
    void TrimSpareBoards();

    void Awake() override;

private:
    // Visits the boards GeneralBoards() lists, without building the list.
    template <typename F>
    void ForEachGeneralBoard(F&& f) const;
    RewardPopup& TakeGeneralBoard();

    GameObject* _r_parentForGeneralRewardBoards = nullptr;
    RewardPopup* _r_adsRewardBoard = nullptr;
};

}  // namespace ew
