/*
 * Turns rich text into textured images through three caches: Draw asks Layout for the wrapped
 * lines and RunTexture for the texture of a run, and both get their faces from Font. Layout works
 * in reference pixels and rasterising in target pixels, with _scale converting between them.
 * BeginFrame has to come first: it sets the scale, offset and batch and advances the frame number
 * that cache hits stamp on their entries. EndFrame then drops the entries whose stamp is too old.
 */
#include "TextRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/Trace.h"

namespace ew {
namespace {

// Bold faces first: HUD text reads better heavy at phone size.
constexpr const char* kFontCandidates[] = {
    "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf",
    "/usr/share/fonts/truetype/nanum/NanumSquareB.ttf",
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
};

// Runs and layouts not drawn for this many frames (2 s at 40 fps) are freed.
constexpr std::int64_t kKeepFrames = 80;

// One number per colour for the cache keys: {255, 196, 84, 255} gives ffc454ff. Widening before
// the shift keeps a red of 128 or more out of the sign bit of an int.
std::uint32_t Packed(Color c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

// Glyphs are rasterised at full alpha; Draw applies the colour's own alpha together with the
// opacity.
SDL_Color Opaque(Color c) { return {c.r, c.g, c.b, 255}; }

bool AllSpaces(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

// On success TTF_Init stays in force and the destructor's TTF_Quit balances it.
std::unique_ptr<TextRenderer> TextRenderer::Create(SDL_Renderer* renderer, std::string* error) {
    if (TTF_Init() != 0) {
        if (error) *error = fmt::format("cannot start the font engine: {}", TTF_GetError());
        return nullptr;
    }
    std::vector<std::string> candidates;
    // An explicit choice is the only one tried: a typo should not silently fall back.
    if (const char* env = std::getenv("EMBERWING_FONT"); env && *env) candidates.push_back(env);
    else candidates.assign(std::begin(kFontCandidates), std::end(kFontCandidates));

    std::string tried;
    for (const auto& path : candidates) {
        if (!std::filesystem::exists(path)) {
            tried += fmt::format("\n  {} (missing)", path);
            continue;
        }
        // The size is arbitrary here: the probe only answers whether the face opens and has
        // Hangul. Font opens the sizes really drawn.
        TTF_Font* probe = TTF_OpenFont(path.c_str(), 32);
        if (!probe) {
            tried += fmt::format("\n  {} ({})", path, TTF_GetError());
            continue;
        }
        // The game's texts are Korean: a face without Hangul would draw empty boxes.
        bool hangul = TTF_GlyphIsProvided32(probe, 0xAC00) != 0;
        TTF_CloseFont(probe);
        if (!hangul) {
            tried += fmt::format("\n  {} (no Hangul glyphs)", path);
            continue;
        }
        return std::unique_ptr<TextRenderer>(new TextRenderer(renderer, path));
    }
    // No TextRenderer exists to do this in its destructor, so the failed search undoes TTF_Init
    // itself.
    TTF_Quit();
    if (error)
        *error = fmt::format("no usable Korean font (install the Nanum fonts, or set EMBERWING_FONT); tried:{}", tried);
    return nullptr;
}

// Fonts must be closed before TTF_Quit, and the textures belong to _renderer, so this object has
// to go before the SDL renderer does.
TextRenderer::~TextRenderer() {
    for (auto& [key, t] : _textures) SDL_DestroyTexture(t.texture);
    for (auto& [key, f] : _fonts) TTF_CloseFont(f.font);
    TTF_Quit();
}

void TextRenderer::BeginFrame(float pixelScale, Vec2 offset, DrawBatch& batch) {
    // Sizes are multiplied by the scale and measurements divided by it, so zero must not get
    // through.
    _scale = pixelScale > 0 ? pixelScale : 1;
    _offset = offset;
    _batch = &batch;
    ++_frame;
}

void TextRenderer::EndFrame() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // An entry last used in frame 100 survives frame 180 (100 < 100 is false) and goes in
        // frame 181. Whatever was drawn this frame carries the current number and stays.
        if (it->second.lastUsed < _frame - kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(_layouts, [&](const auto& kv) { return kv.second.lastUsed < _frame - kKeepFrames; });
    for (auto it = _fonts.begin(); it != _fonts.end();) {
        if (it->second.lastUsed < _frame - kKeepFrames) {
            TTF_CloseFont(it->second.font);
            it = _fonts.erase(it);
        } else {
            ++it;
        }
    }
}

int TextRenderer::PixelSize(float size) const { return std::max(1, static_cast<int>(std::lround(size * _scale))); }

// At size 32 and scale 1.5 this is 2.88, so 3 pixels. The floor of 1 matters because RunTexture
// and Font read 0 as "no outline".
int TextRenderer::OutlinePixels(float size) const {
    return std::max(1, static_cast<int>(std::lround(size * 0.06f * _scale)));
}

// Weight and outline are state of the TTF_Font itself, so each combination gets its own handle and
// no caller changes another's. The handle stays owned by _fonts. A failed open is not cached; the
// next call tries again.
TTF_Font* TextRenderer::Font(float size, bool bold, int outlinePx) {
    const int px = PixelSize(size);
    auto key = std::make_tuple(px, bold, outlinePx);
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        it->second.lastUsed = _frame;
        return it->second.font;
    }
    TTF_Font* f = TTF_OpenFont(_fontPath.c_str(), px);
    if (!f) {
        EngineLog::Error("Text: cannot open {} at {} px: {}", _fontPath, px, TTF_GetError());
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
    _fonts.emplace(key, OpenFont{f, _frame});
    return f;
}

// Measures at the rounded pixel size and scales back: 90 target pixels at scale 1.5 return 60.
// Empty text, a missing font or a failed measurement gives 0.
float TextRenderer::Width(std::string_view text, float size, bool bold) {
    TTF_Font* f = Font(size, bold);
    if (!f || text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w) / _scale;
}

float TextRenderer::LineHeight(float size) {
    TTF_Font* f = Font(size, false);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) / _scale : size * 1.2f;
}

// The scale is in the key because widths depend on the rounded pixel size. Unwrapped text uses -1
// for the width, so one layout serves rects of any width. Alignment is left out, as Draw applies
// it afterwards. The returned reference holds until EndFrame erases the entry; adding other
// layouts does not move it.
const std::vector<LaidLine>& TextRenderer::Layout(std::string_view text, Rect rect, const Style& style) {
    std::string key = fmt::format("{}\x1f{}\x1f{:08x}\x1f{}\x1f{}", text, style.size, Packed(style.color),
                                  style.wrap ? rect.w : -1.0f, _scale);
    auto it = _layouts.find(key);
    if (it == _layouts.end()) {
        FontMetrics metrics{
            [this](std::string_view t, float size, bool bold) { return Width(t, size, bold); },
            [this](float size) {
                TTF_Font* f = Font(size, false);
                return f ? static_cast<float>(TTF_FontAscent(f)) / _scale : size * 0.8f;
            },
            [this](float size) { return LineHeight(size); },
        };
        auto lines = ParseRichText(text, {style.size, style.color, false});
        it = _layouts.emplace(std::move(key), CachedLayout{WrapRichText(lines, style.wrap ? rect.w : 0, metrics), 0})
                 .first;
    }
    it->second.lastUsed = _frame;
    return it->second.lines;
}

// Returns nullptr when there is nothing to draw or a step fails, and Draw skips that run. The
// pointer is into _textures, which keeps ownership.
TextRenderer::Texture* TextRenderer::RunTexture(const LaidRun& run, const Style& style) {
    if (run.text.empty() || AllSpaces(run.text)) return nullptr;
    const int outlinePx = style.outline ? OutlinePixels(run.style.size) : 0;
    // Opacity is not part of the key, so a fade reuses its texture. Without an outline the outline
    // colour counts as 0, so plain runs share a texture whatever that colour is set to.
    std::string key = fmt::format("{}\x1f{}\x1f{:08x}\x1f{}\x1f{}\x1f{:08x}", run.text, PixelSize(run.style.size),
                                  Packed(run.style.color), run.style.bold, outlinePx,
                                  outlinePx ? Packed(style.outlineColor) : 0u);
    if (auto it = _textures.find(key); it != _textures.end()) {
        it->second.lastUsed = _frame;
        return &it->second;
    }
    TTF_Font* font = Font(run.style.size, run.style.bold);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.text.c_str(), Opaque(run.style.color));
    if (!surface) {
        EngineLog::Error("Text: cannot draw \"{}\": {}", run.text, TTF_GetError());
        return nullptr;
    }
    if (outlinePx > 0) {
        // The outline face draws each glyph grown by the outline; the plain
        // glyphs go on top, shifted by the same width.
        TTF_Font* outlineFont = Font(run.style.size, run.style.bold, outlinePx);
        SDL_Surface* outer =
            outlineFont ? TTF_RenderUTF8_Blended(outlineFont, run.text.c_str(), Opaque(style.outlineColor)) : nullptr;
        if (outer) {
            SDL_Rect at{outlinePx, outlinePx, surface->w, surface->h};
            // Blending leaves the outline visible under the transparent pixels of the plain
            // glyphs; a straight copy would wipe it out.
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(surface, nullptr, outer, &at);
            SDL_FreeSurface(surface);
            // Ownership moves to the combined surface, so the single SDL_FreeSurface below is
            // right with or without an outline.
            surface = outer;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    Texture t;
    t.texture = texture;
    t.w = surface->w;
    t.h = surface->h;
    t.inset = outlinePx > 0 && surface->w > 0 ? outlinePx : 0;
    t.lastUsed = _frame;
    // Freed before the texture is checked, so the failure path does not leak it; width and height
    // have been read by now.
    SDL_FreeSurface(surface);
    if (!texture) {
        EngineLog::Error("Text: cannot make a texture: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &_textures.emplace(std::move(key), t).first->second;
}

// Before the first BeginFrame there is no batch, and nothing is drawn.
void TextRenderer::Draw(std::string_view text, Rect rect, const Style& style) {
    if (text.empty() || style.color.a == 0 || style.opacity <= 0 || !_batch) return;
    const auto& lines = Layout(text, rect, style);
    float total = 0;
    for (const auto& l : lines) total += l.height;

    using A = UIText::Align;
    const A a = style.align;
    // Whatever is neither upper nor lower is centred vertically, and whatever is neither left nor
    // right is centred horizontally.
    const bool upper = a == A::UpperLeft || a == A::UpperCenter || a == A::UpperRight;
    const bool lower = a == A::LowerLeft || a == A::LowerCenter || a == A::LowerRight;
    const bool left = a == A::UpperLeft || a == A::MiddleLeft || a == A::LowerLeft;
    const bool right = a == A::UpperRight || a == A::MiddleRight || a == A::LowerRight;

    // Line tops measured downward from the rect's top edge, in reference pixels.
    float y = upper ? 0 : (lower ? rect.h - total : (rect.h - total) / 2);
    // Flips the y-up rect: on a canvas 1000 high, y = 100 and h = 50 put the top edge 850 below
    // the canvas top.
    const float rectTop = kCanvasHeight - (rect.y + rect.h);  // y-down
    for (const auto& line : lines) {
        float x = left ? 0 : (right ? rect.w - line.width : (rect.w - line.width) / 2);
        float baseline = rectTop + y + line.ascent;
        for (const auto& run : line.runs) {
            Texture* t = RunTexture(run, style);
            if (!t) continue;
            // The face without outline gives the ascent that puts runs of different sizes on one
            // baseline; subtracting the inset below makes up for the outline's border.
            TTF_Font* f = Font(run.style.size, run.style.bold);
            float ascent = f ? static_cast<float>(TTF_FontAscent(f)) / _scale : run.style.size * 0.8f;
            // Whole pixels keep hinted glyphs crisp.
            SDL_FRect dst{_offset.x + std::round((rect.x + x + run.x) * _scale) - static_cast<float>(t->inset),
                          _offset.y + std::round((baseline - ascent) * _scale) - static_cast<float>(t->inset),
                          static_cast<float>(t->w), static_cast<float>(t->h)};
            // A run alpha of 200 at opacity 0.5 gives 100. The image tint is white because the
            // colours are already in the texture.
            const auto alpha =
                static_cast<std::uint8_t>(std::lround(run.style.color.a * std::clamp(style.opacity, 0.0f, 1.0f)));
            _batch->Image(t->texture, dst, {255, 255, 255, alpha});
        }
        y += line.height;
    }
}

}  // namespace ew
