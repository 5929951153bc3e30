/*
 * Runs a row of the upgrade menu, from building its widgets to buying levels. AddTo picks the
 * class for a skill, Awake finds the widgets by child name and registers for notifications, and
 * the skill's status supplies level, cost and figures for every redraw. A purchase checks the
 * resource, raises the level, spends, redraws, tells the stat observers and boards, and last calls
 * the hook that subclasses override. Arena rows follow the same path but pay in battle coins and
 * refresh the arena board. Manager and status lookups can come back null, and the methods then
 * skip their work.
 */
#include "ui/Btn_EachSkill.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "combat/EachSkillStatus.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/SkillController.h"
#include "core/Mng_Game.h"
#include "core/NumberFormat.h"
#include "core/ObserverLocator.h"
#include "data/NumConversionUtil.h"
#include "data/SkillDB.h"
#include "economy/UserProperty.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_AttackSpeed.h"
#include "ui/Btn_BerserkerDur.h"
#include "ui/Btn_BerserkerPool.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Btn_GrowBody.h"
#include "ui/Btn_HP.h"
#include "ui/Btn_Pen.h"
#include "ui/Btn_Resi.h"
#include "ui/StatBoard.h"
#include "ui/StatboardPvpView.h"
#include "platform/UIBuild.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
constexpr Color kRow{250, 246, 236, 235};
constexpr Color kUpgrade{214, 96, 48, 255};
constexpr Color kDev{90, 90, 160, 255};
constexpr Vec2 kRowSize{740, 62};

GameObject* Find(GameObject& root, std::string_view name) {
    GameObject* c = root.FindChild(name);
    if (!c) Trace::Warning("Btn_EachSkill: the row has no child {}", name);
    return c;
}
// Null means either that the child is missing, which Find logs, or that it carries no text;
// callers check before writing.
UIText* TextOf(GameObject& root, std::string_view name) {
    GameObject* c = Find(root, name);
    return c ? c->GetComponent<UIText>() : nullptr;
}
}  // namespace

bool Btn_EachSkill::IsArenaSkill(SkillName s) {
    return s == SkillName::HitPoint || s == SkillName::Penetration || s == SkillName::Resist;
}

Prefab Btn_EachSkill::MakePrefab(SkillName skillName) {
    return {"Btn_" + ToString(skillName), [skillName](GameObject& root) {
                auto& bg = root.AddComponent<UIImage>();
                bg.color = kRow;
                bg.cornerRadius = 12;
                bg.sizeDelta = kRowSize;
                uibuild::Text(root, "TxtSkillName", "", 24, {0.115f, 0.70f}, {165, 30});
                uibuild::Text(root, "TxtSkillLvl", "", 22, {0.115f, 0.27f}, {165, 28});
                auto& desc = uibuild::Text(root, "TxtSkillDesc", "", 18, {0.405f, 0.5f}, {250, 60});
                desc.alignment = UIText::Align::MiddleLeft;
                auto up = uibuild::Button(root, "BtnUpgrade", "", {0.82f, 0.5f}, {255, 60}, kUpgrade, 18);
                // Awake looks for this component on the button's object by child name, so the
                // names used here and there must stay equal.
                up.button->gameObject().AddComponent<Btn_Galaxy>(BtnName::Unknown);
                auto sup = uibuild::Button(root, "BtnSuperUpgrade", "+100", {0.6f, 0.75f}, {56, 28}, kDev, 16);
                sup.button->gameObject().AddComponent<Btn_Galaxy>(BtnName::Unknown);
                auto down = uibuild::Button(root, "BtnDowngrade", "-10", {0.6f, 0.25f}, {56, 28}, kDev, 16);
                down.button->gameObject().AddComponent<Btn_Galaxy>(BtnName::Unknown);
                // Comes last because the row's class finds its captions and buttons among the
                // children created above.
                AddTo(root, skillName);
            }};
}

