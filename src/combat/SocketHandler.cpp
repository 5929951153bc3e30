/*
 * Turns a unit's sockets into stat bonuses, extra drop chances, potion enchant requests, player
 * flags and card text. An InitAs call stores the receiving block, clears it and fills it from the
 * sockets; the player variants then go on to drops, potions and flags. IsInited is set last, and
 * the coin calculation ignores the sockets until then. Lookups by effect use the first matching
 * socket, while the stat and drop totals add up the matching ones. The block is borrowed, so it
 * must stay alive while the handler may write to it.
 */
#include "combat/SocketHandler.h"

#include <array>

#include <fmt/format.h>

#include "combat/Player.h"
#include "combat/StatMonitor.h"
#include "data/ItemPool.h"
#include "platform/Trace.h"

namespace ew {
namespace {

// A float at or past the range of int64 is undefined to convert; a negative
// amount is no coins at all.
std::int64_t TruncToInt64(float v) {
    // Written as a negated test so that NaN, which fails every ordering comparison, also becomes
    // 0.
    if (!(v > 0)) return 0;
    // The cap lies just below the int64 maximum of about 9.22e18, so the cast stays defined.
    if (v >= 9.2e18f) return static_cast<std::int64_t>(9.2e18);
    return static_cast<std::int64_t>(v);
}

// The catalogue's line of each effect, by its number; {0} is the figure unless
// the effect says otherwise below. Row 25's colour name is written as the
// cards have always shown it: the renderer keeps the surrounding colour.
constexpr std::array<const char*, 58> kDescLines = {
    "",
    "코인 획득량 {0} 증가",
    "코인 획득량 {0}% 증가",
    "추가 코인 드랍률 {0}% 증가",
    "추가 아이템 드랍률 {0}% 증가",
    "공속 {0} 증가",
    "공격력 {0} 증가",
    "공격력 {0}% 증가",
    "크리율 {0}% 증가",
    "크리대미지 {0}~{1}% 증가",
    "분노 게이지 필요 터치 {0}회 감소",
    "분노 지속 시간 {0}초 증가",
    "<color=white>일정 확률({0}%)로 쓰나미 발동</color>",
    "<color=white>일정 확률로 보스를 붕대로 속박하여 추가 시간 획득</color>",
    "<color=white>보스전 추가 시간 {0}초</color>",
    "<color=white>일정 확률로 독대미지 추가</color>",
    "파란 물약 지속 시간 {0}% 증가",
    "노란 물약 지속 시간 {0}% 증가",
    "빨간 물약 지속 시간 {0}% 증가",
    "모든 물약 지속 시간 {0}% 증가",
    "<color=white>일정 확률({0}%)로 일반 몹 즉사</color>",
    "<color=white>20분마다 공격력 {0}% 증가(최대 {1}%)</color>",
    "<color=white>갓의 위엄 (슬라임 몹의 체력 {0}% 감소)</color>",
    "<color=white>블랙홀 (적을 끌어 당김)</color>",
    "<size=18><color=white>내 사전에 불가능이란 없다!(최후의 5초 공격력 {0}% 증가)</color></size>",
    "<color=whie>명탐정의 눈(보물용 출현 시간 단축)</color>",
    "<color=white>영혼조각 드랍률 {0}% 증가</color>",
    "<color=white>나쁜손(내 코인에 자꾸 손을 댄다)</color>",
    "<color=white>넌 내게 반했어(매력에 빠져 다가간다)</color>",
    "<color=white>멈출 수 없는 춤(일정 확률로 지속대미지)</color>",
    "<color=white>관통력 {0} 증가</color>",
    "<color=white>일정 확률로 불지속대미지 추가</color>",
    "<color=white>일정 확률({0}%)로 일반 몹 즉사</color>",
    "<size=18><color=white>노을이 진다.(최후의 5초 공격력 {0}% 증가)</color></size>",
    "<color=white>포격나팔(보스전 추가 시간 {0}초)</color>",
    "<color=white>출항나팔(보스전 추가 시간 {0}초)</color>",
    "<color=white>광속비행(보스전 추가 시간 {0}초)</color>",
    "",  // ExprDelivery: named by its figure, below
    "<size=18><color=white>폭풍의 술(최후의 5초 공격력 {0}% 증가)</color></size>",
    "<size=18><color=white>일도양단(일정 확률({0}%)로 적을 단칼에 두동강 낸다.)</color></size>",
    "<color=white>여우불(일정 확률로 지속대미지)</color>",
    "<color=white>사무치는 냉기(보스전 추가 시간 {0}초)</color>",
    "<color=white>일정 확률({0}%)로 모래폭풍 발동</color>",
    "<color=white>왕의 위엄 (몹 체력 {0}% 감소)</color>",
    "<size=18><color=white>으스스한 안개!(최후의 5초 공격력 {0}% 증가)</color></size>",
    "<color=white>마그마 (일정 확률로 화염계 지속대미지)</color>",
    "<color=white>성웅의 외침 (몹 체력 {0}% 감소)</color>",
    "<color=white>기사의 외침 (일정 확률({0}%)로 일반 몹 도주)</color>",
    "<color=white>강철비!(최후의 5초 공격력 {0}% 증가)</color>",
    "<color=white>맹독 받아라 (일정 확률로 화염계 독대미지)</color>",
    "<color=white>태양신 강림 (몹 체력 {0}% 감소)</color>",
    "<color=white>중력장 (적을 끌어 당김)</color>",
    "<color=white>용암석 (일정 확률로 화염계 지속대미지)</color>",
    "<color=white>역병의 저주 (받는 피해를 증폭)</color>",
    "<color=white>보스전 추가 시간 7초</color>",
    "<size=18><color=white>데몬 블러드(최후의 5초 공격력 {0}% 증가)</color></size>",
    "<color=white>사건의 지평선(시간이 느리게 간다)</color>",
    "<color=white>블랙홀 (적을 소멸시킨다)</color>",
};

// The bounds are not alike: 150 and 300 open the next band, but 500 still belongs to the third. So
// 149 takes the first line, 150 the second, 500 the third and 501 the fourth.
const char* ExprDeliveryLine(int figure) {
    if (figure < 150) return "<color=white>신속배달(최후의 5초 공속 {0} 증가)</color>";
    if (figure < 300) return "<color=white>특급배송(최후의 5초 공속 {0} 증가)</color>";
    if (figure <= 500) return "<color=white>부스터 온!(최후의 5초 공속 {0} 증가)</color>";
    return "<color=white>드래곤특급(최후의 5초 공속 {0} 증가)</color>";
}

void AppendSocketLine(std::string& out, const Socket& s) {
    const int value = static_cast<int>(s.TheSocketEffect());
    // Guards the index into kDescLines, whose valid entries run from 1 to 57; entry 0 is only a
    // filler that keeps index and effect number equal.
    if (value < 1 || value > 57) {
        Trace::Warning("No socket effect {} found.", value);
        return;
    }
    const SocketEffect e = s.TheSocketEffect();
    // The line is picked at run time, hence fmt::runtime below. Both figures are passed in the
    // general case, and a line that uses only {0} ignores the second.
    const char* line = e == SocketEffect::ExprDelivery ? ExprDeliveryLine(s.Figure()) : kDescLines[value];
    // This figure is stored negative because it is added to the pool, while the text speaks of a
    // reduction: -3 is shown as 3. Widening before the negation keeps the smallest int from
    // overflowing.
    if (e == SocketEffect::BerserkerPoolByNormalValue)
        out += fmt::format(fmt::runtime(line), -static_cast<std::int64_t>(s.Figure()));
    else if (e == SocketEffect::BerserkerDurByNormalValue)
        // Seconds in their shortest form: 2000 ms reads 2, 1500 ms reads 1.5.
        out += fmt::format(fmt::runtime(line), static_cast<double>(s.Figure()) / 1000.0);
    else
        out += fmt::format(fmt::runtime(line), s.Figure(), s.FigureSpare());
}

}  // namespace

// Only the first socket with the effect counts, even if a later one repeats it. On a miss the
// figure is set to 0, so a caller never reads an old value.
bool SocketHandler::TryGetEffectFigure(SocketEffect effect, int& figure) const {
    for (auto& s : _mySockets)
        if (s.TheSocketEffect() == effect) {
            figure = s.Figure();
            return true;
        }
    figure = 0;
    return false;
}

bool SocketHandler::HasThisEffect(SocketEffect effect) const {
    int f;
    // The figure needs no starting value, since the lookup writes it on both paths.
    return TryGetEffectFigure(effect, f);
}

// In single precision, as the coins have always been computed: the flat bonus
// first, then the percentage on top of it.
std::int64_t SocketHandler::GetCoinAmountBySocket(std::int64_t coinNumToApply) const {
    if (!IsInited) return coinNumToApply;
    // A float holds whole numbers exactly only up to 16,777,216, so larger amounts may be rounded
    // here even when the skin has no coin effect.
    float x = static_cast<float>(coinNumToApply);
    int figure = 0;
    // The order matters: 100 coins with +20 and +50 % become 120 and then 180, whereas taking the
    // percentage first would give 170.
    if (TryGetEffectFigure(SocketEffect::CoinDropAmountByNormalValue, figure)) x += static_cast<float>(figure);
    if (TryGetEffectFigure(SocketEffect::CoinDropAmountByPercent, figure))
        x *= 1.0f + static_cast<float>(figure) * 0.01f;
    return TruncToInt64(x);
}

std::string SocketHandler::CreateSocketDesc(const std::vector<Socket>& sockets) {
    if (sockets.empty()) return "없음";
    std::string out;
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        // The break goes before each entry but the first, so the text has no trailing newline.
        if (i > 0) out += '\n';
        AppendSocketLine(out, sockets[i]);
    }
    return out;
}

