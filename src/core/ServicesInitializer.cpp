/*
 * From a routine started on waking, marks itself finished one frame later and logs the state.
 */
#include "core/ServicesInitializer.h"

#include "platform/Trace.h"

namespace ew {

void ServicesInitializer::Awake() { StartRoutine(Initialize()); }

Routine ServicesInitializer::Initialize() {
    co_await NextFrame();
    _finished = true;
    Trace::Msg("online services core state: unavailable on this platform");
}

}  // namespace ew
