/*
 * Shows pop-up numbers from a fixed set of text boxes, made once in Awake and handed out in turn.
 * The public calls format the number and pick a style, then Show either lets the text rise alone
 * or puts it at the head of its target's stack. No list of stacks is kept: each box's own target,
 * age and active state tell Show who belongs together.
 */
#include "combat/Mng_MsgBox.h"

#include <fmt/format.h>

#include "data/NumConversionUtil.h"

namespace ew {

Mng_MsgBox* Mng_MsgBox::Instance() { return InstanceOf<Mng_MsgBox>(); }

void Mng_MsgBox::Awake() {
    for (int i = 0; i < kPoolSize; ++i) {
        auto& obj = game().CreateObject("MsgBox" + std::to_string(i), &gameObject());
        _pool.push_back(&obj.AddComponent<FloatingText>());
        obj.SetActive(false);
    }
}

// The oldest box is reused when all are showing: a fresh number matters more.
FloatingText& Mng_MsgBox::Next() {
    FloatingText& t = *_pool[_next];
    // Wraps around: box 47 is followed by box 0.
    _next = (_next + 1) % _pool.size();
    return t;
}

void Mng_MsgBox::Show(Vec2 pos, std::string text, FloatingText::Style style, const void* target) {
    // Before Awake the pool is empty, and Next would index nothing and divide by zero.
    if (_pool.empty()) return;
    if (!target) {
        Next().Show(pos, std::move(text), style);
        return;
    }
    // The target's numbers make way: each goes down a line, and the oldest
    // leaves when the stack is full.
    const float line = WorldText::Height(style) + kLineGap;
    FloatingText* oldest = nullptr;
    int shown = 0;
    for (FloatingText* t : _pool) {
        if (t->StackTarget() != target || !t->gameObject().ActiveSelf()) continue;
        ++shown;
        if (!oldest || t->age > oldest->age) oldest = t;
    }
    // With five already up, the oldest goes before the sixth joins.
    if (shown >= kMaxPerTarget && oldest) oldest->Retire();
    // Done before the new number is placed, so that one stays at the head. The step follows the
    // new text's style, not that of the boxes being moved.
    for (FloatingText* t : _pool)
        if (t->StackTarget() == target && t->gameObject().ActiveSelf()) t->PushDown(line);
    Next().ShowInStack(target, pos, std::move(text), style);
}

void Mng_MsgBox::ShowDmg(Vec2 pos, std::int64_t dmg, bool isCritical, const void* target) {
    Show(pos, NumConversionUtil::LongToShortString(dmg),
         isCritical ? FloatingText::Style::Critical : FloatingText::Style::Damage, target);
}

void Mng_MsgBox::ShowDotDmg(Vec2 pos, std::int64_t dmg, const void* target) {
    Show(pos, NumConversionUtil::LongToShortString(dmg), FloatingText::Style::DoT, target);
}

// Passes no target, so these numbers never stack.
void Mng_MsgBox::PopMsgBoxForDmg(Vec2 pos, std::int64_t dmg, bool isCritical, bool isDoT) {
    if (isDoT)
        ShowDotDmg(pos, dmg);
    else
        ShowDmg(pos, dmg, isCritical);
}

void Mng_MsgBox::PopMsBoxForLoot(Vec2 pos, std::int64_t amount) {
    Show(pos, fmt::format("+{0}", amount), FloatingText::Style::Coin, nullptr);
}

}  // namespace ew
