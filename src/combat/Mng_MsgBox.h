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
    // At most this many numbers of one target show at once: a stack deeper
    // than that only covers the battlefield, and the oldest are the least read.
    static constexpr int kMaxPerTarget = 5;
    // Room between two lines of a stack, in world units.
    static constexpr float kLineGap = 0.03f;

    static Mng_MsgBox* Instance();
    void Awake() override;
    // With a `target` (only compared, never followed) the number hangs from
    // `worldPos` at the head of that target's stack; without one it rises from there.
    void ShowDmg(Vec2 worldPos, std::int64_t dmg, bool isCritical, const void* target = nullptr);
    void ShowDotDmg(Vec2 worldPos, std::int64_t dmg, const void* target = nullptr);
    void PopMsgBoxForDmg(Vec2 worldPos, std::int64_t dmgToShow, bool isCritical, bool isDoT);
    // "+{0}" over a coin loot as it is credited.
    void PopMsBoxForLoot(Vec2 worldPos, std::int64_t amount);
    const std::vector<FloatingText*>& Pool() const { return _pool; }

private:
    FloatingText& Next();
    void Show(Vec2 pos, std::string text, FloatingText::Style style, const void* target);
    std::vector<FloatingText*> _pool;
    std::size_t _next = 0;
};

}  // namespace ew
