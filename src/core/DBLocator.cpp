/*
 * Keeps the table holder's object alive when scenes change.
 */
#include "core/DBLocator.h"

namespace ew {

DBLocator* DBLocator::Instance() { return InstanceOf<DBLocator>(); }

void DBLocator::Awake() { game().DontDestroyOnLoad(gameObject()); }

}  // namespace ew
