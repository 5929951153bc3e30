#pragma once
#include <string>

#include "platform/Game.h"

namespace ew {

class UIText;

// The two names over the dragons while an arena battle runs.
class NameTag : public Component {
public:
    static Prefab MakePrefab();
    static NameTag* Instance();

    void Activate(const std::string& playerName, const std::string& enemyName);
    void Deactivate();

    UIText* PlayerName() const { return _playerName; }
    UIText* EnemyName() const { return _enemyName; }

    void Awake() override;

private:
    UIText* _playerName = nullptr;
    UIText* _enemyName = nullptr;
};

}  // namespace ew