// Each initialisation starts the receiving block from zero, so a skin change
// replaces the previous skin's bonuses, enchants and flags instead of piling up.
void SocketHandler::InitAsPlayer(StatMonitor& playerSocketMonitor) {
    // The pointer must be set before AssignSocketStatMonitor, which writes through it, and the
    // reset must come in between because that method only adds.
    R_socketMonitor = &playerSocketMonitor;
    StatMonitor::Reset(playerSocketMonitor);
    AssignSocketStatMonitor();
    _additionalDropChanceTable = CreateDropChanceTable();
    // The first call writes all three potion requests, true or false. The per-colour pass runs
    // only when it returns false; after a true it would overwrite the requests with false for each
    // colour the skin lacks. Both calls are virtual, so a pet's handler reaches its own side from
    // here.
    if (!PowerAllItemsUp()) PowerEachItemUp();
    SetEyeOfHolmes();
    SetPickPocket();
    IsInited = true;
}

// The same steps; a pet's handler writes the pet's side through its overrides.
void SocketHandler::InitAsPlayerPet(StatMonitor& petSocketMonitor) { InitAsPlayer(petSocketMonitor); }

// The arena opponent's sockets only fight: its drops, potions and flags are
// not the player's.
void SocketHandler::InitAsPvpEnemy(StatMonitor& pvpSocketMonitor) { InitWithoutPlayerEffects(pvpSocketMonitor); }
void SocketHandler::InitAsEnemyPet(StatMonitor& pvpPetSocketMonitor) { InitWithoutPlayerEffects(pvpPetSocketMonitor); }

