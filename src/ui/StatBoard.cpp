/*
 * Shows the player's combat figures with the extra that skin and pet add. Notifications only mark
 * the board dirty; RefreshBorad later gathers the skill, skin and pet blocks and rewrites both
 * texts in one go. Many stat changes between two refreshes thus cost one rewrite. A source that
 * does not exist is replaced by an empty block, so the sums need no null checks.
 */
#include "ui/StatBoard.h"

#include <cmath>
#include <limits>

#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/SkillController.h"
#include "combat/StatMonitor.h"
#include "core/NumberFormat.h"
#include "core/ObserverLocator.h"
#include "data/NumConversionUtil.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Color kPanel{250, 246, 236, 235};

const StatMonitor& EmptyBlock() {
    // One block is shared by all absent sources and lives until the program ends, so the returned
    // reference stays valid.
    static const StatMonitor empty;
    return empty;
}
}  // namespace

Prefab StatBoard::MakePrefab() {
    return {"StatBoard", [](GameObject& root) {
                auto& bg = root.AddComponent<UIImage>();
                bg.color = kPanel;
                bg.cornerRadius = 16;
                bg.sizeDelta = {350, 400};
                bg.raycastTarget = true;
                uibuild::Text(root, "TxtHead", "", 28, {0.5f, 0.9f}, {330, 50});
                auto& desc = uibuild::Text(root, "TxtDesc", "", 21, {0.5f, 0.43f}, {326, 320});
                desc.alignment = UIText::Align::UpperLeft;
                root.AddComponent<StatBoard>();
            }};
}

StatBoard* StatBoard::Instance() { return InstanceOf<StatBoard>(); }

void StatBoard::Awake() {
    _attackText.reserve(32);
    _extraAttackText.reserve(32);
    if (GameObject* h = gameObject().FindChild("TxtHead")) _txt_head = h->GetComponent<UIText>();
    if (GameObject* d = gameObject().FindChild("TxtDesc")) _txt_Desc = d->GetComponent<UIText>();
    // These two states must match the ones OnNotify accepts; another state registered here would
    // just log a warning and leave the board unchanged.
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::PlayerStatChange, ObservableState::PlayerPetSkinChange});
}

void StatBoard::OnNotify(ObservableState state) {
    // A new pet brings its own socket bonuses, and announces only itself.
    if (state == ObservableState::PlayerStatChange || state == ObservableState::PlayerPetSkinChange) _isDirty = true;
    else Trace::Warning("something wrong");
}

const StatMonitor& StatBoard::SkillStat() {
    auto* owner = Mng_PlayerSkill::Instance();
    return owner ? owner->Controller().M_statMonitor() : EmptyBlock();
}

const StatMonitor& StatBoard::SkinStat() {
    auto* player = Player::Instance();
    return player ? player->m_socketStatMonitor : EmptyBlock();
}

const StatMonitor& StatBoard::PetStat() {
    auto* player = Player::Instance();
    // The pet attached to the player comes first; the scene's own pet is used when there is no
    // player or the player has none attached.
    Pet* pet = player && player->r_Pet ? player->r_Pet : Pet::Instance();
    return pet ? pet->m_socketStatMonitor : EmptyBlock();
}

// The extra is the boosted total of all three sources minus the skill part, which the board shows
// separately. With skill 100, skin 12, pet 8, multipliers of 15 and 10 percent and no sleep bonus:
// 1.25 * 120 - 100 = 50.
std::int64_t StatBoard::AdditionalAttackPoint() {
    const StatMonitor& skill = SkillStat();
    const StatMonitor& skin = SkinStat();
    const StatMonitor& pet = PetStat();
    // Each value is converted before the addition, so large points cannot overflow an integer sum.
    const double total = static_cast<double>(skill.attackPoint) + static_cast<double>(skin.attackPoint) +
                         static_cast<double>(pet.attackPoint);
    double sleep = 0;
    // Added to the factor as a fraction, unlike the multipliers, which are percents: 0.1 here
    // weighs as much as 10 there.
    if (auto* player = Player::Instance()) sleep = player->MyDraSleepTimer().CalcAdditionalPercent();
    // In double: a float holds integers exactly only up to 2^24, and attack
    // points of the top levels are far beyond, which would show a bonus where none is.
    const double factor = 1.0 + (static_cast<double>(skin.attackPointMultiplier) + pet.attackPointMultiplier) * 0.01 + sleep;
    const double result = factor * total - static_cast<double>(skill.attackPoint);
    // Converting NaN or an out-of-range double to an integer is undefined in C++. NaN needs its
    // own test because it compares false with both limits below.
    if (std::isnan(result)) return 0;
    constexpr double kMax = 9.2233720368547748e18;  // the largest double below 2^63
    if (result >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (result <= -kMax) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(result);  // truncation toward zero
}

// Does nothing while the board is clean, so it can be called often. The critical bonus is a share
// of the skill rate: with 10 from the skin, 5 from the pet and a skill rate of 40, it is 15 * 40 /
// 100 = 6. The multipliers are added as 64-bit integers to keep that sum from overflowing.
void StatBoard::RefreshBorad() {
    if (!_isDirty) return;
    const StatMonitor& skill = SkillStat();
    const StatMonitor& skin = SkinStat();
    const StatMonitor& pet = PetStat();
    int grwBodyLvl = 0;
    if (auto* owner = Mng_PlayerSkill::Instance()) grwBodyLvl = owner->Controller().GetCurSkillLvl(SkillName::GrowBody);
    // Both texts are written into buffers the board keeps, so a refresh allocates nothing.
    _scratch.clear();
    NumberFormat::AppendFormat(_scratch, kHeadFormat, {std::int64_t{grwBodyLvl}});
    if (_txt_head) _txt_head->SetText(_scratch);
    // Percent and millisecond figures are divided in double so that the shown
    // decimals are those of the exact quotient (3050 ms shows 3.1, not 3.0).
    const double criBonus =
        static_cast<double>(static_cast<std::int64_t>(skin.criRateMultiplier) + pet.criRateMultiplier) *
        static_cast<double>(skill.criRate) / 100.0;
    _attackText.clear();
    NumConversionUtil::AppendShortString(_attackText, skill.attackPoint);
    // Kept apart from the attack buffer, because the description reads both as views in the same
    // call; with one shared buffer the first number would be lost.
    _extraAttackText.clear();
    NumConversionUtil::AppendShortString(_extraAttackText, GetAdditionalAttackPoint());
    _scratch.clear();
    // The arguments are told apart by their position, so a change to kDescFormat has to be matched
    // in this list. Berserker durations are held in milliseconds and shown in seconds.
    NumberFormat::AppendFormat(
        _scratch, kDescFormat,
        {std::string_view(_attackText), std::string_view(_extraAttackText), skill.attackSpd,
         skin.attackSpd + pet.attackSpd, skill.criRate, criBonus, skill.criDmgMin, skin.criDmgMin + pet.criDmgMin,
         skin.criDmgMax + pet.criDmgMax, skill.berserkerPool, skin.berserkerPool + pet.berserkerPool,
         static_cast<double>(skill.durBerserker) / 1000.0,
         static_cast<double>(skin.durBerserker + pet.durBerserker) / 1000.0});
    if (_txt_Desc) _txt_Desc->SetText(_scratch);
    // Cleared once both texts are written; later calls return early until the flag is set again.
    _isDirty = false;
}

}  // namespace ew
