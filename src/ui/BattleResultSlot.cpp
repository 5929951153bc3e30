/*
 * Builds, fills and serves one row of the arena record list. MakePrefab lays out children under
 * fixed names, Awake finds them again by those names, and FillSlot paints them from a record entry
 * whose address it keeps. A press on the revenge button works on that same entry: it takes the
 * fee, marks the entry as used, repaints the row and then asks the arena handler for the fight.
 */
#include "ui/BattleResultSlot.h"

#include "arena/PvpInfoHandler.h"
#include "core/NumberFormat.h"
#include "core/UILocator.h"
#include "data/DBLocator.h"
#include "data/NumConversionUtil.h"
#include "data/UnitDB.h"
#include "data/WaveDB.h"
#include "economy/UserProperty.h"
#include "platform/Trace.h"
#include "savedata/BattleResult.h"
#include "ui/Blocker.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FloatMenuFrame.h"
#include "ui/RecordPvpView.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
// The row takes the full kHeight of 105 while its panel is 9 lower, 96, so centred panels in
// stacked rows leave a gap of 9 between them.
constexpr Vec2 kSize{780, BattleResultSlot::kHeight - 9};
}  // namespace

Prefab BattleResultSlot::MakePrefab() {
    return {"BattleResultSlot", [](GameObject& root) {
                auto& area = root.AddComponent<UIElement>();
                area.sizeDelta = {kSize.x, BattleResultSlot::kHeight};
                auto& panel = uibuild::Image(root, "ImgPanel", kBlue, {0.5f, 0.5f}, kSize);
                panel.cornerRadius = 14;
                auto& result = uibuild::Text(panel.gameObject(), "TxtResult", "", 32, {0.08f, 0.5f}, {110, 50},
                                             Color::White());
                result.outline = true;
                auto& iconBack = uibuild::Image(panel.gameObject(), "IconBack", {255, 255, 255, 90}, {0.215f, 0.5f}, {80, 80});
                iconBack.cornerRadius = 40;
                uibuild::Image(panel.gameObject(), "ImgIcon", Color::White(), {0.215f, 0.5f}, {76, 76});
                auto& desc = uibuild::Text(panel.gameObject(), "TxtDescription", "", 24, {0.52f, 0.5f}, {380, 84},
                                           Color::White());
                desc.alignment = UIText::Align::MiddleLeft;
                desc.outline = true;
                floatmenu::MenuButton(panel.gameObject(), "BtnRevenge", "", {0.87f, 0.5f}, {170, 64},
                                      floatmenu::kTitleBar, 26);
                root.AddComponent<BattleResultSlot>();
            }};
}

// The names looked up here must match the strings in MakePrefab. A child that is not found leaves
// its pointer null, and FillSlot then skips just that part of the row.
void BattleResultSlot::Awake() {
    GameObject* panel = gameObject().FindChild("ImgPanel");
    if (!panel) return;
    _img_panel = panel->GetComponent<UIImage>();
    if (GameObject* t = panel->FindChild("TxtResult")) _txt_result = t->GetComponent<UIText>();
    if (GameObject* i = panel->FindChild("ImgIcon")) _img_icon = i->GetComponent<UIImage>();
    if (GameObject* d = panel->FindChild("TxtDescription")) _txt_description = d->GetComponent<UIText>();
    if (GameObject* b = panel->FindChild("BtnRevenge")) {
        _btn_Revenge = b->GetComponent<Btn_Galaxy>();
        if (GameObject* c = b->FindChild("Caption")) _txt_btnRevenge = c->GetComponent<UIText>();
    }
    if (_btn_Revenge) _btn_Revenge->AddListener([this] { OnPressed_BtnRevenge(); });
}

// The entry is held by address, not copied, so it must stay alive and in place until the slot is
// filled with another entry or Clear is called.
void BattleResultSlot::FillSlot(BattleResult& result) {
    _curBattleResult = &result;
    if (_txt_result) _txt_result->SetText(result.didWin ? "승리" : "패배");
    if (_img_panel) _img_panel->color = result.didWin ? _blue : _red;
    if (_img_icon) {
        // The skin arrives as a stored value and may have no row in the unit table. Such a skin
        // gets the head icon of Unknown.
        const auto skin = static_cast<CharSkinName>(result.m_pvpPacket.skinName);
        const bool known = DBLocator::S_unitDB().GetDragonDBSlot(skin) != nullptr;
        _img_icon->sprite = UnitDB::HeadIcon(known ? skin : CharSkinName::Unknown);
    }
    if (_txt_description)
        _txt_description->SetText(NumberFormat::Format(
            "ID : {0}\n예상 전투력 : {1}",
            {std::string_view(result.m_pvpPacket.alias),
             std::string_view(NumConversionUtil::LongToShortString(result.m_pvpPacket.CombatPower()))}));
    // Only a lost battle with no revenge tried yet can be pressed: didWin false and triedRevenge
    // false enable it, and any other pair disables it.
    if (_btn_Revenge) _btn_Revenge->SetInteractable(!result.didWin && !result.triedRevenge);
    if (_txt_btnRevenge) {
        // A loss keeps the revenge caption even after the revenge was tried, when the button is
        // merely disabled. A win shows one of two captions, depending on whether that battle was
        // itself a revenge.
        const char* label = result.didWin ? (result.isRevenge ? "복수성공" : "승리") : "복수하기";
        _txt_btnRevenge->SetText(label);
    }
}

void BattleResultSlot::OnPressed_BtnRevenge() {
    BattleResult* entry = _curBattleResult;
    // A won battle has nobody to take revenge on; its button is never usable.
    if (!entry || entry->triedRevenge || entry->didWin) return;
    auto* wallet = UserProperty::Instance();
    // Paying is the last condition, after the entry checks, so a press that is turned away for any
    // of those costs nothing. A refused payment leaves the entry unmarked and the button usable.
    if (!wallet || !wallet->TrySpendJewel(WaveDB::GetPvpBattleFee())) return;
    if (auto* blocker = Blocker::Instance()) blocker->WaitPvpOpponent();
    // Marked before the request: whatever the request sets going already
    // finds this entry used and the battle counted as a revenge.
    entry->triedRevenge = true;
    if (auto* view = RecordPvpView::Instance()) view->SetWasRevengeBattle(true);
    // A copy, so the request is made with the opponent as it stood at the press and does not lean
    // on the list's entry.
    const PvpPacket packet = entry->m_pvpPacket;
    // Repainting after the mark is what disables the button; a second press would also be stopped
    // by the triedRevenge check above.
    FillSlot(*entry);
    if (auto* handler = PvpInfoHandler::Instance()) handler->RequestRevenge(packet);
    else Trace::Warning("no arena opponent handler: the revenge cannot start");
}

}  // namespace ew
