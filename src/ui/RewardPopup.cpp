/*
 * Shows one reward on a modal board and credits it once the board is confirmed.
 * ActivateOneBtnBoard copies the reward, fills the slots and starts the pop animation;
 * OnPressed_BtnOK is the single way to close, whether by button or by idle timer. The activated
 * flag joins the two: set while a reward is held, cleared before the reward is credited. The look
 * is built apart from the behaviour, so Awake finds its parts again by child name.
 */
#include "ui/RewardPopup.h"

#include "core/Mng_Game.h"
#include "economy/UserProperty.h"
#include "platform/Animator.h"
#include "platform/Trace.h"
#include "ui/RewardPopupSelector.h"
#include "ui/Slot_Reward.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Color kDim{0, 0, 0, 150};
constexpr Color kPanel{44, 36, 60, 245};
constexpr Color kHead{255, 214, 120, 255};
constexpr Color kOk{214, 96, 48, 255};
constexpr Vec2 kPanelSize{760, 430};
// Four slots, each 140 wide, span 3 * 145 + 140 = 575 pixels, which fits the 760 wide panel.
constexpr float kSlotSpacing = 145;
}  // namespace

UIImage& RewardPopup::BuildModalPanel(GameObject& board, Vec2 panelSize) {
    // A full-screen dim takes every touch, so the board is modal.
    auto& dim = board.AddComponent<UIImage>();
    dim.StretchToParent();
    dim.color = kDim;
    dim.raycastTarget = true;
    auto& panel = uibuild::Image(board, "Panel", kPanel, {0.5f, 0.5f}, panelSize);
    panel.cornerRadius = 24;
    panel.raycastTarget = true;
    return panel;
}

// The child names given here are the ones Awake searches for, so a rename must be made in both
// places. The head and slots start empty, and ActivateOneBtnBoard fills them for each reward.
void RewardPopup::BuildBoardLook(GameObject& root, int slotCount) {
    auto& board = uibuild::Child(root, "Board");
    auto& panel = BuildModalPanel(board, kPanelSize);
    auto& head = uibuild::Text(panel.gameObject(), "Head", "", 38, {0.5f, 0.83f}, {kPanelSize.x - 60, 100}, kHead);
    head.outline = true;
    auto& row = uibuild::Child(panel.gameObject(), "Slots");
    row.AddComponent<UIElement>().StretchToParent();
    for (int i = 0; i < slotCount; ++i) Slot_Reward::Build(row, "Slot" + std::to_string(i));
    uibuild::Button(panel.gameObject(), "BtnOK", "확인", {0.5f, 0.13f}, {220, 76}, kOk, 32);
    board.SetActive(false);

    // Both pop states lead into the resting "Shown" state and "UnPop" leads back to "Idle". Each
    // trigger bears the name of the state it enters, which is why one loop can add the
    // transitions.
    auto& anim = root.AddComponent<Animator>();
    anim.AddState({"Idle", 0, true, {}, {}});
    anim.AddState({"Pop", 0.25f, false, "Shown", {}});
    anim.AddState({"PvpPop", 0.25f, false, "Shown", {}});
    anim.AddState({"Shown", 0, true, {}, {}});
    anim.AddState({"UnPop", 0.2f, false, "Idle", {}});
    for (const char* t : {"Pop", "PvpPop", "UnPop"}) anim.AddTransition(t, t);
}

Prefab RewardPopup::MakePrefab() {
    return {"RewardPopup", [](GameObject& root) {
                root.AddComponent<UIElement>().StretchToParent();
                BuildBoardLook(root, kSlotCount);
                // Added last, so the children and the animator exist by the time Awake looks for
                // them.
                root.AddComponent<RewardPopup>();
            }};
}

// All three triggers are reset, the requested one included, so just the latest request is pending.
// Without an animator the call does nothing and the board works unanimated.
void RewardPopup::FireTrigger(Animator* anim, const char* trigger) {
    if (!anim) return;
    for (const char* t : {"Pop", "PvpPop", "UnPop"}) anim->ResetTrigger(t);
    anim->SetTrigger(trigger);
}

double RewardPopup::IdleSeconds() {
    auto* mng = Mng_Game::Instance();
    return mng && mng->isFastForwardMode ? 0.6 : 5.0;
}