Btn_EachSkill& Btn_EachSkill::AddTo(GameObject& row, SkillName s) {
    // The kinds listed by name take no arguments and settle their skill and currency themselves;
    // the plain row has to be told both.
    switch (s) {
    case SkillName::GrowBody: return row.AddComponent<Btn_GrowBody>();
    case SkillName::HitPoint: return row.AddComponent<Btn_HP>();
    case SkillName::Penetration: return row.AddComponent<Btn_Pen>();
    case SkillName::Resist: return row.AddComponent<Btn_Resi>();
    case SkillName::AttackSpd: return row.AddComponent<Btn_AttackSpeed>();
    case SkillName::BerserkerDur: return row.AddComponent<Btn_BerserkerDur>();
    case SkillName::BerserkerPool: return row.AddComponent<Btn_BerserkerPool>();
    default: return row.AddComponent<Btn_EachSkill>(s, IsArenaSkill(s));
    }
}

bool Btn_EachSkill::IsDevMode() {
    auto* mg = Mng_Game::Instance();
    // Without a game manager the mode counts as off, which keeps the developer buttons hidden and
    // their presses refused.
    return mg && mg->isDevMode;
}

void Btn_EachSkill::Awake() {
    GameObject& root = gameObject();
    _txt_SkillName = TextOf(root, "TxtSkillName");
    _txt_SkillLvl = TextOf(root, "TxtSkillLvl");
    _txt_SkillDesc = TextOf(root, "TxtSkillDesc");
    auto galaxyOf = [&](std::string_view name) -> Btn_Galaxy* {
        // Looks the child up without Find's warning, so a row lacking a developer button stays
        // quiet; a missing upgrade button is reported below.
        GameObject* c = root.FindChild(name);
        return c ? c->GetComponent<Btn_Galaxy>() : nullptr;
    };
    // Room for the longest captions a row writes (the figures only grow), so a
    // purchase rewrites them without growing.
    _scratch.reserve(kCaptionRoom);
    for (UIText* t : {_txt_SkillLvl, _txt_SkillDesc})
        if (t) t->text.reserve(kCaptionRoom);
    _btn_upgrade = galaxyOf("BtnUpgrade");
    _btn_superUpgrade = galaxyOf("BtnSuperUpgrade");
    _btn_downgrade = galaxyOf("BtnDowngrade");
    if (_btn_upgrade) {
        _btn_upgrade->AddListener([this] { OnPressed_BtnUpgrade(); });
        if (GameObject* cap = _btn_upgrade->gameObject().FindChild("Caption")) _txt_BtnDesc = cap->GetComponent<UIText>();
        if (_txt_BtnDesc) _txt_BtnDesc->text.reserve(kCaptionRoom);
    } else {
        Trace::Warning("Btn_EachSkill: the row of {} has no upgrade button", ToString(_skillName));
    }
    // The developer buttons exist in every row but show only where the HUD offers them.
    const bool dev = IsDevMode();
    if (_btn_superUpgrade) {
        _btn_superUpgrade->AddListener([this] { OnPressed_BtnSuperUpgrade(); });
        // In developer mode GrowBody shows both extra buttons, AttackSpd only the +100 one, and
        // other skills neither.
        _btn_superUpgrade->gameObject().SetActive(
            dev && (_skillName == SkillName::GrowBody || _skillName == SkillName::AttackSpd));
    }
    if (_btn_downgrade) {
        _btn_downgrade->AddListener([this] { OnPressed_BtnDowngrade(); });
        _btn_downgrade->gameObject().SetActive(dev && _skillName == SkillName::GrowBody);
    }

    // Each row listens only for the currency it pays with. A state added to this list also needs a
    // case in OnNotify, or it ends in the default warning.
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::ScnPGStarted,
               _isPvpSkill ? ObservableState::NumPvpCoinChange : ObservableState::NumCoinChange});
    if (auto* st = R_skillStatus()) {
        // The name and description do not depend on the level, so they are written here and
        // RefreshMenuDesc leaves them alone.
        if (_txt_SkillName) _txt_SkillName->SetText(st->GetSkillNameInKorean());
        if (_txt_SkillDesc) _txt_SkillDesc->SetText(st->GetDescription());
    }
}

void Btn_EachSkill::OnEnable() {
    // Levels may have changed while the row was hidden (a loaded save); show them as they are.
    RefreshMenuDesc();
    RefreshBtnInteractivity();
}

