/*
 * Takes a dying observer out of the lists that hold it.
 */
#include "core/ObserverBase.h"

#include "core/ObserverList.h"

namespace ew {

ObserverBase::~ObserverBase() {
    for (ObserverList* list : _lists) list->Remove(*this);
}

}  // namespace ew
