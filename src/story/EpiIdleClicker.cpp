#include "story/EpiIdleClicker.h"

#include "platform/Game.h"
#include "story/Mng_Episode.h"

namespace ew {

// The prologue and the ending wait for the reader: they tell the story the
// player should not miss.
void EpiIdleClicker::Update() {
    auto* epi = Mng_Episode::Instance();
    if (!epi || epi->CurGameMode() != GameMode_Dragon::EpisodeMode) return;
    const EpisodeType type = epi->CurEpiType();
    if (type == EpisodeType::Ending || type == EpisodeType::Prologue) return;
    _idleClickerTimer += game().clock().unscaledDeltaTime;
    if (_idleClickerTimer <= kIdleSeconds) return;
    // Reset here too, so a touch action that does not reset cannot fire every frame.
    ResetIdleClickerTimer();
    if (_touch) _touch();
}

}  // namespace ew