// Leaves the drop table, the items and the player's flags as they are, and calls no virtual
// method, so a pet's overrides play no part here.
void SocketHandler::InitWithoutPlayerEffects(StatMonitor& monitor) {
    R_socketMonitor = &monitor;
    StatMonitor::Reset(monitor);
    AssignSocketStatMonitor();
    IsInited = true;
}

// Builds a fresh table from the sockets, so assigning the result replaces the old one. Repeated
// effects add up as plain percentage points: coin rates of 5 and 10 give 15.
DropChance SocketHandler::CreateDropChanceTable() const {
    DropChance t;
    for (const Socket& s : _mySockets) {
        switch (s.TheSocketEffect()) {
            case SocketEffect::CoinDropRateByPercent: t.chance_Coin += static_cast<float>(s.Figure()); break;
            case SocketEffect::ItemDropRateByPercent: t.chance_Item += static_cast<float>(s.Figure()); break;
            case SocketEffect::SoulPieceDropRateByPercent: t.multiplier_Soulpiece += static_cast<float>(s.Figure()); break;
            default: break;
        }
    }
    return t;
}

// Adds to whatever the block holds, so calling it again without a reset would count each socket
// twice.
void SocketHandler::AssignSocketStatMonitor() {
    if (!R_socketMonitor) {
        Trace::Warning("something wrong");
        return;
    }
    StatMonitor& m = *R_socketMonitor;
    for (const Socket& s : _mySockets) {
        const int f = s.Figure();
        switch (s.TheSocketEffect()) {
            case SocketEffect::AutoAttackSpeedByNormalValue: m.attackSpd += f; break;
            case SocketEffect::AttackPointByNormalValue: m.attackPoint += f; break;
            // Percentages add up instead of compounding: two sockets of 10 give 20, which
            // GetAttackPointWithMultiplier turns into a factor of 1.2, not 1.21.
            case SocketEffect::AttackPointByPercnet: m.attackPointMultiplier += f; break;
            case SocketEffect::CriRateByPercent: m.criRateMultiplier += f; break;
            // The two figures feed separate ends of the range, so sockets can widen the spread of
            // critical damage.
            case SocketEffect::CriDmgByNormalValue:
                m.criDmgMin += f;
                m.criDmgMax += s.FigureSpare();
                break;
            case SocketEffect::BerserkerPoolByNormalValue: m.berserkerPool += f; break;
            case SocketEffect::BerserkerDurByNormalValue: m.durBerserker += f; break;
            // These effects share one chance, so figures of 3 and 4 from two different ones make
            // 7.
            case SocketEffect::Tsunami:
            case SocketEffect::SandStorm:
            case SocketEffect::Lancer_Majesty: m.eraseChance += f; break;
            case SocketEffect::EnemyDeathRateByNormalValue:
            case SocketEffect::SoulHarvest:
            case SocketEffect::Slice: m.deathChance += f; break;
            case SocketEffect::BlackHole_2: m.swallowedChance += f; break;
            case SocketEffect::PenetrateByNormalValue: m.penetration += f; break;
            // Only the presence of such an effect is recorded; its figure does not enter the
            // block.
            case SocketEffect::DotDmgByNormalValue:
            case SocketEffect::UnstoppableDance:
            case SocketEffect::HellFire:
            case SocketEffect::FoxFlame:
            case SocketEffect::Magma:
            case SocketEffect::PoisonThrow:
            case SocketEffect::VolcanoStone: m.isDOTAppliable = true; break;
            case SocketEffect::AmplifyDmg: m.isAmplifyDmgAppliable = true; break;
            // Coin, drop, potion and player flag effects land here because other methods of this
            // class read them from the sockets.
            default: break;
        }
    }
}

