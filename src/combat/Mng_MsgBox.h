#pragma once
#include <cstdint>
#include <vector>

#include "combat/FloatingText.h"
#include "platform/Game.h"

namespace ew {

// The pool of pop-up numbers over the battlefield, reused in turn.
class Mng_MsgBox : public Component {
public:
    static constexpr int kPoolSize = 48;
    static Mng_MsgBox* Instance();
    void Awake() override;
    void ShowDmg(Vec2 worldPos, std::int64_t dmg, bool isCritical);
    void ShowDotDmg(Vec2 worldPos, std::int64_t dmg);
    void PopMsgBoxForDmg(Vec2 worldPos, std::int64_t dmgToShow, bool isCritical, bool isDoT);
    // "+{0}" over a coin loot as it is credited.
    void PopMsBoxForLoot(Vec2 worldPos, std::int64_t amount);
    const std::vector<FloatingText*>& Pool() const { return _pool; }

private:
    FloatingText& Next();
    std::vector<FloatingText*> _pool;
    std::size_t _next = 0;
};

}  // namespace ew
