/*
 * Builds and fills a panel with a heading and two columns that set the player's own skill figures
 * beside what the skin and the pet add. Notifications only set the dirty flag; the drawing happens
 * in Refresh, which runs when the object is enabled or when a caller asks, and which clears the
 * flag again. The stat blocks and the extra attack point are taken from StatBoard, so both boards
 * draw on one source. Awake finds the texts by the names MakePrefab gives them.
 */
#include "ui/StatboardPvpView.h"


#include "arena/PvpSubInfoHandler.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/SkillController.h"
#include "combat/StatMonitor.h"
#include "core/NumberFormat.h"
#include "core/ObserverLocator.h"
#include "core/UILocator.h"
#include "data/NumConversionUtil.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/StatBoard.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Vec2 kSize{800, 250};
constexpr Color kPanel{250, 246, 236, 240};

std::string Short(std::int64_t v) { return NumConversionUtil::LongToShortString(v); }
}  // namespace

Prefab StatboardPvpView::MakePrefab() {
    return {"StatboardPvpView", [](GameObject& root) {
                auto& bg = root.AddComponent<UIImage>();
                bg.color = kPanel;
                bg.cornerRadius = 16;
                bg.sizeDelta = kSize;
                bg.raycastTarget = true;
                auto& top = uibuild::Text(root, "TxtTop", "", 26, {0.5f, 0.84f}, {kSize.x - 30, 70});
                top.color = {74, 64, 92, 255};
                auto& left = uibuild::Text(root, "TxtDescLeft", "", 22, {0.26f, 0.35f}, {380, 150});
                left.alignment = UIText::Align::UpperLeft;
                auto& right = uibuild::Text(root, "TxtDescRight", "", 22, {0.76f, 0.35f}, {380, 150});
                right.alignment = UIText::Align::UpperLeft;
                root.AddComponent<StatboardPvpView>();
            }};
}

StatboardPvpView* StatboardPvpView::Instance() {
    // The locator's entry wins; the InstanceOf lookup is the fallback, and its result is not
    // stored back here.
    if (auto* s = UILocator::S_statboardPvpView()) return s;
    return InstanceOf<StatboardPvpView>();
}

void StatboardPvpView::Awake() {
    // A text that is not found stays null and Refresh skips it, so the others are still drawn.
    if (GameObject* t = gameObject().FindChild("TxtTop")) _txt_Top = t->GetComponent<UIText>();
    if (GameObject* l = gameObject().FindChild("TxtDescLeft")) _txt_DescLeft = l->GetComponent<UIText>();
    if (GameObject* r = gameObject().FindChild("TxtDescRight")) _txt_DescRight = r->GetComponent<UIText>();
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::PlayerStatChange, ObservableState::PlayerPetSkinChange});
}

void StatboardPvpView::OnNotify(ObservableState state) {
    // A new pet brings its own socket bonuses, and announces only itself.
    if (state == ObservableState::PlayerStatChange || state == ObservableState::PlayerPetSkinChange) _isDirty = true;
    else Trace::Warning("something wrong");
}

void StatboardPvpView::OnEnable() { Refresh(); }

// The same blocks and the same bonus as the upgrade menu's board.
std::int64_t StatboardPvpView::CalcAdditionalAttackPoint() const { return StatBoard::AdditionalAttackPoint(); }

// The flag starts out true, so the first call draws even if no stat has changed yet.
void StatboardPvpView::Refresh() {
    if (!_isDirty) return;
    const StatMonitor& skill = StatBoard::SkillStat();
    const StatMonitor& skin = StatBoard::SkinStat();
    const StatMonitor& pet = StatBoard::PetStat();
    // Without a Mng_PlayerSkill both stay 0, and the heading is drawn with those zeros.
    std::int64_t power = 0;
    std::int64_t grwBodyLvl = 0;
    if (auto* owner = Mng_PlayerSkill::Instance()) {
        power = PvpSubInfoHandler::PlayerCombatPower(owner->Controller());
        grwBodyLvl = owner->Controller().GetCurSkillLvl(SkillName::GrowBody);
    }
    // Short returns temporaries that live until the end of this full expression; keeping the views
    // in a variable first would leave them dangling.
    if (_txt_Top)
        _txt_Top->SetText(NumberFormat::Format(
            kTopFormat, {std::string_view(Short(power)), grwBodyLvl, std::string_view(Short(skill.baseHP))}));
    // Percent and millisecond figures are divided in double so that the shown
    // decimals are those of the exact quotient.
    const double criBonus =
        static_cast<double>(static_cast<std::int64_t>(skin.criRateMultiplier) + pet.criRateMultiplier) * 0.01 *
        static_cast<double>(skill.criRate);
    // criBonus is a share of the skill's own rate, not points added to it: multipliers of 20 and
    // 30 with a rate of 40 give 0.5 * 40 = 20, shown as +20%.
    if (_txt_DescLeft)
        _txt_DescLeft->SetText(NumberFormat::Format(
            kLeftFormat, {std::string_view(Short(skill.attackPoint)), std::string_view(Short(CalcAdditionalAttackPoint())),
                          skill.attackSpd, skin.attackSpd + pet.attackSpd, skill.criRate, criBonus, skill.criDmgMin,
                          skin.criDmgMin + pet.criDmgMin, skin.criDmgMax + pet.criDmgMax}));
    // The touch bonus can be negative, so its format has separate sections for plus, minus and
    // zero. Durations are summed in milliseconds before the division: 1500 + 700 gives 2.2
    // seconds.
    if (_txt_DescRight)
        _txt_DescRight->SetText(NumberFormat::Format(
            kRightFormat,
            {std::string_view(Short(skill.additionalHP)), skill.resist, skill.penetration, skin.penetration,
             skill.berserkerPool, skin.berserkerPool + pet.berserkerPool, static_cast<double>(skill.durBerserker) / 1000.0,
             static_cast<double>(skin.durBerserker + pet.durBerserker) / 1000.0}));
    _isDirty = false;
}

}  // namespace ew
