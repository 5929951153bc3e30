/*
 * Shows the recent arena battles as a scrolling list, newest first. Battle results arrive through
 * GameRequests: each is put at the front of _battleResults, the slots are filled again and the
 * list is saved. The slots are a fixed set built with the prefab, and FillSlots switches on as
 * many as there are records. While the view is hidden its slots are kept empty, and OnEnable fills
 * them. Scrolling changes the position held by UIScrollContent, and PlaceContent turns that into
 * an offset of the content.
 */
#include "ui/RecordPvpView.h"

#include <algorithm>

#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/UILocator.h"
#include "persistence/Saver.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/BattleResultSlot.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FloatMenuFrame.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Vec2 kViewSize{800, 440};
constexpr Color kScrollBtn{110, 96, 80, 255};
}  // namespace

Prefab RecordPvpView::MakePrefab() {
    return {"RecordPvpView", [](GameObject& root) {
                auto& area = root.AddComponent<UIElement>();
                // Beyond the list's 800 x 440 this leaves 70 on the right for the scroll buttons
                // and 60 at the top for the heading.
                area.sizeDelta = {kViewSize.x + 70, kViewSize.y + 60};
                auto& head = uibuild::Text(root, "TxtHead", "최근 전투 기록 (최대 20개)", 26, {0.5f, 1.0f},
                                           {kViewSize.x, 40}, Color::White());
                head.pivot = {0.5f, 1.0f};
                auto& viewObj = uibuild::Child(root, "View");
                auto& view = viewObj.AddComponent<UIScrollContent>();
                view.SetAnchor({0.0f, 0.0f});
                view.pivot = {0.0f, 0.0f};
                view.sizeDelta = kViewSize;
                auto& content = uibuild::Child(viewObj, "Content").AddComponent<UIElement>();
                // Stretched across the view and hung from its top edge, so a growing height
                // extends downwards.
                content.anchorMin = {0, 1};
                content.anchorMax = {1, 1};
                content.pivot = {0.5f, 1.0f};
                content.sizeDelta = {0, 0};
                for (std::size_t i = 0; i < kMaxRecords; ++i) {
                    GameObject& slot = root.game().Instantiate(BattleResultSlot::MakePrefab(), &content.gameObject());
                    if (auto* e = slot.GetComponent<UIElement>()) {
                        e->SetAnchor({0.5f, 1.0f});
                        e->pivot = {0.5f, 1.0f};
                        // Slots stack downwards, so y is negative: the slot with i = 2 sits two
                        // slot heights below the top.
                        e->anchoredPosition = {0, -kSlotHeight * static_cast<float>(i)};
                    }
                    slot.SetActive(false);
                }
                auto& empty = uibuild::Text(viewObj, "TxtEmpty", "아직 전투 기록이 없습니다", 26, {0.5f, 0.6f},
                                            {kViewSize.x, 50}, {220, 214, 204, 255});
                empty.gameObject().SetActive(false);
                floatmenu::MenuButton(root, "BtnUp", "▲", {1.0f, 0.75f}, {54, 90}, kScrollBtn, 26);
                floatmenu::MenuButton(root, "BtnDown", "▼", {1.0f, 0.25f}, {54, 90}, kScrollBtn, 26);
                // Both buttons are anchored on the right edge of the area and pulled 30 inwards.
                if (auto* up = root.FindChild("BtnUp")->GetComponent<UIElement>()) up->anchoredPosition = {-30, 0};
                if (auto* down = root.FindChild("BtnDown")->GetComponent<UIElement>()) down->anchoredPosition = {-30, 0};
                root.AddComponent<RecordPvpView>();
            }};
}

// The view known to UILocator comes first; InstanceOf is asked only when that is null.
RecordPvpView* RecordPvpView::Instance() {
    if (auto* r = UILocator::S_recordPvpView()) return r;
    return InstanceOf<RecordPvpView>();
}

