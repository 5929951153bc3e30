/*
 * Activates the cover before setting its animator flag and clears the flag before deactivating it;
 * either pointer may be null.
 */
#include "ui/LoadingBlocker.h"

#include "platform/Animator.h"

namespace ew {

void LoadingBlocker::LockScreen() {
    if (_r_background) _r_background->SetActive(true);
    if (_r_animator) _r_animator->SetBool("On", true);
}

void LoadingBlocker::UnlockScreen() {
    if (_r_animator) _r_animator->SetBool("On", false);
    if (_r_background) _r_background->SetActive(false);
}

}  // namespace ew
