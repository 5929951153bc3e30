#pragma once
#include <vector>

#include "data/Socket.h"
#include "platform/Object.h"

namespace ew {

class StatMonitor;

// The special effects a shown skin carries. Answers which effects it has; its
// initialisation for a role resets the stat block that receives its bonuses.
class SocketHandler : public Component {
public:
    explicit SocketHandler(std::vector<Socket> sockets) : _mySockets(std::move(sockets)) {}

    bool IsInited = false;
    StatMonitor* R_socketMonitor = nullptr;

    bool TryGetEffectFigure(SocketEffect effect, int& figure) const;
    bool HasThisEffect(SocketEffect effect) const;
    const std::vector<Socket>& Sockets() const { return _mySockets; }

    void InitAsPlayer(StatMonitor& playerSocketMonitor);
    void InitAsPvpEnemy(StatMonitor& monitor);

private:
    std::vector<Socket> _mySockets;
};

}  // namespace ew
