#include "economy/UserProperty.h"

#include "platform/Game.h"

namespace ew {

UserProperty* UserProperty::Instance() { return InstanceOf<UserProperty>(); }

int UserProperty::GetDraSoulPieceCount(CharSkinName skin) const {
    auto it = _soulPieces.find(skin);
    return it == _soulPieces.end() ? 0 : it->second;
}

void UserProperty::AddSoulPiece(CharSkinName skin, int n) {
    if (n > 0) _soulPieces[skin] += n;
}

}  // namespace ew
