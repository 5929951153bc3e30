#include "ui/FMenu_Upgrade.h"

#include <array>

#include "platform/UI.h"
#include "ui/Btn_EachSkill.h"
#include "ui/FloatMenuFrame.h"
#include "ui/StatBoard.h"

namespace ew {

namespace {
// The coin skills first, then the arena's, which pay in battle coins.
constexpr std::array<SkillName, 9> kSkills = {
    SkillName::GrowBody,     SkillName::Anger,     SkillName::CriDmg,      SkillName::BerserkerPool, SkillName::BerserkerDur,
    SkillName::AttackSpd,    SkillName::HitPoint,  SkillName::Penetration, SkillName::Resist,
};
// Between the bottom bar and the wallet's counters, which stay readable while
// the menu is open; the rows on the left, the stat board low on the right so
// the boss-call button above it stays in reach.
constexpr Vec2 kPanelSize{1100, floatmenu::kTop - floatmenu::kBottom};
}  // namespace

Prefab FMenu_Upgrade::MakePrefab() {
    return {"FMenu_Upgrade", [](GameObject& root) {
                auto& area = root.AddComponent<UIElement>();
                area.SetAnchor({0.5f, 0.0f});
                area.pivot = {0.5f, 0.0f};
                area.anchoredPosition = {0, floatmenu::kBottom};
                area.sizeDelta = kPanelSize;
                const float rowStep = 1.0f / static_cast<float>(kSkills.size());
                for (std::size_t i = 0; i < kSkills.size(); ++i) {
                    GameObject& row = root.game().Instantiate(Btn_EachSkill::MakePrefab(kSkills[i]), &root);
                    if (auto* bg = row.GetComponent<UIElement>())
                        bg->SetAnchor({0.34f, 1.0f - (static_cast<float>(i) + 0.5f) * rowStep});
                }
                GameObject& board = root.game().Instantiate(StatBoard::MakePrefab(), &root);
                if (auto* bg = board.GetComponent<UIElement>()) bg->SetAnchor({0.845f, 200.0f / kPanelSize.y});
                floatmenu::CloseButton(root, {0.845f, 440.0f / kPanelSize.y});
                root.AddComponent<FMenu_Upgrade>();
            }};
}

FMenu_Upgrade* FMenu_Upgrade::Instance() { return InstanceOf<FMenu_Upgrade>(); }

void FMenu_Upgrade::Awake() {
    for (auto* child : gameObject().Children()) {
        if (auto* row = child->GetComponent<Btn_EachSkill>()) _btns_Submenu.push_back(row);
        if (auto* board = child->GetComponent<StatBoard>()) _statBoard = board;
    }
}

Btn_EachSkill* FMenu_Upgrade::Row(SkillName skillName) const {
    for (auto* r : _btns_Submenu)
        if (r->TheSkillName() == skillName) return r;
    return nullptr;
}

void FMenu_Upgrade::RefreshAllMenus() {
    if (_statBoard) _statBoard->RefreshBorad();
    for (auto* r : _btns_Submenu) r->RefreshMenuDesc();
}

}  // namespace ew
