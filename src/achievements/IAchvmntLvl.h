#pragma once
// The level rules of an achievement card: how a followed quantity turns into
// card levels and back. Each sits on the card's object beside its drawer.
#include <vector>

#include "platform/Object.h"

namespace ew {

class IAchvmntLvl : public Component {
public:
    virtual int MaxAchvmntLvl() const = 0;
    // The quantity of a new game.
    virtual int InitElementQty() const = 0;
    // A quantity brought into the rule's range (saved or reported values may lie outside it).
    virtual int ValidateElementQty(int elementQtyToSee) const = 0;
    virtual int GetAchvmntLvl(int elementQtyToSee) const = 0;
    // What a level asks for; above the top level a little more than the last
    // step, so a "next goal" past the end still reads as unreached.
    virtual int GetElementQtyByAchvmntLvl(int achvmntLvlToSee) const = 0;
};

// Every level asks for the same number more.
class FixedElementCondition : public IAchvmntLvl {
public:
    FixedElementCondition(int maxAchvmntLvl, int initElementQty, int elementQtyPerAchvmntLvl);

    int MaxAchvmntLvl() const override { return _maxAchvmntLvl; }
    int InitElementQty() const override { return _initElementQty; }
    int ValidateElementQty(int elementQtyToSee) const override;
    int GetAchvmntLvl(int elementQtyToSee) const override;
    int GetElementQtyByAchvmntLvl(int achvmntLvlToSee) const override;

private:
    int _maxAchvmntLvl;
    int _initElementQty;
    int _elementQtyPerAchvmntLvl;
};

// One authored threshold per level, ascending.
class VariableElementCondition : public IAchvmntLvl {
public:
    VariableElementCondition(int initElementQty, std::vector<int> requiredElementQtyPerLvls);

    int MaxAchvmntLvl() const override { return static_cast<int>(Thresholds().size()); }
    int InitElementQty() const override { return _initElementQty; }
    int ValidateElementQty(int elementQtyToSee) const override;
    int GetAchvmntLvl(int elementQtyToSee) const override;
    int GetElementQtyByAchvmntLvl(int achvmntLvlToSee) const override;

protected:
    explicit VariableElementCondition(int initElementQty) : _initElementQty(initElementQty) {}
    virtual const std::vector<int>& Thresholds() const { return _requiredElementQtyPerLvls; }
    std::vector<int> _requiredElementQtyPerLvls;

private:
    int _initElementQty;
};

// The catalogue's four grades: the owned mandatory dragons of the plain
// grades, then of each rarer grade on top, as the unit table counts them.
class CataCondition : public VariableElementCondition {
public:
    explicit CataCondition(int initElementQty) : VariableElementCondition(initElementQty) {}
    static constexpr int kNumGrades = 4;

protected:
    // Built on first use, once the unit table is surely there.
    const std::vector<int>& Thresholds() const override;

private:
    mutable std::vector<int> _thresholds;
    mutable bool _built = false;
};

}  // namespace ew
