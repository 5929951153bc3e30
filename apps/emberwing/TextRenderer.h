#pragma once
// Draws UI text with SDL_ttf. Text is rasterised at the frame's pixel scale so
// it stays sharp however large the window is, and each rasterised run is kept
// as a texture (keyed by text, size, colour, weight and outline) while it is
// on screen, so an unchanged HUD costs no rasterising at all.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "DrawBatch.h"
#include "RichText.h"
#include "platform/UI.h"

namespace ew {

class TextRenderer {
public:
    // The first Nanum face that opens; nullptr with `error` set when none does.
    static std::unique_ptr<TextRenderer> Create(SDL_Renderer* renderer, std::string* error);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    const std::string& FontPath() const { return _fontPath; }

    // `pixelScale` is target pixels per reference pixel for this frame and
    // `offset` the target pixel of the canvas's top-left corner; the text is
    // drawn through `batch`, in order with the shapes around it.
    void BeginFrame(float pixelScale, Vec2 offset, DrawBatch& batch);
    // Frees the textures of text that has left the screen.
    void EndFrame();

    struct Style {
        float size = 32;
        Color color = Color::Black();
        UIText::Align align = UIText::Align::MiddleCenter;
        bool outline = false;
        Color outlineColor = Color::Black();
        bool wrap = true;
        float opacity = 1;  // of the whole text, outline included: fades cost no new texture
    };
    // Lays `text` (rich-text tags allowed) out in `rect` (canvas pixels, y up).
    void Draw(std::string_view text, Rect rect, const Style& style);
    // Width of one unwrapped plain line and the line spacing, in reference pixels.
    float Width(std::string_view text, float size, bool bold = false);
    float LineHeight(float size);

private:
    TextRenderer(SDL_Renderer* renderer, std::string fontPath) : _renderer(renderer), _fontPath(std::move(fontPath)) {}
    TTF_Font* Font(float size, bool bold, int outlinePx = 0);
    int PixelSize(float size) const;
    int OutlinePixels(float size) const;

    struct Texture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0, inset = 0;  // inset: the outline's width around the glyphs
        std::int64_t lastUsed = 0;
    };
    Texture* RunTexture(const LaidRun& run, const Style& style);
    const std::vector<LaidLine>& Layout(std::string_view text, Rect rect, const Style& style);

    SDL_Renderer* _renderer;
    std::string _fontPath;
    float _scale = 1;
    Vec2 _offset;
    DrawBatch* _batch = nullptr;
    std::int64_t _frame = 0;
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::int64_t lastUsed = 0;
    };
    // By pixel size, bold and outline; a window dragged through many sizes
    // opens many, so the unused ones are closed again.
    std::map<std::tuple<int, bool, int>, OpenFont> _fonts;
    std::map<std::string, Texture> _textures;
    struct CachedLayout {
        std::vector<LaidLine> lines;
        std::int64_t lastUsed = 0;
    };
    std::map<std::string, CachedLayout> _layouts;
};

}  // namespace ew
