#pragma once
#include <string>

#include "economy/RewardBox.h"

namespace ew {

// Placeholder for the reward boards: the text is shown on a one-button text
// board and the reward is handed out when the player confirms it. Without a
// board to show it on (a test without UI) the reward is handed out at once, so
// it is never lost.
class RewardPopupSelector {
public:
    static void ActivateOneBtnBoard(const std::string& strToDisplay, const RewardBox& rewardToPop);
    static void HandOut(const RewardBox& reward);
};

}  // namespace ew
