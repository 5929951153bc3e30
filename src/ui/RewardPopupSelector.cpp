#include "ui/RewardPopupSelector.h"

#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "platform/Trace.h"
#include "ui/TextOnlyPopupSelector.h"

namespace ew {

void RewardPopupSelector::ActivateOneBtnBoard(const std::string& strToDisplay, const RewardBox& rewardToPop) {
    Trace::Msg("placeholder reward board: shown as a text board, rewarded on confirmation");
    if (auto* selector = TextOnlyPopupSelector::Instance()) {
        selector->ActivateOneBtnBoard(strToDisplay, [rewardToPop] { HandOut(rewardToPop); });
        return;
    }
    HandOut(rewardToPop);
}

void RewardPopupSelector::HandOut(const RewardBox& reward) {
    if (auto* up = UserProperty::Instance()) {
        if (reward.coins > 0) up->AddCoin(reward.coins);
        if (reward.jewels > 0) up->AddJewel(reward.jewels);
        if (reward.soulPieceSkin != CharSkinName::Unknown) up->AddSoulPiece(reward.soulPieceSkin, 1, true);
    }
    if (auto* items = Mng_Item::Instance())
        for (const auto& [name, qty] : reward.items) items->AddItem(name, qty);
}

}  // namespace ew
