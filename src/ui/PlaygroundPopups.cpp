/*
 * Builds three canvases, stacked by their numbers: popups at 100, the arena's blocker at 150 and
 * the loading blocker at 200. The popups come from their prefabs, and pointers to those the caller
 * needs are collected in the returned struct. Locking the screen takes another path: code that
 * asks through GameRequests reaches the loading blocker by the handler set here, without holding a
 * pointer to it.
 */
#include "ui/PlaygroundPopups.h"

#include "core/GameRequests.h"
#include "platform/Animator.h"
#include "platform/UI.h"
#include "ui/Blocker.h"
#include "ui/BossRewardPopup.h"
#include "ui/LoadingBlocker.h"
#include "ui/NoCallbackPopup.h"
#include "ui/NotEnoughJewelPopup.h"
#include "ui/RateUsPopup.h"
#include "ui/RewardPopupSelector.h"
#include "ui/TextOnlyPopupSelector.h"
#include "platform/UIBuild.h"

namespace ew {

PlaygroundPopups PlaygroundPopups::Build(Game& game) {
    auto& popups = uibuild::Canvas(game, "PopupCanvas", 100);
    // Later siblings draw on top: text boards (the evolution and quit questions) over reward boards.
    game.Instantiate(BossRewardPopup::MakePrefab(), &popups);
    // The component is dereferenced unchecked here and for the next two popups, so each of these
    // prefabs must carry it on its root object.
    auto& rewardSelector = *game.Instantiate(RewardPopupSelector::MakePrefab(), &popups).GetComponent<RewardPopupSelector>();
    auto& noCallback = *game.Instantiate(NoCallbackPopup::MakePrefab(), &popups).GetComponent<NoCallbackPopup>();
    auto& notEnoughJewel =
        *game.Instantiate(NotEnoughJewelPopup::MakePrefab(), &popups).GetComponent<NotEnoughJewelPopup>();
    game.Instantiate(RateUsPopup::MakePrefab(), &popups);
    auto& selectorObj = uibuild::Child(popups, "TextOnlyPopupSelector");
    selectorObj.AddComponent<UIElement>().StretchToParent();
    auto& selector = selectorObj.AddComponent<TextOnlyPopupSelector>();

    // The arena's wait for an opponent covers the popups too; the loading
    // blocker still draws over it.
    auto& arenaCanvas = uibuild::Canvas(game, "ArenaBlockerCanvas", 150);
    // Kept as a pointer, so unlike the references above it may be null in the result.
    auto* arenaBlocker = game.Instantiate(Blocker::MakePrefab(), &arenaCanvas).GetComponent<Blocker>();

    // Over everything, popups included: nothing may be pressed while it is up.
    auto& blockerCanvas = uibuild::Canvas(game, "BlockerCanvas", 200);
    auto& blockerBg = uibuild::Image(blockerCanvas, "LoadingBlocker", {0, 0, 0, 150}, {0.5f, 0.5f}, {0, 0});
    // The picture is made with size zero and gets its extent from this stretch.
    blockerBg.StretchToParent();
    // Takes the touches itself, so they don't fall through the dim picture to the popups below.
    blockerBg.raycastTarget = true;
    auto& blockerAnim = blockerBg.gameObject().AddComponent<Animator>();
    blockerAnim.AddState({"Off", 0, true, "", {}});
    uibuild::Text(blockerBg.gameObject(), "TxtLoading", "잠시만 기다려 주세요", 36, {0.5f, 0.5f}, {800, 60},
                  Color::White());
    blockerBg.gameObject().SetActive(false);
    // The component sits on the canvas, not on the picture it is given, so hiding the picture
    // leaves the component active.
    auto& blocker = blockerCanvas.AddComponent<LoadingBlocker>(&blockerBg.gameObject(), &blockerAnim);
    GameRequests::Of(game).loadingBlocker.Answer(blocker, [&blocker](bool locked) {
        if (locked) blocker.LockScreen();
        else blocker.UnlockScreen();
    });


    PlaygroundPopups parts;
    parts.textOnlyPopupSelector = &selector;
    parts.rewardPopupSelector = &rewardSelector;
    parts.noCallbackPopup = &noCallback;
    parts.notEnoughJewelPopup = &notEnoughJewel;
    parts.loadingBlocker = &blocker;
    parts.arenaBlocker = arenaBlocker;
    return parts;
}

}  // namespace ew
