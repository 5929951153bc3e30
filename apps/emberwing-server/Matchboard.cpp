#include "Matchboard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/Enums.h"
#include "data/SkillDB.h"

namespace ew::server {
namespace {

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The dragon skins in the order the game unlocks them, beginners first.
constexpr int kDragonSkins[] = {
    static_cast<int>(CharSkinName::Dra_Basic_Baby), static_cast<int>(CharSkinName::Dra_Basic_Child),
    static_cast<int>(CharSkinName::Dra_Basic_Teen),
};

int SkinFor(double strength, std::uint64_t noise) {
    // The first series (codes 1..47) for the lower half, the later series
    // (70..160) above it; the three basic dragons at the very bottom.
    if (strength < 0.02) return kDragonSkins[noise % std::size(kDragonSkins)];
    const int first = static_cast<int>(CharSkinName::Dra_Air_Bird), last1 = static_cast<int>(CharSkinName::Dra_Sleep);
    const int later = static_cast<int>(CharSkinName::Dra_Slime_God), last2 = static_cast<int>(CharSkinName::Dra_Galaxy);
    if (strength < 0.5) {
        const int span = last1 - first + 1;
        const int centre = first + static_cast<int>(strength / 0.5 * (span - 1));
        return std::clamp(centre + static_cast<int>(noise % 5) - 2, first, last1);
    }
    const int span = last2 - later + 1;
    const int centre = later + static_cast<int>((strength - 0.5) / 0.5 * (span - 1));
    return std::clamp(centre + static_cast<int>(noise % 5) - 2, later, last2);
}

std::string KoreanName(std::uint64_t h) {
    static constexpr const char* kFamily[] = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임", "한", "오", "서", "신", "권", "황"};
    static constexpr const char* kGiven[] = {"민", "서", "준", "지", "현", "우", "하", "윤", "도", "연", "은", "수",
                                             "진", "호", "영", "빈", "결", "린", "태", "율", "솔", "비", "담", "온"};
    std::string name = kFamily[h % std::size(kFamily)];
    name += kGiven[(h >> 8) % std::size(kGiven)];
    name += kGiven[(h >> 16) % std::size(kGiven)];
    return name;
}

// 0 at the last rank, 1 at rank 1.
double Height(int rank, int size) {
    if (size <= 1) return 1.0;
    return static_cast<double>(size - rank) / static_cast<double>(size - 1);
}

int Level(double fraction, int maxLevel) {
    return std::clamp(1 + static_cast<int>(std::lround(fraction * (maxLevel - 1))), 1, maxLevel);
}

// A skill's level for that strength: capped skills climb the same curve as
// the body up to their cap; endless ones follow the body level at `perBody`.
int SkillLevel(SkillName skill, double strength, int grwB, double perBody) {
    static const SkillDB db;
    const SkillInfo* info = db.GetSkillInfo(skill);
    if (info && info->MaxLvl() < SkillInfo::MAX_LVL_INFINITE_SKILL) return Level(strength, info->MaxLvl());
    return std::max(1, static_cast<int>(grwB * perBody));
}

}  // namespace

Resume Matchboard::Generated(int rank, int size) {
    size = std::max(1, size);
    rank = std::clamp(rank, 1, size);
    // A cubic curve: half-way up the board stands an eighth of the top
    // strength, like a real player base that thins out towards the top.
    const double t = Height(rank, size);
    const double strength = t * t * t;
    const std::uint64_t h = Mix(static_cast<std::uint64_t>(rank));

    Resume r;
    r.id = "gen-" + std::to_string(rank);
    r.alias = KoreanName(h);
    r.dt = "2026-01-01T00:00:00Z";
    r.rank = rank;
    r.grwB = Level(strength, SkillDB::MAX_LVL_GROWBODY);
    r.aSpd = SkillLevel(SkillName::AttackSpd, strength, r.grwB, 0.5);
    r.anger = SkillLevel(SkillName::Anger, strength, r.grwB, 0.5);
    r.bDur = SkillLevel(SkillName::BerserkerDur, strength, r.grwB, 0.5);
    r.bPool = SkillLevel(SkillName::BerserkerPool, strength, r.grwB, 0.5);
    r.cDmg = SkillLevel(SkillName::CriDmg, strength, r.grwB, 0.5);
    r.hp = SkillLevel(SkillName::HitPoint, strength, r.grwB, 2.0);
    r.pen = SkillLevel(SkillName::Penetration, strength, r.grwB, 0.25);
    r.resi = SkillLevel(SkillName::Resist, strength, r.grwB, 0.25);
    r.skinID = SkinFor(strength, h >> 24);
    r.petSkinID = strength < 0.1 ? 0
                                 : static_cast<int>(CharSkinName::Pet_Asi_Green) +
                                       static_cast<int>((h >> 32) % (static_cast<int>(CharSkinName::Pet_Scientist) -
                                                                      static_cast<int>(CharSkinName::Pet_Asi_Green) + 1));
    return r;
}

int Matchboard::RankForPower(std::int64_t power, int size) {
    size = std::max(1, size);
    // Power falls (not strictly) as the rank grows: find the first rank at
    // or below `power`, then compare it with the one above.
    int lo = 1, hi = size;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (GeneratedPower(mid, size) <= power) hi = mid;
        else lo = mid + 1;
    }
    if (lo > 1 && GeneratedPower(lo, size) < power) {
        const std::int64_t below = power - GeneratedPower(lo, size);
        const std::int64_t above = GeneratedPower(lo - 1, size) - power;
        if (above < below) return lo - 1;
    }
    return lo;
}

}  // namespace ew::server
