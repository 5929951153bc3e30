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
    _next = (_next + 1) % _pool.size();
    return t;
}

void Mng_MsgBox::ShowDmg(Vec2 pos, std::int64_t dmg, bool isCritical) {
    Next().Show(pos, NumConversionUtil::LongToShortString(dmg),
                isCritical ? FloatingText::Style::Critical : FloatingText::Style::Damage);
}

void Mng_MsgBox::ShowDotDmg(Vec2 pos, std::int64_t dmg) {
    Next().Show(pos, NumConversionUtil::LongToShortString(dmg), FloatingText::Style::DoT);
}

void Mng_MsgBox::PopMsgBoxForDmg(Vec2 pos, std::int64_t dmg, bool isCritical, bool isDoT) {
    if (isDoT)
        ShowDotDmg(pos, dmg);
    else
        ShowDmg(pos, dmg, isCritical);
}

void Mng_MsgBox::PopMsBoxForLoot(Vec2 pos, std::int64_t amount) {
    if (_pool.empty()) return;
    Next().Show(pos, fmt::format("+{0}", amount), FloatingText::Style::Coin);
}

}  // namespace ew
