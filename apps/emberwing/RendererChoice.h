#pragma once
// Which SDL renderer draws the game. Without a GPU to draw with, SDL's
// accelerated renderer runs on a software rasteriser (llvmpipe): a GL driver
// with a compiler in it, some 60 MB, that draws this game no faster than
// SDL's own software renderer does. So unless told otherwise the game takes
// the software renderer then, and the accelerated one only on a real GPU.
//
// EMBERWING_RENDERER=software or =accelerated forces one; =auto (or unset)
// chooses as above.
#include <SDL.h>

#include <string>

namespace ew {

class GlProbe;

class RendererChoice {
public:
    enum class Kind { Auto, Software, Accelerated };

    // The choice EMBERWING_RENDERER asks for; false, with the reason, for a
    // value that names no renderer.
    static bool FromEnvironment(Kind* kind, std::string* error);
    static const char* Name(Kind kind);

    // Whether the choice needs to know which GL the accelerated renderer
    // would run on (a GlProbe started before SDL answers that).
    static bool NeedsProbe(Kind kind, bool offscreen) { return kind == Kind::Auto && !offscreen && HasGpuDevice(); }

    // Makes the renderer for `window`. `offscreen` (screenshots, benchmarks)
    // takes the software renderer unless the accelerated one is forced, so
    // pictures come out the same on every machine. `probe` says which GL the
    // accelerated renderer would run on; without one it is made and asked
    // here. `chosen` says which renderer it is and why. nullptr, with the
    // reason, when none can be made.
    static SDL_Renderer* Create(SDL_Window* window, Kind kind, bool offscreen, GlProbe* probe, std::string* chosen,
                                std::string* error);

    // The GL renderer string when `renderer` draws with GL, else empty.
    static std::string GlRendererName(SDL_Renderer* renderer);
    // Whether a GL renderer string names a rasteriser that runs on the CPU.
    static bool IsSoftwareRasteriser(const std::string& glRenderer);
    // Whether the machine shows a GPU device a GL driver could use.
    static bool HasGpuDevice();
};

}  // namespace ew
