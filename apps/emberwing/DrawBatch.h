#pragma once
// Everything a frame draws goes through here, in order: flat shapes, upright
// rects and textured quads (looks and text), all in target pixels (y down).
// Consecutive draws that can share one SDL_RenderGeometry call do, which is
// what an accelerated renderer needs (every call is a draw of its own). SDL's
// software renderer gets what it is fast at instead: opaque shapes unblended,
// rects as rect fills and quads as plain blits.
#include <SDL.h>

#include <vector>

#include "Geometry.h"

namespace ew {

class DrawBatch {
public:
    DrawBatch(SDL_Renderer* renderer, bool software) : _renderer(renderer), _software(software) {}

    bool Software() const { return _software; }

    // A convex polygon, filled as a fan from its first point.
    void Fan(const Polygon& pixels, Color color);
    // Quads, four points each in order around the quad.
    void Quads(const std::vector<Vec2>& pixels, Color color);
    void Rect(const SDL_FRect& rect, Color color);
    // `texture` (its `src` rect) stretched over `dst`, its colour and alpha
    // multiplied by `tint`.
    void Image(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color tint = Color::White());
    // The whole of `texture`.
    void Image(SDL_Texture* texture, const SDL_FRect& dst, Color tint = Color::White());

    // Limits what follows to `clip` (nullptr: the whole target).
    void SetClip(const SDL_Rect* clip);
    // Hands what is queued to SDL.
    void Flush();

    // SDL_RenderGeometry calls made since the last reset: what batching saves.
    int Calls() const { return _calls; }
    void ResetCalls() { _calls = 0; }

private:
    // Starts or continues the queued run for `texture` drawn with `blend`.
    void Use(SDL_Texture* texture, SDL_BlendMode blend);
    int AddVertex(Vec2 p, Color c, Vec2 uv = {});

    SDL_Renderer* _renderer;
    bool _software;
    SDL_Texture* _texture = nullptr;
    SDL_BlendMode _blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    int _calls = 0;
};

}  // namespace ew
