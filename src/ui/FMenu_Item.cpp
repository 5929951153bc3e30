/*
 * Builds a panel with one row per item in the stock, then keeps those rows up to date. The set of
 * rows is fixed while the prefab is built. Awake collects them from the panel's children, and the
 * refresh calls and the lookup by item work on that collected list. Without a stock the panel has
 * its title and close button but no rows.
 */
#include "ui/FMenu_Item.h"

#include "economy/Mng_Item.h"
#include "platform/UI.h"
#include "ui/Btn_EachItem.h"
#include "ui/FloatMenuFrame.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
// The same place as the upgrade menu: below the wallet's counters and the wave
// texts, right of the bottom-left menu buttons.
constexpr Vec2 kPanelSize = floatmenu::kWideSize;
constexpr float kHeader = 52;
}  // namespace

Prefab FMenu_Item::MakePrefab() {
    return {"FMenu_Item", [](GameObject& root) {
                floatmenu::WidePanel(root);
                std::vector<ItemName> names;
                if (auto* stock = Mng_Item::Instance())
                    for (const auto& item : stock->Items()) names.push_back(item->id);
                // A title strip on top, the rows below it.
                auto& title = uibuild::Text(root, "TxtTitle", "아이템", 30, {0.5f, 1 - kHeader / 2 / kPanelSize.y},
                                            {kPanelSize.x - 40, kHeader}, Color::White());
                title.alignment = UIText::Align::MiddleLeft;
                title.outline = true;
                // Anchors are fractions of the panel, so the height under the strip becomes a
                // fraction before it is shared out: were the panel 520 high, 468 / 520 = 0.9, and
                // three rows would get 0.3 each. An empty list counts as one row to avoid dividing
                // by zero.
                const float rowStep = (kPanelSize.y - kHeader) / kPanelSize.y / static_cast<float>(names.empty() ? 1 : names.size());
                for (std::size_t i = 0; i < names.size(); ++i) {
                    GameObject& row = root.game().Instantiate(Btn_EachItem::MakePrefab(names[i]), &root);
                    // Half a step centres the row in its slot: with those numbers the first row
                    // sits at 0.9 - 0.15 = 0.75.
                    if (auto* bg = row.GetComponent<UIElement>())
                        bg->SetAnchor({0.5f, 1.0f - kHeader / kPanelSize.y - (static_cast<float>(i) + 0.5f) * rowStep});
                }
                // Added before the close button, whose listener captures a reference to it.
                auto& menu = root.AddComponent<FMenu_Item>();
                // The menu covers its own bottom button, so it closes from its corner.
                auto close = uibuild::Button(root, "BtnClose", "X", {1 - 30 / kPanelSize.x, 1 - kHeader / 2 / kPanelSize.y},
                                             {44, 44}, {200, 64, 52, 255}, 26);
                close.image->cornerRadius = 22;
                close.button->AddListener([&menu] { menu.ActivateMenu(false); });
            }};
}

FMenu_Item* FMenu_Item::Instance() { return InstanceOf<FMenu_Item>(); }

void FMenu_Item::Awake() {
    // Rows are told apart by their component, so the title and the close button are passed over.
    for (auto* child : gameObject().Children())
        if (auto* entry = child->GetComponent<Btn_EachItem>()) btns_Submenu.push_back(entry);
}

void FMenu_Item::RefreshAllMenus() {
    for (auto* entry : btns_Submenu) {
        entry->RefreshMenuDescription();
        entry->RefreshBtnInteractivity();
    }
}

void FMenu_Item::RefreshOneSubMenu(ItemName item) {
    if (Btn_EachItem* entry = SubMenu(item)) {
        entry->RefreshMenuDescription();
        entry->RefreshBtnInteractivity();
    }
}

void FMenu_Item::RefreshBtnInteractivityOfAllSubmenus() {
    for (auto* entry : btns_Submenu) entry->RefreshBtnInteractivity();
}

Btn_EachItem* FMenu_Item::SubMenu(ItemName item) const {
    for (auto* entry : btns_Submenu)
        if (entry->itemType == item) return entry;
    // An item without a row gives null, which callers must check as RefreshOneSubMenu does.
    return nullptr;
}

}  // namespace ew
