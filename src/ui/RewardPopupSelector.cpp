/*
 * Chooses which board shows a reward and keeps the number of boards small. Requests registered in
 * Awake arrive at one of two entry points: general rewards take the first free board or a new one,
 * video rewards prefer the separate ad board. Both activate the board first and trim the spares
 * afterwards. A closing general board finds its selector through OwnerOf and trims again.
 */
#include "ui/RewardPopupSelector.h"

#include "core/GameRequests.h"
#include "core/UILocator.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/RewardPopup.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr const char* kGeneralBoards = "GeneralRewardBoards";
constexpr const char* kAdsBoard = "AdsRewardBoard";
}  // namespace

Prefab RewardPopupSelector::MakePrefab() {
    return {"RewardPopupSelector", [](GameObject& root) {
                root.AddComponent<UIElement>().StretchToParent();
                auto& general = uibuild::Child(root, kGeneralBoards);
                general.AddComponent<UIElement>().StretchToParent();
                root.game().Instantiate(RewardPopup::MakePrefab(), &general);
                // Placed beside the general container, not in it, so neither the search for a free
                // board nor the trimming reaches it. Awake finds it by this name.
                root.game().Instantiate(RewardPopup::MakePrefab(), &root).SetName(kAdsBoard);
                root.AddComponent<RewardPopupSelector>();
            }};
}

RewardPopupSelector* RewardPopupSelector::Instance() {
    if (auto* s = UILocator::S_rewardPopupSelector()) return s;
    return InstanceOf<RewardPopupSelector>();
}

// Climbs to the nearest selector, then accepts it just when `parent` is its general container
// itself. The ad board's parent is the selector's own object, so closing that board yields null
// and trims nothing.
RewardPopupSelector* RewardPopupSelector::OwnerOf(GameObject& parent) {
    for (GameObject* o = &parent; o; o = o->Parent())
        if (auto* sel = o->GetComponent<RewardPopupSelector>())
            return sel->_r_parentForGeneralRewardBoards == &parent ? sel : nullptr;
    return nullptr;
}

void RewardPopupSelector::Awake() {
    GameRequests::Of(game()).rewardBoard.Answer(
        *this, [this](const std::string& text, const RewardBox& reward) { ActivateOneBtnBoard(text, reward); });
    // The callback is moved along the chain to the board, which runs it after crediting the
    // reward.
    GameRequests::Of(game()).rewardBoardThen.Answer(
        *this, [this](const std::string& text, const RewardBox& reward, std::function<void()> afterHandout) {
            ActivateOneBtnBoard(text, reward, std::move(afterHandout));
        });
    GameRequests::Of(game()).adsRewardBoard.Answer(
        *this, [this](const std::string& text, const RewardBox& reward) { ActivateAdsRewardBorad(text, reward); });
    _r_parentForGeneralRewardBoards = gameObject().FindChild(kGeneralBoards);
    // A selector built without the prefab gets its container here, since new general boards are
    // instantiated under it.
    if (!_r_parentForGeneralRewardBoards) {
        auto& general = uibuild::Child(gameObject(), kGeneralBoards);
        general.AddComponent<UIElement>().StretchToParent();
        _r_parentForGeneralRewardBoards = &general;
    }
    if (auto* ads = gameObject().FindChild(kAdsBoard)) _r_adsRewardBoard = ads->GetComponent<RewardPopup>();
}

template <typename F>
void RewardPopupSelector::ForEachGeneralBoard(F&& f) const {
    // Boards marked for destruction may still be among the children, so they are filtered out
    // here; otherwise TakeGeneralBoard could put a reward on a board about to vanish.
    if (!_r_parentForGeneralRewardBoards) return;
    for (auto* child : _r_parentForGeneralRewardBoards->Children())
        if (!child->IsBeingDestroyed())
            if (auto* b = child->GetComponent<RewardPopup>()) f(b);
}

std::vector<RewardPopup*> RewardPopupSelector::GeneralBoards() const {
    std::vector<RewardPopup*> out;
    ForEachGeneralBoard([&](RewardPopup* b) { out.push_back(b); });
    return out;
}

// Returns a board that is not yet activated, so the caller must activate it before trimming or it
// may be destroyed as a spare. The visit cannot stop early, hence the test that keeps the first
// free board found.
RewardPopup& RewardPopupSelector::TakeGeneralBoard() {
    RewardPopup* free = nullptr;
    ForEachGeneralBoard([&](RewardPopup* b) {
        if (!free && !b->IsThisBoardActivated()) free = b;
    });
    if (free) return *free;
    Trace::Msg("I will create new reward popup!");
    auto& obj = game().Instantiate(RewardPopup::MakePrefab(), _r_parentForGeneralRewardBoards);
    return *obj.GetComponent<RewardPopup>();
}

void RewardPopupSelector::TrimSpareBoards() {
    // Destroying is deferred, so the children stay as they are while visited.
    std::size_t index = 0;
    // The index counts busy boards as well, because the increment runs before the activity test.
    // With a busy first board, a free second and a busy third, just the second goes; the first
    // stays even when free.
    ForEachGeneralBoard([&](RewardPopup* b) {
        if (index++ >= 1 && !b->IsThisBoardActivated()) game().Destroy(b->gameObject());
    });
}

RewardPopup& RewardPopupSelector::ActivateOneBtnBoard(const std::string& strToDisplay, const RewardBox& rewardToPop,
                                                      std::function<void()> afterHandout) {
    RewardPopup& board = TakeGeneralBoard();
    // The `true` lets the board confirm itself after the idle time, so an ignored general reward
    // is still credited.
    board.ActivateOneBtnBoard(strToDisplay, rewardToPop, true, std::move(afterHandout));
    TrimSpareBoards();
    return board;
}

RewardPopup& RewardPopupSelector::ActivateAdsRewardBorad(const std::string& strToDisplay, const RewardBox& rewardToPop) {
    // Covers a scene in which Awake found no ad board; the new one is remembered and used for
    // later videos.
    if (!_r_adsRewardBoard) _r_adsRewardBoard = game().Instantiate(RewardPopup::MakePrefab(), &gameObject()).GetComponent<RewardPopup>();
    // A second video reward while the first is still up would overwrite it:
    // it gets a general board of its own instead, still without the timer.
    RewardPopup& board = _r_adsRewardBoard->IsThisBoardActivated() ? TakeGeneralBoard() : *_r_adsRewardBoard;
    board.ActivateOneBtnBoard(strToDisplay, rewardToPop, false);
    // A board taken above is active by now and survives this; other free general boards beyond the
    // first are removed.
    TrimSpareBoards();
    return board;
}

}  // namespace ew
