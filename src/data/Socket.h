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

// What an authored figure of an effect may be. The bounds keep a typo from
// breaking play: a boss clock slowed by 100 % would never run out, a negative
// chance or a huge attack bonus would overflow the stat block.
struct SocketFigureRule {
    bool known = false;  // an effect of 1 … 57
    int min = 0, max = 0;
    // Only the critical-damage range and the sleeping dragon's cap read a
    // second figure; it may not be below the first.
    bool usesSpare = false;
    int spareMax = 0;

    static SocketFigureRule Of(SocketEffect effect);
};

}  // namespace ew
