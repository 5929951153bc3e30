#include "combat/SocketHandler.h"

#include "combat/StatMonitor.h"
#include "platform/Trace.h"

namespace ew {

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
    return TryGetEffectFigure(effect, f);
}

// Each initialisation starts the receiving block from zero, so a skin change
// replaces the previous skin's bonuses instead of piling up.
void SocketHandler::InitAsPlayer(StatMonitor& monitor) {
    R_socketMonitor = &monitor;
    StatMonitor::Reset(monitor);
    Trace::Msg("socket bonuses are not applied yet: {} sockets carried", _mySockets.size());
    IsInited = true;
}

void SocketHandler::InitAsPvpEnemy(StatMonitor& monitor) {
    R_socketMonitor = &monitor;
    StatMonitor::Reset(monitor);
    IsInited = true;
}

}  // namespace ew
