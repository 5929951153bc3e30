/*
 * Collects triangles and hands them to SDL in as few calls as the texture and blend mode allow,
 * without changing the order of drawing. Flat shapes and, on an accelerated renderer, images go
 * through Use, which sends the queue off when the state changes, and then append vertices and
 * indices. On the software renderer rects and images are drawn at once, after a Flush that puts
 * earlier shapes beneath them. Queued shapes reach the target only through Flush, so a frame has
 * to end with one, and a queued texture must live until then.
 */
#include "DrawBatch.h"

#include <cmath>

namespace ew {
namespace {

SDL_Color ToSdl(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// Call this before AddVertex: a Flush here empties the queue, and indices taken earlier would
// point at the wrong vertices.
void DrawBatch::Use(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture == _texture && blend == _blend) return;
    Flush();
    _texture = texture;
    _blend = blend;
}

int DrawBatch::AddVertex(Vec2 p, Color c, Vec2 uv) {
    _vertices.push_back({{p.x, p.y}, ToSdl(c), {uv.x, uv.y}});
    return static_cast<int>(_vertices.size()) - 1;
}

void DrawBatch::Fan(const Polygon& pixels, Color color) {
    if (pixels.size() < 3 || color.a == 0) return;
    // Opaque shapes need no blending, and SDL's software fill blends a
    // triangle through a scratch surface of its own: far slower.
    Use(nullptr, _software && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const int first = AddVertex(pixels[0], color);
    for (std::size_t i = 1; i < pixels.size(); ++i) AddVertex(pixels[i], color);
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4, all sharing the first point.
    for (int i = 1; i + 1 < static_cast<int>(pixels.size()); ++i) _indices.insert(_indices.end(), {first, first + i, first + i + 1});
}

void DrawBatch::Quads(const std::vector<Vec2>& pixels, Color color) {
    if (pixels.size() < 4 || color.a == 0) return;
    Use(nullptr, _software && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Points left over after the last full four are ignored: ten points draw two quads.
    for (std::size_t q = 0; q + 3 < pixels.size(); q += 4) {
        const int a = AddVertex(pixels[q], color);
        AddVertex(pixels[q + 1], color);
        AddVertex(pixels[q + 2], color);
        AddVertex(pixels[q + 3], color);
        _indices.insert(_indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
    }
}

void DrawBatch::Rect(const SDL_FRect& r, Color color) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    if (_software) {
        Flush();
        SDL_SetRenderDrawBlendMode(_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
        // The pixels whose centres it covers, as a triangle fill takes them
        // (SDL would cut a fractional rect short at its far edges).
        const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
        // The size comes from the two rounded edges, not from a rounded width, so rects that share
        // an edge meet without gap or overlap. With x 10.4 and w 5.2 the fill runs from 10 to 16,
        // six pixels; a sliver whose edges round alike draws nothing.
        const SDL_Rect px{x0, y0, static_cast<int>(std::lround(r.x + r.w)) - x0, static_cast<int>(std::lround(r.y + r.h)) - y0};
        if (px.w > 0 && px.h > 0) SDL_RenderFillRect(_renderer, &px);
        return;
    }
    Quads({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}, color);
}

void DrawBatch::Image(SDL_Texture* texture, const SDL_FRect& dst, Color tint) {
    int w = 0, h = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0) Image(texture, {0, 0, w, h}, dst, tint);
}

void DrawBatch::Image(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color tint) {
    if (!texture || tint.a == 0 || dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (_software) {
        Flush();
        // The tint stays on the texture after the copy, so it is set on each draw, white included.
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_RenderCopyF(_renderer, texture, &src, &dst);
        return;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return;
    Use(texture, SDL_BLENDMODE_BLEND);
    // Vertices take texture positions as fractions of its size: a `src` 16 wide at x 32 in a
    // texture 64 wide runs from 0.5 to 0.75.
    const float u0 = static_cast<float>(src.x) / static_cast<float>(tw), v0 = static_cast<float>(src.y) / static_cast<float>(th);
    const float u1 = static_cast<float>(src.x + src.w) / static_cast<float>(tw);
    const float v1 = static_cast<float>(src.y + src.h) / static_cast<float>(th);
    const int a = AddVertex({dst.x, dst.y}, tint, {u0, v0});
    AddVertex({dst.x + dst.w, dst.y}, tint, {u1, v0});
    AddVertex({dst.x + dst.w, dst.y + dst.h}, tint, {u1, v1});
    AddVertex({dst.x, dst.y + dst.h}, tint, {u0, v1});
    _indices.insert(_indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
}

void DrawBatch::SetClip(const SDL_Rect* clip) {
    // SDL clips when it draws, so shapes queued under the old clip have to go out first.
    Flush();
    SDL_RenderSetClipRect(_renderer, clip);
}

void DrawBatch::Flush() {
    if (_indices.empty()) return;
    // SDL blends a textured run by the texture's own mode; the renderer's mode counts only for
    // flat shapes.
    if (!_texture) SDL_SetRenderDrawBlendMode(_renderer, _blend);
    SDL_RenderGeometry(_renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
    ++_calls;
    _vertices.clear();
    _indices.clear();
}

}  // namespace ew
