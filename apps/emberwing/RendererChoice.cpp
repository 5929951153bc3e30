/*
 * Creates the SDL renderer for a window, software or accelerated, and words the reason for the
 * choice in `chosen`. A kind asked for outright goes straight to its maker, and a failure there
 * comes back as null with `error` filled. Auto narrows the choice in steps: offscreen drawing,
 * then whether a GPU device exists, then either the probe's answer or, without a probe, a trial
 * accelerated renderer. The name GL reports for itself decides whether an accelerated renderer
 * really runs on a GPU.
 */
#include "RendererChoice.h"

#include "GlProbe.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

namespace ew {
namespace {

constexpr const char* kEnv = "EMBERWING_RENDERER";

std::string Lower(std::string_view s) {
    std::string out(s);
    // Taking unsigned char matters: std::tolower is undefined for negative values, which a plain
    // char above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

SDL_Renderer* MakeSoftware(SDL_Window* window, std::string* error) {
    // SDL would otherwise show the software renderer's picture through a GL
    // texture of its own, loading the very driver this choice avoids.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r && error) *error = fmt::format("cannot create the software renderer: {}", SDL_GetError());
    return r;
}

SDL_Renderer* MakeAccelerated(SDL_Window* window, std::string* error) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r && error) *error = fmt::format("cannot create an accelerated renderer: {}", SDL_GetError());
    return r;
}

std::string Described(SDL_Renderer* r, std::string_view why) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    std::string name = info.name ? info.name : "?";
    // Only GL renderers add a second name, so a result reads "software (no GPU device)" or "opengl
    // on <GL name> (a GPU draws)".
    if (const std::string gl = RendererChoice::GlRendererName(r); !gl.empty()) name += " on " + gl;
    return fmt::format("{} ({})", name, why);
}

}  // namespace

bool RendererChoice::FromEnvironment(Kind* kind, std::string* error) {
    const char* env = std::getenv(kEnv);
    // An unset variable reads as empty and so means auto; "Software" matches too, as the value is
    // lowered first.
    const std::string v = Lower(env ? env : "");
    if (v.empty() || v == "auto") *kind = Kind::Auto;
    else if (v == "software") *kind = Kind::Software;
    else if (v == "accelerated") *kind = Kind::Accelerated;
    else {
        // `env` cannot be null here, since null took the first branch. It is printed as typed, and
        // `*kind` keeps its old value.
        if (error) *error = fmt::format("{}={} names no renderer: use software, accelerated or auto", kEnv, env);
        return false;
    }
    return true;
}

const char* RendererChoice::Name(Kind kind) {
    switch (kind) {
        case Kind::Auto: return "auto";
        case Kind::Software: return "software";
        case Kind::Accelerated: return "accelerated";
    }
    return "?";
}

std::string RendererChoice::GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    // A prefix test, so "opengl", "opengles" and "opengles2" all pass, while "direct3d" or
    // "software" gives an empty name.
    if (std::string_view(info.name).rfind("opengl", 0) != 0) return {};
    // SDL's GL renderers leave their context current.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

bool RendererChoice::IsSoftwareRasteriser(const std::string& glRenderer) {
    const std::string s = Lower(glRenderer);
    // These must stay in lower case, because they are searched for in the lowered name: "LLVMpipe
    // (...)" becomes "llvmpipe (...)" and matches.
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (s.find(cpu) != std::string::npos) return true;
    return false;
}

bool RendererChoice::HasGpuDevice() {
#ifdef __linux__
    // Mesa and the vendor drivers draw through these; without any, GL can only
    // be a software rasteriser.
    std::error_code ec;
    // With `ec` passed, a missing /dev/dri gives an empty range instead of an exception, and the
    // check below still runs.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return true;
#endif
}

SDL_Renderer* RendererChoice::Create(SDL_Window* window, Kind kind, bool offscreen, GlProbe* probe,
                                     std::string* chosen, std::string* error) {
    SDL_Renderer* r = nullptr;
    switch (kind) {
        case Kind::Software:
            r = MakeSoftware(window, error);
            if (r && chosen) *chosen = Described(r, fmt::format("{}=software", kEnv));
            return r;
        case Kind::Accelerated:
            r = MakeAccelerated(window, error);
            if (r && chosen) *chosen = Described(r, fmt::format("{}=accelerated", kEnv));
            return r;
        case Kind::Auto: break;
    }
    // Tested only after the explicit kinds, so a kind asked for by name also holds for offscreen
    // drawing.
    if (offscreen) {
        r = MakeSoftware(window, error);
        if (r && chosen) *chosen = Described(r, "offscreen pictures are drawn the same everywhere");
        return r;
    }
    if (!HasGpuDevice()) {
        r = MakeSoftware(window, error);
        if (r && chosen) *chosen = Described(r, "no GPU device");
        return r;
    }
    std::string why;
    if (probe) {
        // Three answers are told apart: no value means no answer in time, an empty string means no
        // accelerated renderer starts, and anything else is the GL name to judge.
        const std::optional<std::string> gl = probe->Answer();
        if (gl && !gl->empty() && !IsSoftwareRasteriser(*gl)) {
            r = MakeAccelerated(window, error);
            if (r && chosen) *chosen = Described(r, "a GPU draws");
            return r;
        }
        why = !gl ? "the GL driver did not answer in time"
                  : gl->empty() ? "no accelerated renderer starts here"
                                : fmt::format("the accelerated renderer runs on {}, a software rasteriser", *gl);
        r = MakeSoftware(window, error);
        if (r && chosen) *chosen = Described(r, why);
        return r;
    }
    // The failure text goes into `why`, not `error`, because it is not final: it becomes the
    // reason given for the software renderer below.
    r = MakeAccelerated(window, &why);
    if (r) {
        const std::string gl = GlRendererName(r);
        // An empty name counts as a GPU here, so a renderer that is not GL, such as Direct3D, is
        // kept.
        if (!IsSoftwareRasteriser(gl)) {
            if (chosen) *chosen = Described(r, "a GPU draws");
            return r;
        }
        why = fmt::format("the accelerated renderer runs on {}, a software rasteriser", gl);
        // SDL allows one renderer per window, so the trial one has to go before the software one
        // is created.
        SDL_DestroyRenderer(r);
    }
    r = MakeSoftware(window, error);
    if (r && chosen) *chosen = Described(r, why);
    return r;
}

}  // namespace ew
