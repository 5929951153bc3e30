#include "data/SkillDB.h"

#include <cmath>
#include <cstddef>

#include "platform/Trace.h"

namespace ew {
namespace {

using Table = std::vector<std::int64_t>;

constexpr int kLevels = SkillDB::MAX_LVL_GROWBODY;

// Every table value is positive, so half-up and half-away-from-zero agree.
std::int64_t Round(double v) { return std::llround(v); }

// ---- GrowBody prices: costs[L] is the price from level L to L + 1 ----------
//
// Each stretch multiplies a running double and stores it rounded; the running
// value is never restarted from the rounded one, so rounding does not compound.
// Where the authored figure differs from what the factor gives, the figure is
// pinned and the stretch carries on from it.

Table BuildGrowBodyCosts() {
    static constexpr std::int64_t kFirst[] = {
        0,    3,    5,    15,   30,   40,   50,   60,   70,   80,   100,  120,  150,  180,
        200,  230,  260,  300,  350,  400,  450,  540,  648,  778,  855,  941,  1035, 1138,
        1252, 1378, 1515, 1667, 1834, 2017, 2219, 2396, 2588, 2795, 3018, 3260, 3521, 3767,
    };
    Table costs(kLevels, 0);
    std::size_t L = 0;
    for (; L < std::size(kFirst); ++L) costs[L] = kFirst[L];

    double acc = static_cast<double>(costs[L - 1]);
    for (; L <= 800; ++L) {
        const double factor = L <= 80    ? 1.05
                              : L <= 100 ? 1.04
                              : L <= 120 ? 1.03
                              : L <= 129 ? 1.02
                              : L <= 340 ? 1.015
                                         : 1.01;
        acc *= factor;
        if (L == 100) acc = 55342;
        if (L == 500) acc = 13581643;
        costs[L] = Round(acc);
    }

    // From 801 on each stretch restarts at a fixed price.
    struct Start {
        std::size_t level;
        double price;
        double factor;
    };
    static constexpr Start kStarts[] = {
        {801, 270000000.0, 1.008},       {1001, 1500000000.0, 1.003},     {1501, 10000000000.0, 1.005},
        {2001, 175000000000.0, 1.003},   {2501, 850000000000.0, 1.003},   {3001, 5000000000000.0, 1.002},
        {3501, 25000000000000.0, 1.002}, {4001, 100000000000000.0, 1.0015},
    };
    std::size_t next = 0;
    double factor = 1.0;
    for (; L < costs.size(); ++L) {
        if (next < std::size(kStarts) && L == kStarts[next].level) {
            acc = kStarts[next].price;
            factor = kStarts[next].factor;
            ++next;
        } else {
            if (L == 3021) factor = 1.003;
            acc *= factor;
        }
        costs[L] = Round(acc);
    }
    return costs;
}

// ---- GrowBody attack point and base hit points, index L - 1 for level L ----

// From 1201 to 1400 the attack coefficient rises in runs of 20 levels.
double AttackCoefficient(int L) {
    static constexpr double kRuns[] = {5.442, 5.502, 5.552, 5.605, 5.655, 5.705, 5.755, 5.815, 5.885, 5.965};
    if (L <= 1200) return 5.392;
    return kRuns[(L - 1201) / 20];
}

// Multiplier of the hit-point curve up to level 1200.
double HPMultiplier(int L) {
    struct Run {
        int lastLevel;
        double m;
    };
    static constexpr Run kRuns[] = {
        {100, 1},    {200, 1.25}, {300, 1.5},   {400, 2},     {500, 3.25},  {600, 4},   {700, 5.5},  {800, 6.5},
        {880, 6.75}, {1000, 7},   {1040, 10},   {1080, 12.5}, {1120, 15},   {1160, 20}, {1200, 25},
    };
    for (const Run& r : kRuns)
        if (L <= r.lastLevel) return r.m;
    return 25;
}

std::int64_t& At(Table& t, int L) { return t[static_cast<std::size_t>(L - 1)]; }

// Geometric growth from level `from` (already stored) to the anchor level `to`,
// which gets its exact value.
void Interpolate(Table& t, int from, int to, std::int64_t anchor) {
    double acc = static_cast<double>(At(t, from));
    const double ratio = std::pow(static_cast<double>(anchor) / acc, 1.0 / (to - from));
    for (int L = from + 1; L < to; ++L) {
        acc *= ratio;
        At(t, L) = Round(acc);
    }
    At(t, to) = anchor;
}

// The top stretch shared by both curves: a fixed value at 3001, ×1.00155 per
// level to 3100, ×1.001 after, restarting at a fixed value at 4001.
void BuildTop(Table& t, std::int64_t at3001, std::int64_t at4001) {
    double acc = static_cast<double>(at3001);
    At(t, 3001) = at3001;
    for (int L = 3002; L <= kLevels; ++L) {
        if (L == 4001)
            acc = static_cast<double>(at4001);
        else
            acc *= L <= 3100 ? 1.00155 : 1.001;
        At(t, L) = Round(acc);
    }
}

// Design rules for 1201..3000, where the authored anchors leave the curves open:
// - 1201..1400: hit points keep the level-1200 multiplier 25 and follow the
//   attack coefficient of each run, so they stay 2500 times the attack curve,
//   the ratio the two curves have at level 1200.
// - 1401..3000: both curves grow geometrically from level 1400 to the authored
//   value at 2000 and from there to the one at 3000, so within each stretch
//   every level adds the same percentage and there is no step.
Table BuildGrowBodyStats() {
    Table atk(kLevels, 0);
    At(atk, 1) = 1;
    for (int L = 2; L <= 1400; ++L) At(atk, L) = Round(AttackCoefficient(L) * L * L);
    Interpolate(atk, 1400, 2000, 38194796);
    Interpolate(atk, 2000, 3000, 196245130);
    BuildTop(atk, 200000000, 580000000);
    return atk;
}

Table BuildBaseHP() {
    Table hp(kLevels, 0);
    At(hp, 1) = 100;
    for (int L = 2; L <= 1200; ++L) At(hp, L) = Round(539.2 * HPMultiplier(L) * L * L);
    for (int L = 1201; L <= 1400; ++L) At(hp, L) = Round(539.2 * 25 * (AttackCoefficient(L) / 5.392) * L * L);
    Interpolate(hp, 1400, 2000, 210071378620);
    Interpolate(hp, 2000, 3000, 1471838476502);
    BuildTop(hp, 1500000000000, 4350000000000);
    return hp;
}

Table BerserkerDurStats() {
    Table stats;
    for (std::int64_t ms = 3000; ms <= 4800; ms += 100) stats.push_back(ms);
    stats.push_back(5000);
    return stats;
}

Table AttackSpdStats() {
    Table stats;
    for (std::int64_t L = 1; L <= 90; ++L) stats.push_back(L + 10);
    return stats;
}

}  // namespace

SkillDB::SkillDB() {
    _skillInfos.reserve(9);
    _skillInfos.emplace_back(SkillName::GrowBody, "공격력", "기본 공격력을 강화 시킵니다.", "", BuildGrowBodyCosts(),
                             StatName::AttackPoint, BuildGrowBodyStats());
    _skillInfos.emplace_back(SkillName::Anger, "치명타 확률", "치명타 발동 확률을 올립니다.", "%",
                             Table{0, 5000, 150000, 550000, 1500000, 5500000, 18000000, 55000000, 150000000,
                                   400000000},
                             StatName::CriRate, Table{5, 6, 7, 8, 9, 10, 11, 12, 13, 15});
    _skillInfos.emplace_back(SkillName::CriDmg, "치명타 공격력", "치명타 공격의 데미지를 강화시킵니다.", "%",
                             Table{0, 55000, 350000, 1000000, 3000000, 10000000, 33000000, 90000000, 250000000,
                                   650000000},
                             StatName::CriDmgMin, Table{250, 260, 270, 280, 290, 300, 310, 320, 330, 350});
    _skillInfos.emplace_back(SkillName::BerserkerPool, "폭주", "폭주에 필요한 분노 수치를 줄여 줍니다.\n(1분노 = 1터치)",
                             "", Table{0, 75000, 380000, 1050000, 3500000}, StatName::BerserkerPool,
                             Table{800, 750, 700, 650, 600});
    _skillInfos.emplace_back(SkillName::BerserkerDur, "폭주 강화", "드래곤의 폭주 지속 시간을 늘립니다.", "초",
                             Table{0,        3500,     35000,    140000,    300000,    510000,    840000,
                                   1500000,  2700000,  5000000,  8900000,   16000000,  29000000,  49000000,
                                   81000000, 135000000, 220000000, 362000000, 596000000, 981000000},
                             StatName::DurBerserker, BerserkerDurStats());
    _skillInfos.emplace_back(
        SkillName::AttackSpd, "공격 속도", "드래곤의 자동 공격 속도를 높여 줍니다.\n(100초당 자동 공격 횟수)", "",
        Table{0,          200,        855,        2219,       4361,       7103,       11571,      18847,
              29547,      43737,      62287,      83709,      108192,     128685,     149344,     173320,
              201145,     233437,     270913,     314406,     364881,     423459,     491441,     570338,
              661900,     768162,     891483,     1034603,    1200699,    1393460,    1617167,    1876789,
              2178090,    2527762,    2933571,    3404529,    3951095,    4585408,    5321553,    6175879,
              7167360,    8318014,    9653394,    11203158,   13001723,   15089030,   17511435,   20322736,
              23585364,   27371778,   31766066,   36865816,   42784285,   49652909,   57624228,   66875269,
              77611480,   90071291,   104531411,  121312970,  140788654,  163390981,  189621904,  220063961,
              255393210,  296394247,  343977624,  399200076,  463287985,  537664620,  623981742,  724156286,
              840412933,  975333519,  1131914367, 1313632833, 1524524532, 1769272958, 2053313498, 2382954141,
              2765515565, 3209493716, 3724748485, 4322722679, 5016696145, 5822080683, 6756762319, 7841498516,
              9100379157, 10561361535},
        StatName::AttackSpd, AttackSpdStats());
    // The arena skills. HitPoint's each-cost is stored as authored although its price is a flat 5.
    _skillInfos.emplace_back(SkillName::HitPoint, "추가 체력", "투기장 체력을 올려줍니다.", "", StatName::HitPoint, 1,
                             100000);
    _skillInfos.emplace_back(SkillName::Penetration, "관통력", "상대의 방어력을 뚫고 공격합니다.", "",
                             StatName::Penetration, 1, 1);
    _skillInfos.emplace_back(SkillName::Resist, "방어력", "대미지를 줄여 줍니다.", "", StatName::Resist, 2, 1);

    _baseHP = BuildBaseHP();
}

const SkillInfo* SkillDB::GetSkillInfo(SkillName skillNameToGet) const {
    for (const SkillInfo& info : _skillInfos)
        if (info.name == skillNameToGet) return &info;
    return nullptr;
}

std::int64_t SkillDB::GetBaseHP(int grwBodyLvl) const {
    int lvl = grwBodyLvl;
    if (lvl < 1 || lvl > MAX_LVL_GROWBODY) {
        lvl = lvl < 1 ? 1 : MAX_LVL_GROWBODY;
        Trace::Warning("base hit points asked for GrowBody level {} outside 1..{}; level {} is used", grwBodyLvl,
                       MAX_LVL_GROWBODY, lvl);
    }
    return _baseHP[static_cast<std::size_t>(lvl - 1)];
}

std::string_view SkillDB::GetStatNameInKorean(StatName statName) {
    switch (statName) {
        case StatName::HitPoint: return "추가체력";
        case StatName::AttackPoint: return "공격력";
        case StatName::AttackSpd: return "공격속도";
        case StatName::Penetration: return "관통력";
        case StatName::CriRate: return "치명타 확률";
        case StatName::CriDmgMin:
        case StatName::CriDmgMax: return "치명타 데미지";
        case StatName::Resist: return "방어력";
        case StatName::BerserkerPool: return "필요 터치 수";
        case StatName::DurBerserker: return "폭주 지속 시간";
        default: return "not named";
    }
}

}  // namespace ew