void Btn_EachSkill::OnNotify(ObservableState state) {
    switch (state) {
    case ObservableState::ScnPGStarted:
        // The loaded save's levels arrive before the playground starts.
        RefreshMenuDesc();
        RefreshBtnInteractivity();
        break;
    case ObservableState::NumCoinChange:
    // A change of coins alters what the player can afford but not the captions, so only the button
    // is judged again.
    case ObservableState::NumPvpCoinChange: RefreshBtnInteractivity(); break;
    default: Trace::Warning("something wrong"); break;
    }
}

SkillController* Btn_EachSkill::R_skillController() {
    // A failed lookup is not remembered, so the next call tries again. A found controller is kept
    // as a plain pointer and must outlive the row's use of it.
    if (!_r_skillController) {
        auto* owner = Mng_PlayerSkill::Instance();
        if (!owner) {
            Trace::Warning("Btn_EachSkill: the player's skills do not exist yet");
            return nullptr;
        }
        _r_skillController = &owner->Controller();
    }
    return _r_skillController;
}

EachSkillStatus* Btn_EachSkill::R_skillStatus() {
    if (!_r_skillStatus)
        if (auto* sc = R_skillController()) _r_skillStatus = sc->GetSkill(_skillName);
    return _r_skillStatus;
}

int Btn_EachSkill::CurLvl() {
    auto* st = R_skillStatus();
    // Level 0 stands for a status that cannot be found yet.
    return st ? st->CurLvl() : 0;
}

bool Btn_EachSkill::HasEnoughResource(std::int64_t amount) const {
    auto* up = UserProperty::Instance();
    // No wallet counts as not enough, so the upgrade button stays disabled.
    if (!up) return false;
    return _isPvpSkill ? up->HasEnoughBattleCoin(amount) : up->HasEnoughCoin(amount);
}

void Btn_EachSkill::SpendResource(std::int64_t amount) {
    auto* up = UserProperty::Instance();
    if (!up) return;
    // The wallet refuses (and logs) a spend it cannot cover; the cast keeps this
    // independent of whether the wallet reports that.
    if (_isPvpSkill) static_cast<void>(up->SpendBattleCoin(amount));
    else static_cast<void>(up->SpendCoin(amount));
}

void Btn_EachSkill::RefreshBtnInteractivity() {
    if (!_btn_upgrade) return;
    auto* st = R_skillStatus();
    // The order matters: a missing status or a skill at its maximum stops the test before a
    // next-level cost is requested.
    _btn_upgrade->SetInteractable(st && !st->IsMaxLevel() && HasEnoughResource(st->CostForNextLevl()));
}

void Btn_EachSkill::RefreshMenuDesc() {
    auto* st = R_skillStatus();
    if (!st) return;
    // Written into buffers the row keeps: opening the menu or buying a level
    // rewrites every caption, and that must not allocate.
    std::string& text = _scratch;
    if (_txt_SkillLvl) {
        text.clear();
        fmt::format_to(std::back_inserter(text), "{} 레벨", st->CurLvl());
        _txt_SkillLvl->SetText(text);
    }
    if (!_txt_BtnDesc) return;
    // At the maximum there is no next figure or cost to show, so the caption is replaced whole and
    // the rest is skipped.
    if (st->IsMaxLevel()) {
        _txt_BtnDesc->SetText("만랩 달성!");
        return;
    }
    const std::int64_t cur = st->GetStatFigureOfCurLvl();
    const std::int64_t next = st->GetStatFigureOfNextLvl();
    // Berserker time is kept in milliseconds and read in seconds.
    auto figure = [&](std::int64_t v) {
        if (st->GetStatName() == StatName::DurBerserker) NumberFormat::AppendMillisAsSeconds(text, v);
        else NumConversionUtil::AppendShortString(text, v);
    };
    text.clear();
    text += "레벨업\n";
    text += SkillDB::GetStatNameInKorean(st->GetStatName());
    text += " ";
    figure(next);
    text += st->GetUnitExpression();
    text += " (";
    // The plus sign is added by hand for a rise only. Figures of 100 now and 110 next write 110,
    // then the difference of 10 behind a plus; with 90 next, the formatter receives -10 and no
    // plus is added.
    if (next > cur) text += "+";
    figure(next - cur);
    text += ")\n비용 : ";
    NumConversionUtil::AppendShortString(text, st->CostForNextLevl());
    text += _isPvpSkill ? " 배틀코인" : " 코인";
    _txt_BtnDesc->SetText(text);
}