void RecordPvpView::Awake() {
    if (GameObject* v = gameObject().FindChild("View")) {
        _view = v->GetComponent<UIScrollContent>();
        if (GameObject* c = v->FindChild("Content")) {
            _rt_content = c->GetComponent<UIElement>();
            // Children are taken in their order, so _brSlots[i] is the i-th row from the top and
            // shows record i.
            for (GameObject* child : c->Children())
                if (auto* s = child->GetComponent<BattleResultSlot>()) _brSlots.push_back(s);
        }
    }
    // The fourth letter tells the buttons apart: the 'U' of BtnUp scrolls by minus three slot
    // heights, the 'D' of BtnDown by plus three.
    for (const char* name : {"BtnUp", "BtnDown"})
        if (GameObject* b = gameObject().FindChild(name))
            if (auto* g = b->GetComponent<Btn_Galaxy>())
                g->AddListener([this, up = name[3] == 'U'] { Scroll(up ? -kSlotHeight * 3 : kSlotHeight * 3); });
    auto& requests = GameRequests::Of(game());
    requests.arenaRecordBattle.Answer(*this, [this](bool didWin, const PvpPacket& opponent) {
        // Added before saving, since SavePvpRecord writes the whole list and takes no record of
        // its own.
        UpdateBattleResultList(didWin, opponent);
        SavePvpRecord();
    });
    requests.arenaWasRevengeBattle.Answer(*this, [this] { return WasRevengeBattle(); });
}

void RecordPvpView::OnEnable() { FillSlots(); }

void RecordPvpView::UpdateBattleResultList(bool didIWin, const PvpPacket& packet) {
    // The revenge flag is read at this moment, so it must already be set for the battle being
    // recorded.
    _battleResults.insert(_battleResults.begin(), BattleResult(didIWin, _wasRevengeBattle, packet));
    while (_battleResults.size() > kMaxRecords) _battleResults.pop_back();
    // The slots pointed into the list as it was.
    FillSlots();
}

void RecordPvpView::SavePvpRecord() {
    // With no records the saver isn't called at all.
    if (_battleResults.empty()) return;
    if (auto* mng = Mng_Game::Instance()) mng->M_saver().SavePvpRecord(_battleResults);
    else Trace::Warning("no game manager: the arena record is not saved");
}

void RecordPvpView::Init(std::vector<BattleResult> list) {
    // A save from a build that kept more keeps its newest ones.
    if (list.size() > kMaxRecords) list.resize(kMaxRecords);
    // Replaces the whole list, so the slots have to be filled again; nothing is saved here.
    _battleResults = std::move(list);
    FillSlots();
}

void RecordPvpView::FillSlots() {
    const bool shown = gameObject().ActiveInHierarchy();
    std::size_t filled = 0;
    for (std::size_t i = 0; i < _brSlots.size(); ++i) {
        BattleResultSlot* slot = _brSlots[i];
        // A hidden view takes the other branch for every slot, so none keeps pointing into a list
        // that may change before the view is shown.
        if (shown && i < _battleResults.size()) {
            slot->FillSlot(_battleResults[i]);
            slot->gameObject().SetActive(true);
            ++filled;
        } else {
            slot->Clear();
            slot->gameObject().SetActive(false);
        }
    }
    // Sizes and scroll position are left as they are while hidden; the refill from OnEnable sets
    // them.
    if (!shown) return;
    if (_rt_content) _rt_content->sizeDelta.y = kSlotHeight * static_cast<float>(filled);
    if (_view) {
        _view->contentSize = {_view->sizeDelta.x, kSlotHeight * static_cast<float>(filled)};
        // A vertical position of 1 is the top, so each refill of a visible view jumps back to the
        // first record.
        _view->normalizedPosition = {0, 1};
        if (GameObject* empty = _view->gameObject().FindChild("TxtEmpty")) empty->SetActive(filled == 0);
    }
    PlaceContent();
}

void RecordPvpView::Scroll(float canvasDelta) {
    if (!_view) return;
    // Has to run before PlaceContent, which reads the position the scroll leaves behind.
    _view->ScrollBy({0, canvasDelta});
    PlaceContent();
}

void RecordPvpView::PlaceContent() {
    if (!_view || !_rt_content) return;
    // The part of the list that doesn't fit in the view. With a content height of 1000 and a view
    // of 440, 560 is hidden: position 1 gives offset 0, 0.25 gives 0.75 * 560 = 420, and 0 gives
    // the full 560. A list shorter than the view gives 0, so it stays at the top whatever the
    // position.
    const float hidden = std::max(0.0f, _view->contentSize.y - _view->sizeDelta.y);
    _rt_content->anchoredPosition.y = (1.0f - _view->normalizedPosition.y) * hidden;
}

}  // namespace ew