// Each lookup may fail and leave its pointer null or the slot list empty; the later code checks
// for that. Slots are collected in child order, which is also the order in which they are filled.
void RewardPopup::Awake() {
    _anim = gameObject().GetComponent<Animator>();
    if (GameObject* board = gameObject().FindChild("Board")) {
        _go_board = board;
        if (GameObject* panel = board->FindChild("Panel")) {
            if (auto* h = panel->FindChild("Head")) _txt_head = h->GetComponent<UIText>();
            if (auto* row = panel->FindChild("Slots"))
                for (auto* child : row->Children())
                    if (auto* s = child->GetComponent<Slot_Reward>()) _slots.push_back(s);
            if (auto* ok = panel->FindChild("BtnOK")) _btn_OK = ok->GetComponent<UIButton>();
        }
    }
    if (_btn_OK) _btn_OK->AddListener([this] { OnPressed_BtnOK(); });
    ListenForBoardEvents();
}

void RewardPopup::ActivateOneBtnBoard(const std::string& strTitle, const RewardBox& myReward, bool idleBtnClick,
                                      std::function<void()> afterHandout) {
    // A board still up would lose what it holds: it is handed out first.
    if (_isThisBoardActivated) {
        Trace::Warning("reward board reused while up; its reward is handed out first");
        HandoutReward();
    }
    StopCloseTimer();
    _isThisBoardActivated = true;
    if (_txt_head) _txt_head->SetText(strTitle);
    // The whole reward is kept, not just what the slots can picture. With coins, jewels and a soul
    // piece, one of the four slots is left for items; a second item is not drawn but is still
    // handed out.
    _rewardToHandout = myReward;
    _afterHandout = std::move(afterHandout);

    std::size_t next = 0;
    auto take = [&]() -> Slot_Reward* { return next < _slots.size() ? _slots[next++] : nullptr; };
    if (myReward.numCoin > 0)
        if (auto* s = take()) s->CreateCoinSlot(myReward.numCoin);
    if (myReward.numJewel > 0)
        if (auto* s = take()) s->CreateJewelSlot(myReward.numJewel);
    if (myReward.soulPiece != CharSkinName::Unknown)
        if (auto* s = take()) s->CreateSoulPieceSlot(myReward.soulPiece);
    if (myReward.itemNameAndQties)
        for (const auto& [item, qty] : *myReward.itemNameAndQties) {
            // Skipped before a slot is taken, because CreateItemSlot ignores an unknown item and
            // the slot would keep its earlier content.
            if (item == ItemName::Unknown) continue;
            auto* s = take();
            if (!s) break;
            s->CreateItemSlot(item, qty);
        }
    // Slots left from an earlier, fuller reward must be hidden before the arranging, which counts
    // the shown ones to centre the row.
    for (; next < _slots.size(); ++next) _slots[next]->Hide();
    Slot_Reward::ArrangeShown(_slots, {0.5f, 0.55f}, kSlotSpacing);

    ShowIfNotInEpisode();
    FireTrigger(_anim, "Pop");
    if (idleBtnClick) StartCloseTimer(IdleSeconds());
}

void RewardPopup::ShowIfNotInEpisode() {
    EpisodeAwareBoard::ShowIfNotInEpisode();
    if (IsShowingNow()) gameObject().SetAsLastSibling();
}

void RewardPopup::OnPressed_BtnOK() {
    // The idle timer, a press and the back key may all arrive in one frame:
    // only the first closes the board and hands the reward out.
    if (!_isThisBoardActivated) return;
    StopCloseTimer();
    if (_go_board) _go_board->SetActive(false);
    // Cleared before the handout, so a reward raised by it finds this board free. "UnPop" is fired
    // before the handout too: if the board is reused at once, the later "Pop" replaces it and the
    // board ends open.
    _isThisBoardActivated = false;
    FireTrigger(_anim, "UnPop");
    HandoutReward();
    // Trimming comes last, when this board may have become a spare. A board activated again during
    // the handout counts as busy and is kept.
    if (GameObject* parent = gameObject().Parent())
        if (auto* sel = RewardPopupSelector::OwnerOf(*parent)) sel->TrimSpareBoards();
}

void RewardPopup::HandoutReward() {
    // Taken out first: handing out can complete a skin, whose own reward may
    // be put on this very board.
    RewardBox reward = std::move(_rewardToHandout);
    // A moved-from object need not be empty, so both members are reset explicitly; otherwise a
    // second call could credit or call back again.
    _rewardToHandout = RewardBox{};
    std::function<void()> after = std::move(_afterHandout);
    _afterHandout = nullptr;
    HandOut(reward);
    if (after) after();
}

void RewardPopup::HandOut(const RewardBox& reward) { UserProperty::Credit(reward); }

}  // namespace ew