// Skin and pet each have their own request flag on the item, so withdrawing one side's request
// leaves the other's standing.
void SocketHandler::RequestEnchant(ItemName potion, Side side, bool requested) {
    ItemPool* items = ItemPool::Instance();
    if (!items) return;  // no item stock in this run: nothing to enchant
    Item* item = items->GetItem(potion);
    if (!item) {
        Trace::Warning("no item {} to enchant", ToString(potion));
        return;
    }
    (side == Side::Pet ? item->enchantRequestedFromPet : item->enchantRequestedFromAvatar) = requested;
    // Called for a withdrawn request too, so that the item also re-evaluates when an effect goes
    // away.
    items->PowerUp(potion);
}

// Writes the requests even when the effect is missing, which clears what a previous skin asked
// for. The result tells the caller whether the per-colour pass is still needed.
bool SocketHandler::PowerAllItemsUpFor(Side side) {
    const bool all = HasThisEffect(SocketEffect::AllPotionEffectTimeByPercent);
    for (ItemName potion : {ItemName::Bster_AutoAttack, ItemName::Bster_2_Coin, ItemName::Berserker})
        RequestEnchant(potion, side, all);
    return all;
}

// Writes the same flags as PowerAllItemsUpFor, so it may only follow when that returned false.
void SocketHandler::PowerEachItemUpFor(Side side) {
    RequestEnchant(ItemName::Bster_AutoAttack, side, HasThisEffect(SocketEffect::BluePotionEffectTimeByPercent));
    RequestEnchant(ItemName::Bster_2_Coin, side, HasThisEffect(SocketEffect::YellowPotionEffectTimeByPercent));
    RequestEnchant(ItemName::Berserker, side, HasThisEffect(SocketEffect::RedPotionEffectTimeByPercent));
}

bool SocketHandler::PowerAllItemsUp() { return PowerAllItemsUpFor(Side::Skin); }
void SocketHandler::PowerEachItemUp() { PowerEachItemUpFor(Side::Skin); }

void SocketHandler::SetEyeOfHolmes() {
    // Assigns the answer either way, so changing to a skin without the effect clears the flag.
    // Without a player there is nothing to mark.
    if (auto* player = Player::Instance()) player->IsUnderEyeOfHolmsByPlayer = HasThisEffect(SocketEffect::EyeOfHolmes);
}

void SocketHandler::SetPickPocket() {
    // Follows the same rule: a skin without the effect sets the flag back to false.
    if (auto* player = Player::Instance()) player->IsUnderPickPocketByPlayer = HasThisEffect(SocketEffect::PickPocket);
}

}  // namespace ew
