#include "story/TextEmitter.h"

#include <algorithm>

#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

TextEmitter* TextEmitter::Instance() { return InstanceOf<TextEmitter>(); }

TextEmitter::TextEmitter() {
    _reserved.reserve(kKept);
    _spare.resize(kKept);
    for (auto& s : _spare) s.reserve(160);
}

void TextEmitter::ReserveDisplayMsg(std::string_view msg) {
    if (_reserved.size() >= kKept) {
        // The oldest message's storage takes the newest.
        std::rotate(_reserved.begin(), _reserved.begin() + 1, _reserved.end());
        _reserved.back().assign(msg);
    } else if (!_spare.empty()) {
        _reserved.push_back(std::move(_spare.back()));
        _spare.pop_back();
        _reserved.back().assign(msg);
    } else {
        _reserved.emplace_back(msg);
    }
    Trace::Msg("placeholder text emitter: message reserved: {}", msg);
}

}  // namespace ew
