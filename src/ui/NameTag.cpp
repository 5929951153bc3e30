/*
 * Creates two hidden name texts and shows or hides them as a pair. Awake binds them by object name
 * and answers the arena name request: two empty names hide the pair, anything else fills and shows
 * it.
 */
#include "ui/NameTag.h"

#include "core/GameRequests.h"
#include "core/UILocator.h"
#include "platform/UI.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
UIText& Tag(GameObject& root, const char* name, Vec2 anchor, Color color) {
    auto& t = uibuild::Text(root, name, "", 28, anchor, {360, 44}, color);
    t.outline = true;
    // A tag starts hidden and appears only through Activate, so an empty text is not left on
    // screen.
    t.gameObject().SetActive(false);
    return t;
}
}  // namespace

Prefab NameTag::MakePrefab() {
    return {"NameTag", [](GameObject& root) {
                root.AddComponent<UIElement>().StretchToParent();
                // Above the player's dragon on the left and the enemy on the right.
                Tag(root, "TxtPlayerName", {0.16f, 0.45f}, {120, 200, 255, 255});
                Tag(root, "TxtEnemyName", {0.75f, 0.60f}, {255, 140, 130, 255});
                root.AddComponent<NameTag>();
            }};
}

NameTag* NameTag::Instance() {
    // The locator's entry wins; the general lookup serves when it has none.
    if (auto* n = UILocator::S_nameTag()) return n;
    return InstanceOf<NameTag>();
}

void NameTag::Awake() {
    if (GameObject* p = gameObject().FindChild("TxtPlayerName")) _playerName = p->GetComponent<UIText>();
    if (GameObject* e = gameObject().FindChild("TxtEnemyName")) _enemyName = e->GetComponent<UIText>();
    GameRequests::Of(game()).arenaNameTags.Answer(*this, [this](const std::string& player, const std::string& enemy) {
        // One empty name is not enough to hide the tags: both are shown, one of them blank.
        if (player.empty() && enemy.empty()) Deactivate();
        else Activate(player, enemy);
    });
}

void NameTag::Activate(const std::string& playerName, const std::string& enemyName) {
    // The pairs hold pointers to the names, which avoids copying the strings. A text that was not
    // found is skipped without affecting the other.
    for (auto [t, name] : {std::pair{_playerName, &playerName}, std::pair{_enemyName, &enemyName}}) {
        if (!t) continue;
        t->SetText(*name);
        t->gameObject().SetActive(true);
    }
}

void NameTag::Deactivate() {
    for (UIText* t : {_playerName, _enemyName})
        if (t) t->gameObject().SetActive(false);
}

}  // namespace ew