void Btn_EachSkill::RefreshStatBoard() {
    // Arena skills appear on their own board, so only that one is refreshed for them; a board that
    // does not exist is skipped.
    if (_isPvpSkill) {
        if (auto* arenaBoard = StatboardPvpView::Instance()) arenaBoard->Refresh();
        return;
    }
    if (auto* board = StatBoard::Instance()) board->RefreshBorad();
}

// The three press handlers call this after their level step, so observers and the board read the
// new level.
void Btn_EachSkill::AfterLevelChange() {
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::PlayerStatChange);
    RefreshStatBoard();
}

void Btn_EachSkill::OnPressed_BtnUpgrade() {
    auto* st = R_skillStatus();
    auto* sc = R_skillController();
    if (!st || !sc || st->IsMaxLevel()) return;
    // The price of the level being bought, read before the level rises.
    const std::int64_t cost = st->CostForNextLevl();
    // The button is normally disabled in this case; the check covers a press that arrives while
    // its flag is out of date.
    if (!HasEnoughResource(cost)) {
        Trace::Warning("No resource enough, so the button should not be interactable : {}", ToString(_skillName));
        return;
    }
    const int newLvl = st->CurLvl() + 1;
    auto* wave = Mng_Wave::Instance();
    Trace::Msg("Upgrade : {}, new lvl : {}", ToString(_skillName), newLvl);
    Trace::Msg("CurWave : {}", wave ? wave->CurFieldWaveCount() : 0);
    // The level rises before the coins go. If the spend announces a coin change at once,
    // RefreshBtnInteractivity then weighs the cost of the level after the one bought; this method
    // does not call it directly.
    sc->UpdateSkillLvl_N_Sync(_skillName, newLvl);
    SpendResource(cost);
    RefreshMenuDesc();
    AfterLevelChange();
    // Runs last so that a subclass announcing CurLvl sends the level just bought.
    Addtion_OnPressed_BtnUpgrade();
}

void Btn_EachSkill::OnPressed_BtnSuperUpgrade() {
    // The button's visibility was settled in Awake, so the mode is asked again at the press.
    if (!IsDevMode()) {
        Trace::Warning("Super-upgrade is a developer button; refused outside developer mode");
        return;
    }
    auto* st = R_skillStatus();
    auto* sc = R_skillController();
    // Levels 4 and below are refused, so the jump starts from 5 at the earliest.
    if (!st || !sc || st->CurLvl() <= 4) return;
    // The jump is capped at the maximum: with a maximum of 300, level 150 becomes 250 and level
    // 250 becomes 300.
    sc->UpdateSkillLvl_N_Sync(_skillName, std::min(st->CurLvl() + 100, st->GetMaxLevel()));
    RefreshMenuDesc();
    // No coins are spent here, so no coin change would update the button; it is refreshed
    // directly.
    RefreshBtnInteractivity();
    AfterLevelChange();
    Addition_OnPressed_BtnSuperUpgrade();
}

void Btn_EachSkill::OnPressed_BtnDowngrade() {
    if (!IsDevMode()) {
        Trace::Warning("Downgrade is a developer button; refused outside developer mode");
        return;
    }
    auto* st = R_skillStatus();
    auto* sc = R_skillController();
    // Refusing levels up to 10 keeps the result at 1 or more: level 11 drops to 1, while level 10
    // stays.
    if (!st || !sc || st->CurLvl() <= 10) return;
    // Only GrowBody loses levels; for another skill the steps below merely redraw and notify with
    // the level unchanged.
    if (_skillName == SkillName::GrowBody)
        sc->UpdateSkillLvl_N_Sync(_skillName, std::min(st->CurLvl() - 10, st->GetMaxLevel()));
    RefreshMenuDesc();
    RefreshBtnInteractivity();
    AfterLevelChange();
}

}  // namespace ew
