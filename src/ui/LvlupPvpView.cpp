/*
 * Builds the arena upgrade panel and keeps its coin and ranking texts current. The prefab creates
 * the texts, stat board and skill rows first and adds the view last; Awake then finds them again
 * by component or by object name. Enabling the view redraws everything, while a coin notification
 * redraws the purse alone. The ranking comes from the game's leaderboard object, which is asked
 * for fresh data no more than once per reload interval.
 */
#include "ui/LvlupPvpView.h"

#include <array>
#include <string>

#include "core/NumberFormat.h"
#include "core/ObserverLocator.h"
#include "economy/UserProperty.h"
#include "online/MyLeaderBoard.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_EachSkill.h"
#include "ui/StatboardPvpView.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr std::array<SkillName, 3> kArenaSkills = {SkillName::HitPoint, SkillName::Penetration, SkillName::Resist};
constexpr Vec2 kSize{870, 510};
}  // namespace

Prefab LvlupPvpView::MakePrefab() {
    return {"LvlupPvpView", [](GameObject& root) {
                auto& area = root.AddComponent<UIElement>();
                area.sizeDelta = kSize;
                // Anchors are fractions of the parent, so 24 units below the top edge is 1 -
                // 24/510, about 0.95.
                const float headY = 1 - 24 / kSize.y;
                auto& coinIcon = uibuild::Image(root, "ImgBattleCoin", Color::White(), {0.07f, headY}, {40, 40});
                coinIcon.sprite = "icon_arenacoin";
                auto& coins = uibuild::Text(root, "TxtNumBattleCoin", "", 28, {0.22f, headY}, {220, 44}, Color::White());
                coins.alignment = UIText::Align::MiddleLeft;
                coins.outline = true;
                auto& rank = uibuild::Text(root, "TxtArenaRank", "", 26, {0.68f, headY}, {520, 44}, {255, 226, 140, 255});
                rank.alignment = UIText::Align::MiddleRight;
                rank.outline = true;
                GameObject& board = root.game().Instantiate(StatboardPvpView::MakePrefab(), &root);
                if (auto* e = board.GetComponent<UIElement>()) e->SetAnchor({0.5f, 345 / kSize.y});
                // The row centres step down by 67 units, to 175, 108 and 41; divided by the height
                // of 510 they give anchors of about 0.34, 0.21 and 0.08. A fourth skill would land
                // below the panel's lower edge.
                for (std::size_t i = 0; i < kArenaSkills.size(); ++i) {
                    GameObject& row = root.game().Instantiate(Btn_EachSkill::MakePrefab(kArenaSkills[i]), &root);
                    if (auto* e = row.GetComponent<UIElement>())
                        e->SetAnchor({0.5f, (175 - 67 * static_cast<float>(i)) / kSize.y});
                }
                root.AddComponent<LvlupPvpView>();
            }};
}

LvlupPvpView* LvlupPvpView::Instance() { return InstanceOf<LvlupPvpView>(); }

void LvlupPvpView::Awake() {
    for (GameObject* child : gameObject().Children()) {
        if (auto* row = child->GetComponent<Btn_EachSkill>()) _btns_Submenu.push_back(row);
        if (auto* board = child->GetComponent<StatboardPvpView>()) _statBoard = board;
    }
    if (GameObject* c = gameObject().FindChild("TxtNumBattleCoin")) _txt_numBattleCoin = c->GetComponent<UIText>();
    if (GameObject* r = gameObject().FindChild("TxtArenaRank")) _txt_arenaRank = r->GetComponent<UIText>();
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(this, {ObservableState::NumPvpCoinChange});
}

void LvlupPvpView::OnNotify(ObservableState state) {
    if (state == ObservableState::NumPvpCoinChange) RefreshBattleCoin();
    else Trace::Warning("something wrong");
}

void LvlupPvpView::OnEnable() {
    RefreshBattleCoin();
    RefreshArenaRanking();
    if (_statBoard) _statBoard->Refresh();
    for (auto* row : _btns_Submenu) row->RefreshMenuDesc();
}

void LvlupPvpView::RefreshBattleCoin() {
    // A coin change that arrives while the view is hidden is skipped, because OnEnable redraws the
    // purse anyway. Without a wallet the text shows 0.
    if (!gameObject().ActiveInHierarchy() || !_txt_numBattleCoin) return;
    auto* wallet = UserProperty::Instance();
    _txt_numBattleCoin->SetText(std::to_string(wallet ? wallet->NumBattleCoin() : 0));
}

void LvlupPvpView::RefreshArenaRanking() {
    auto& board = MyLeaderBoard::Of(game());
    auto showRank = [this, &board] {
        if (!_txt_arenaRank) return;
        if (const auto& mine = board.MyPvpScore())
            _txt_arenaRank->SetText(NumberFormat::Format(kRankFormat, {std::int64_t{mine->rank}, mine->score}));
        else
            _txt_arenaRank->SetText(kRankPending);
    };
    // Draw what the board already holds, or the pending text, before the time check below can
    // return.
    showRank();
    const double now = game().clock().time;
    // An empty time means no reload yet, so the first call passes. After a reload at 100 seconds,
    // a call at 170 still returns and one at 171 asks again. The time is stored before the
    // request, so the wait runs from the asking, not from the answer.
    if (_lastTimeArenaRankingUpdate && now - *_lastTimeArenaRankingUpdate <= kRankingReloadSeconds) return;
    _lastTimeArenaRankingUpdate = now;
    board.UpdateMyPvpScore();
    // A board that answers at once is shown at once.
    showRank();
}

}  // namespace ew
