#include "story/TextEmitter.h"

#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

TextEmitter* TextEmitter::Instance() { return InstanceOf<TextEmitter>(); }

void TextEmitter::ReserveDisplayMsg(const std::string& msg) {
    if (_reserved.size() >= 32) _reserved.erase(_reserved.begin());
    _reserved.push_back(msg);
    Trace::Msg("placeholder text emitter: message reserved: {}", msg);
}

}  // namespace ew
