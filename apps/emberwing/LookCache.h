#pragma once
// Looks drawn once into textures: a unit, a breath, an icon or a panel is
// filled shape by shape the first time it is shown at a size (and a facing,
// a turn), and after that it is one textured quad a frame. A look not shown
// for a while is freed, so the looks of monsters long gone cost no memory.
//
// For an accelerated renderer the looks share a few large atlas pages: quads
// of different looks then go to the GPU in one draw, where each texture of
// its own would be a draw call. SDL's software renderer gains nothing from
// that (it copies quad by quad) and would only hold the pages' empty space,
// so there every look has its own texture.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Geometry.h"

namespace ew {

class LookCache {
public:
    // One shape of a look, in pixels around the look's anchor (y down): a
    // fill, and when `thickness` > 0 the outline band around it.
    struct Shape {
        Polygon poly;
        Color fill;
        Color outline;
        float thickness = 0;  // pixels
    };
    struct Look {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        SDL_Texture* flash = nullptr;  // white where the fills are: a hit flash; only when asked for
        SDL_Rect flashSrc{};
        int w = 0, h = 0;
        Vec2 anchor;  // the anchor's place in the look, pixels from its top-left corner
        std::int64_t lastUsed = 0;
        std::size_t bytes = 0;  // of textures of its own
        int page = -1, flashPage = -1;  // the atlas pages they lie on, or -1
    };

    LookCache(SDL_Renderer* renderer, bool atlas) : _renderer(renderer), _atlas(atlas) {}
    ~LookCache();
    LookCache(const LookCache&) = delete;
    LookCache& operator=(const LookCache&) = delete;

    // The look drawn under `key` (marked as used this frame), or nullptr.
    const Look* Find(const std::string& key);
    // Draws `shapes` under `key`. nullptr when there is nothing to see or the
    // texture cannot be made (then the caller draws the shapes itself).
    const Look* Add(const std::string& key, const std::vector<Shape>& shapes, bool withFlash);

    // Frees the looks not used for a while.
    void EndFrame();
    // Everything goes (the renderer's pixel scale changed).
    void Clear();

    std::size_t Count() const { return _looks.size(); }
    // Texture memory held: the looks' own textures and the atlas pages.
    std::size_t Bytes() const { return _bytes + _pages.size() * kPageBytes; }

private:
    static constexpr int kPageSide = 1024;
    static constexpr std::size_t kPageBytes = std::size_t{kPageSide} * kPageSide * 4;
    struct Shelf {
        int y, h, x;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        std::vector<Shelf> shelves;
        int top = 0;  // below the last shelf
        std::int64_t lastUsed = 0;
        int looks = 0;  // pictures on it now
    };

    SDL_Texture* MakeTexture(int w, int h, const std::vector<std::uint32_t>& pixels);
    // A place for a w x h picture (its transparent border included) on a
    // page, uploading it there: the page's texture and the picture's rect.
    bool PlaceOnPage(int w, int h, const std::vector<std::uint32_t>& pixels, SDL_Texture** texture, SDL_Rect* rect,
                     int* page);
    bool Allocate(Page& page, int w, int h, SDL_Rect* rect);
    void Free(const Look& look);
    // Frees every look with a picture on `page` and empties it.
    void StartOver(int page);

    SDL_Renderer* _renderer;
    bool _atlas;
    std::unordered_map<std::string, Look> _looks;
    std::vector<Page> _pages;
    std::int64_t _frame = 0;
    std::size_t _bytes = 0;
};

}  // namespace ew
