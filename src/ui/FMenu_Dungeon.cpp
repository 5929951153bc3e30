/*
 * Shows the adventure destinations as pages of cards, one page at a time. MakePrefab builds each
 * page of the shipped content under the root, hidden, and records it in _dungeonLists, whose order
 * gives the page numbers. A refresh and both arrows lead to ComposeDungeonMenu, which switches
 * pages and stores the result in _lastVisitedPage, the page a refresh returns to. Page numbers
 * count from 1, list indexes from 0.
 */
#include "ui/FMenu_Dungeon.h"

#include <algorithm>

#include "platform/UI.h"
#include "ui/AdventureContent.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Btn_ToDG.h"
#include "ui/FloatMenuFrame.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
// The item menu's place: right of the bottom-left buttons, over the battlefield.
constexpr Vec2 kPanelSize = floatmenu::kWideSize;
constexpr float kHeader = 60;
constexpr int kColumns = 5;
constexpr Color kPageBtn{110, 96, 80, 255};
}  // namespace

Prefab FMenu_Dungeon::MakePrefab() {
    return {"FMenu_Dungeon", [](GameObject& root) {
                floatmenu::WidePanel(root);
                // Anchors are fractions of the panel from the bottom up, so half the header's
                // height is taken off 1 to centre the bar at the top.
                const float headY = 1 - kHeader / 2 / kPanelSize.y;
                auto& title = uibuild::Text(root, "TxtTitle", "", 30, {0.5f, headY}, {400, kHeader}, Color::White());
                title.outline = true;
                auto prev = uibuild::Button(root, "BtnPrevious", "<", {0.3f, headY}, {64, 46}, kPageBtn, 30);
                auto next = uibuild::Button(root, "BtnNext", ">", {0.7f, headY}, {64, 46}, kPageBtn, 30);
                auto& prevBtn = prev.button->gameObject().AddComponent<Btn_Galaxy>();
                auto& nextBtn = next.button->gameObject().AddComponent<Btn_Galaxy>();

                // The component is attached before the arrows get their listeners, since these
                // hold a reference to it.
                auto& menu = root.AddComponent<FMenu_Dungeon>();
                menu._menuTitle = &title;
                menu._btn_toPreviousPage = &prevBtn;
                menu._btn_toNextPage = &nextBtn;
                prevBtn.AddListener([&menu] { menu.OnPressesd_BtnToPreviousPage(); });
                nextBtn.AddListener([&menu] { menu.OnPressed_BtnToNextPage(); });

                const AdventureContent& content = AdventureContent::Shipped(root.game());
                const float bodyH = kPanelSize.y - kHeader;
                for (std::size_t p = 0; p < content.pages.size(); ++p) {
                    auto& page = uibuild::Child(root, "Page" + std::to_string(p + 1));
                    auto& pageArea = page.AddComponent<UIElement>();
                    pageArea.StretchToParent();
                    const auto& buttons = content.pages[p];
                    // Rounds up to whole rows: 7 buttons give (7 + 4) / 5 = 2. A page without
                    // buttons would give 0 and is raised to 1.
                    const int rows = std::max(1, (static_cast<int>(buttons.size()) + kColumns - 1) / kColumns);
                    for (std::size_t i = 0; i < buttons.size(); ++i) {
                        Btn_ToDG& card = Btn_ToDG::Build(page, buttons[i], content.Card(buttons[i].destination));
                        const int col = static_cast<int>(i) % kColumns;
                        const int row = static_cast<int>(i) / kColumns;
                        const float x = (static_cast<float>(col) + 0.5f) / kColumns;
                        // Rows share the body's height evenly. With two rows the centres lie at
                        // 0.75 and 0.25 of bodyH from the bottom; dividing by the full panel
                        // height keeps the header strip free above them.
                        const float y = (bodyH - (static_cast<float>(row) + 0.5f) * bodyH / static_cast<float>(rows)) / kPanelSize.y;
                        if (auto* el = card.gameObject().GetComponent<UIElement>()) el->SetAnchor({x, y});
                    }
                    page.SetActive(false);
                    menu._dungeonLists.push_back(&page);
                }
                // The menu covers its own bottom button, so it closes from its corner.
                auto close = uibuild::Button(root, "BtnClose", "X", {1 - 30 / kPanelSize.x, headY}, {44, 44},
                                             {200, 64, 52, 255}, 26);
                close.image->cornerRadius = 22;
                close.button->AddListener([&menu] { menu.ActivateMenu(false); });
            }};
}

FMenu_Dungeon* FMenu_Dungeon::Instance() { return InstanceOf<FMenu_Dungeon>(); }

// Looks through hidden pages too. If two cards lead to the same destination, the one on the
// earlier page is returned.
Btn_ToDG* FMenu_Dungeon::ButtonOf(DungeonName destination) const {
    for (GameObject* page : _dungeonLists)
        for (GameObject* child : page->Children())
            if (auto* b = child->GetComponent<Btn_ToDG>(); b && b->_dungeonToMove == destination) return b;
    return nullptr;
}

// Returns 0 when no card leads there. ComposeDungeonMenu would clamp that 0 to page 1, so test for
// it before passing the result on.
int FMenu_Dungeon::PageOf(DungeonName destination) const {
    Btn_ToDG* b = ButtonOf(destination);
    for (std::size_t p = 0; b && p < _dungeonLists.size(); ++p)
        if (b->gameObject().Parent() == _dungeonLists[p]) return static_cast<int>(p) + 1;
    return 0;
}

void FMenu_Dungeon::RefreshAllMenus() { ComposeDungeonMenu(_lastVisitedPage); }

void FMenu_Dungeon::ComposeDungeonMenu(int page) {
    const int pages = NumPages();
    // std::clamp needs an upper bound no lower than its lower one, so an empty menu has to leave
    // before the next line.
    if (pages == 0) return;
    // Out-of-range requests land on the nearest end: with 4 pages, 0 becomes 1 and 9 becomes 4.
    page = std::clamp(page, 1, pages);
    // Page 4 and later reuse the third title, since min(4, 3) - 1 = 2.
    if (_menuTitle) _menuTitle->SetText(_headTitles[static_cast<std::size_t>(std::min(page, 3) - 1)]);
    for (int p = 1; p <= pages; ++p) _dungeonLists[static_cast<std::size_t>(p - 1)]->SetActive(p == page);
    // Every opening and every turn composes the page, so its cards are brought up to date here, once.
    for (GameObject* child : _dungeonLists[static_cast<std::size_t>(page - 1)]->Children())
        if (auto* b = child->GetComponent<Btn_ToDG>()) b->Refresh();
    // The arrow that would lead past an end is disabled; with a single page both are.
    if (_btn_toPreviousPage) _btn_toPreviousPage->SetInteractable(page != 1);
    if (_btn_toNextPage) _btn_toNextPage->SetInteractable(page != pages);
    _lastVisitedPage = page;
}

void FMenu_Dungeon::OnPressesd_BtnToPreviousPage() { ComposeDungeonMenu(std::max(1, _lastVisitedPage - 1)); }
void FMenu_Dungeon::OnPressed_BtnToNextPage() { ComposeDungeonMenu(std::min(NumPages(), _lastVisitedPage + 1)); }

}  // namespace ew
