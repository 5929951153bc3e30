/*
 * Builds the clip table at first use and shares it read-only.
 */
#include "data/AudioDB.h"

namespace ew {

const AudioDB& AudioDB::Instance() {
    static const AudioDB table;
    return table;
}

}  // namespace ew
