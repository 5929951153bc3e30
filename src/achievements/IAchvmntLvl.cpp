/*
 * Works out levels by two rules: integer division by a fixed step, or a search through ascending
 * thresholds. The catalogue rule reuses that search and only swaps in a table built from the unit
 * counts, so the lookups go through Thresholds() and not the stored vector. Quantities are clamped
 * between the start and what the top level asks for.
 */
#include "achievements/IAchvmntLvl.h"

#include <algorithm>
#include <limits>

#include "data/DBLocator.h"
#include "data/UnitDB.h"

namespace ew {

namespace {
// Bounds that cannot cross: a rule authored with its start above its end
// still answers instead of misbehaving.
int ClampQty(int q, int lo, int hi) { return std::max(lo, std::min(q, std::max(lo, hi))); }

int SaturatingInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// The step is raised to at least 1 because GetAchvmntLvl divides by it, and a top level of at
// least 0 keeps the bounds of its clamp in order.
FixedElementCondition::FixedElementCondition(int maxAchvmntLvl, int initElementQty, int elementQtyPerAchvmntLvl)
    : _maxAchvmntLvl(std::max(0, maxAchvmntLvl)),
      _initElementQty(initElementQty),
      _elementQtyPerAchvmntLvl(std::max(1, elementQtyPerAchvmntLvl)) {}

int FixedElementCondition::ValidateElementQty(int q) const {
    return ClampQty(q, _initElementQty, SaturatingInt(static_cast<long long>(_maxAchvmntLvl) * _elementQtyPerAchvmntLvl));
}

// With a step of 5 and 10 levels, 23 gives level 4, while 70 gives 14 and is cut to 10.
int FixedElementCondition::GetAchvmntLvl(int q) const { return std::clamp(q / _elementQtyPerAchvmntLvl, 0, _maxAchvmntLvl); }

int FixedElementCondition::GetElementQtyByAchvmntLvl(int l) const {
    long long need = static_cast<long long>(l) * _elementQtyPerAchvmntLvl;
    // With 10 levels of 5, level 11 asks for 55 + 100 = 155.
    if (l > _maxAchvmntLvl) need += 100;
    return SaturatingInt(need);
}

VariableElementCondition::VariableElementCondition(int initElementQty, std::vector<int> requiredElementQtyPerLvls)
    : _requiredElementQtyPerLvls(std::move(requiredElementQtyPerLvls)), _initElementQty(initElementQty) {}

int VariableElementCondition::ValidateElementQty(int q) const {
    const auto& t = Thresholds();
    return ClampQty(q, _initElementQty, t.empty() ? _initElementQty : t.back());
}

int VariableElementCondition::GetAchvmntLvl(int q) const {
    const auto& t = Thresholds();
    // The index of the first threshold above q is the number of levels reached: with 10, 30, 60, a
    // quantity of 30 stops at index 2. An unsorted table would end the search too early.
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] > q) return static_cast<int>(i);
    return static_cast<int>(t.size());
}

int VariableElementCondition::GetElementQtyByAchvmntLvl(int l) const {
    const auto& t = Thresholds();
    if (l < 1 || t.empty()) return 0;
    if (l <= static_cast<int>(t.size())) return t[static_cast<std::size_t>(l - 1)];
    return SaturatingInt(static_cast<long long>(t.back()) + 100);
}

const std::vector<int>& CataCondition::Thresholds() const {
    // Without a locator the table stays empty and unbuilt, so the next call tries again; once
    // built, the counts are not read again.
    if (!_built) {
        _thresholds.clear();
        if (DBLocator::Instance()) {
            const UnitDB& units = DBLocator::S_unitDB();
            using G = CollectableSkinGrade;
            const int counts[kNumGrades] = {
                units.GetTotalNum_MandatorySkin(G::DefalutOwned) + units.GetTotalNum_MandatorySkin(G::Normal),
                units.GetTotalNum_MandatorySkin(G::Rare), units.GetTotalNum_MandatorySkin(G::Variety),
                units.GetTotalNum_MandatorySkin(G::Legend)};
            // Each threshold is a running sum: counts of 5, 3, 2, 1 give 5, 8, 10, 11.
            int sum = 0;
            for (int c : counts) _thresholds.push_back(sum += c);
            _built = true;
        }
    }
    return _thresholds;
}

}  // namespace ew
