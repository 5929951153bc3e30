/*
 * Builds the credits panel and handles its two live parts: the version line and the button to the
 * other game's store page. MakePrefab hands the version label to the menu it attaches, and
 * RefreshAllMenus rewrites that label from the game manager.
 */
#include "ui/FMenu_Credit.h"

#include "core/Mng_Game.h"
#include "data/ExternalLinks.h"
#include "platform/Trace.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FMenu_Setting.h"
#include "ui/FloatMenuFrame.h"
#include "platform/UIBuild.h"

namespace ew {

Prefab FMenu_Credit::MakePrefab() {
    return {"FMenu_Credit", [](GameObject& root) {
                auto frame = floatmenu::Build(root, "크레딧", {760, 470});
                GameObject& p = *frame.panel;
                auto& name = uibuild::Text(p, "TxtGameName", "Emberwing", 52, {0.5f, 0.74f}, {700, 64},
                                           {214, 96, 48, 255});
                name.outline = true;
                name.outlineColor = floatmenu::kInk;
                auto& version = uibuild::Text(p, "TxtVersionNo", kVersionPrefix, 26, {0.5f, 0.63f}, {700, 36},
                                              floatmenu::kQuiet);
                uibuild::Text(p, "TxtCredits",
                              "기획 · 개발 · 아트\nEmberwing 팀\n\n함께 불을 뿜어 주신 모든 분께 감사드립니다.", 26,
                              {0.5f, 0.39f}, {700, 150}, floatmenu::kInk);
                auto& marrow = floatmenu::MenuButton(p, "BtnProjectMarrow", "다른 게임 보기", {0.5f, 0.12f}, {280, 64});
                // The menu component is added to the root after this listener, so the listener
                // keeps the root and finds the menu at the press.
                marrow.AddListener([r = &root] {
                    if (auto* m = r->GetComponent<FMenu_Credit>()) m->OnPressed_BtnProjectMarrow();
                });
                root.AddComponent<FMenu_Credit>(&version);
            }};
}

void FMenu_Credit::RefreshAllMenus() {
    auto* mg = Mng_Game::Instance();
    // Without a label or a game manager the text stays as it was, at first the bare prefix.
    if (!_txt_VersionNo || !mg) return;
    _txt_VersionNo->SetText(kVersionPrefix + mg->m_version.ToString() + (mg->Guard().IsFlagged() ? "." : ""));
}

void FMenu_Credit::OnPressed_BtnProjectMarrow() {
    auto* mg = Mng_Game::Instance();
    // With no game manager this is false, and the iOS address is chosen.
    const bool phoneStore = mg && FMenu_Setting::ShowsPhoneOnlyObjects(mg->GetCurEnv());
    std::string error;
    const ExternalLinks links = ExternalLinks::Shipped(&error);
    const std::string& address = phoneStore ? links.siblingGameAndroid : links.siblingGameIOS;
    // An empty address is logged with the loader's error text, and no page is opened.
    if (address.empty()) {
        Trace::Warning("No address for the sibling game's store page: {}", error);
        return;
    }
    game().browser().OpenURL(address);
}

}  // namespace ew
