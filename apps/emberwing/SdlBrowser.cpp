/*
 * Opens web addresses through SDL, reporting failure by a logged warning and false.
 */
#include "SdlBrowser.h"

#include <SDL.h>

#include "platform/Trace.h"

namespace ew {

bool SdlBrowser::OpenWebAddress(const std::string& address) {
    // SDL returns 0 once the launch is requested; the page may still fail to load.
    if (SDL_OpenURL(address.c_str()) != 0) {
        EngineLog::Warning("Browser: cannot open {}: {}", address, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace ew
