#pragma once
// Looks drawn once into textures: a unit, a breath, an icon or a panel is
// filled shape by shape the first time it is shown at a size (and a facing,
// a turn), and after that it is one textured quad a frame. A look not shown
// for a while is freed, so the looks of monsters long gone cost no memory.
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
        SDL_Texture* flash = nullptr;  // white where the fills are: a hit flash; only when asked for
        int w = 0, h = 0;
        Vec2 anchor;  // the anchor's place in the texture, pixels from its top-left corner
        std::int64_t lastUsed = 0;
        std::size_t bytes = 0;
    };

    explicit LookCache(SDL_Renderer* renderer) : _renderer(renderer) {}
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
    std::size_t Bytes() const { return _bytes; }

private:
    SDL_Texture* MakeTexture(int w, int h, const std::vector<std::uint32_t>& pixels);

    SDL_Renderer* _renderer;
    std::unordered_map<std::string, Look> _looks;
    std::int64_t _frame = 0;
    std::size_t _bytes = 0;
};

}  // namespace ew
