#pragma once
#include "data/Enums.h"

namespace ew {

// One special effect a skin or pet carries, with its figures.
class Socket {
public:
    Socket() = default;
    Socket(SocketEffect e, int figure, int figureSpare = 0) : _theSocketEffect(e), _figure(figure), _figureSpare(figureSpare) {}
    SocketEffect TheSocketEffect() const { return _theSocketEffect; }
    int Figure() const { return _figure; }
    int FigureSpare() const { return _figureSpare; }

private:
    SocketEffect _theSocketEffect = SocketEffect::None;
    int _figure = 0;
    int _figureSpare = 0;
};

}  // namespace ew
