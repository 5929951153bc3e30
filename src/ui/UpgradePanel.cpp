#include "ui/UpgradePanel.h"

#include <array>

#include "platform/UI.h"
#include "ui/Btn_EachSkill.h"
#include "ui/Btn_Galaxy.h"
#include "ui/StatBoard.h"

namespace ew {

namespace {
// The coin skills first, then the arena's, which pay in battle coins.
constexpr std::array<SkillName, 9> kSkills = {
    SkillName::GrowBody,     SkillName::Anger,     SkillName::CriDmg,      SkillName::BerserkerPool, SkillName::BerserkerDur,
    SkillName::AttackSpd,    SkillName::HitPoint,  SkillName::Penetration, SkillName::Resist,
};
// Below the wallet's counters and the wave texts, which stay readable while
// the menu is open; the rows on the left, the stat board to their right.
constexpr Vec2 kPanelSize{1100, 585};
}  // namespace

Prefab UpgradePanel::MakePrefab() {
    return {"UpgradePanel", [](GameObject& root) {
                auto& area = root.AddComponent<UIElement>();
                area.SetAnchor({0.5f, 0.0f});
                area.pivot = {0.5f, 0.0f};
                // Right of the menu button in the lower-left corner, which closes the menu again.
                area.anchoredPosition = {80, 10};
                area.sizeDelta = kPanelSize;
                const float rowStep = 1.0f / static_cast<float>(kSkills.size());
                for (std::size_t i = 0; i < kSkills.size(); ++i) {
                    GameObject& row = root.game().Instantiate(Btn_EachSkill::MakePrefab(kSkills[i]), &root);
                    if (auto* bg = row.GetComponent<UIElement>())
                        bg->SetAnchor({0.34f, 1.0f - (static_cast<float>(i) + 0.5f) * rowStep});
                }
                GameObject& board = root.game().Instantiate(StatBoard::MakePrefab(), &root);
                if (auto* bg = board.GetComponent<UIElement>()) bg->SetAnchor({0.845f, 0.57f});
                root.AddComponent<UpgradePanel>();
            }};
}

UpgradePanel* UpgradePanel::Instance() { return InstanceOf<UpgradePanel>(); }

void UpgradePanel::Awake() {
    for (auto* child : gameObject().Children()) {
        if (auto* row = child->GetComponent<Btn_EachSkill>()) _rows.push_back(row);
        if (auto* board = child->GetComponent<StatBoard>()) _statBoard = board;
    }
    gameObject().SetActive(false);
}

bool UpgradePanel::IsShown() const { return gameObject().ActiveSelf(); }

Btn_EachSkill* UpgradePanel::Row(SkillName skillName) const {
    for (auto* r : _rows)
        if (r->TheSkillName() == skillName) return r;
    return nullptr;
}

void UpgradePanel::Show(bool show) {
    gameObject().SetActive(show);
    if (!show) return;
    gameObject().SetAsLastSibling();
    for (auto* r : _rows) {
        r->RefreshMenuDesc();
        r->RefreshBtnInteractivity();
    }
    if (_statBoard) _statBoard->RefreshBorad();
}

}  // namespace ew
