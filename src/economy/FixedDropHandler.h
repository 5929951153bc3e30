#pragma once
#include <vector>

#include "data/DropResult.h"
#include "data/DropChance.h"

namespace ew {

class Mng_Drop;
class Random;

// One exclusive roll on the base chances of the dead unit type.
class FixedDropHandler {
public:
    explicit FixedDropHandler(std::vector<DropChance> rows = {}) : _arr_DropChance_Default(std::move(rows)) {}
    void MakeDrop(DropResult& result, Mng_Drop& drop, Random& random) const;
    const std::vector<DropChance>& Rows() const { return _arr_DropChance_Default; }

private:
    std::vector<DropChance> _arr_DropChance_Default;
};

}  // namespace ew
