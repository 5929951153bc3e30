#include "LookCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ShapeRaster.h"
#include "platform/Trace.h"

namespace ew {
namespace {

// Three seconds at 40 fps: a look that comes back (the next monster of the
// same kind, a breath's next turn) is still there; one that does not goes.
constexpr std::int64_t kKeepFrames = 120;
// Above this, every look not on screen this frame goes at once.
constexpr std::size_t kBudgetBytes = 24u << 20;
// A look this large would be a mistake in its size; it is drawn as shapes.
constexpr int kMaxSide = 2048;

}  // namespace

LookCache::~LookCache() { Clear(); }

const LookCache::Look* LookCache::Find(const std::string& key) {
    auto it = _looks.find(key);
    if (it == _looks.end()) return nullptr;
    it->second.lastUsed = _frame;
    return &it->second;
}

SDL_Texture* LookCache::MakeTexture(int w, int h, const std::vector<std::uint32_t>& pixels) {
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        EngineLog::Warning("Renderer: cannot make a {}x{} look texture: {}", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Shown at its own size on whole pixels; nearest keeps it exactly as drawn.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

const LookCache::Look* LookCache::Add(const std::string& key, const std::vector<Shape>& shapes, bool withFlash) {
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    auto grow = [&](const Polygon& poly) {
        for (Vec2 p : poly) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    };
    std::vector<std::vector<Vec2>> bands(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        if (s.poly.size() < 3) continue;
        if (s.fill.a > 0) grow(s.poly);
        if (s.thickness > 0 && s.outline.a > 0) {
            bands[i] = OutlineQuads(s.poly, s.thickness);
            grow(bands[i]);
        }
    }
    if (minX > maxX || minY > maxY) return nullptr;
    const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
    const int w = static_cast<int>(std::ceil(maxX)) - x0, h = static_cast<int>(std::ceil(maxY)) - y0;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;

    ShapeRaster raster(w, h, {static_cast<float>(x0), static_cast<float>(y0)});
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        if (s.poly.size() < 3) continue;
        raster.Fill(s.poly, s.fill, true);
        for (std::size_t q = 0; q + 3 < bands[i].size(); q += 4)
            raster.Fill({bands[i][q], bands[i][q + 1], bands[i][q + 2], bands[i][q + 3]}, s.outline, false);
    }
    Look look;
    look.w = w;
    look.h = h;
    look.anchor = {static_cast<float>(-x0), static_cast<float>(-y0)};
    look.texture = MakeTexture(w, h, raster.Pixels());
    if (!look.texture) return nullptr;
    if (withFlash) look.flash = MakeTexture(w, h, raster.FlashPixels());
    look.bytes = static_cast<std::size_t>(w) * h * 4 * (look.flash ? 2 : 1);
    look.lastUsed = _frame;
    if (auto old = _looks.find(key); old != _looks.end()) {
        SDL_DestroyTexture(old->second.texture);
        if (old->second.flash) SDL_DestroyTexture(old->second.flash);
        _bytes -= old->second.bytes;
    }
    _bytes += look.bytes;
    return &_looks.insert_or_assign(key, look).first->second;
}

void LookCache::EndFrame() {
    const bool over = _bytes > kBudgetBytes;
    for (auto it = _looks.begin(); it != _looks.end();) {
        const Look& l = it->second;
        if (l.lastUsed < _frame - kKeepFrames || (over && l.lastUsed < _frame)) {
            SDL_DestroyTexture(l.texture);
            if (l.flash) SDL_DestroyTexture(l.flash);
            _bytes -= l.bytes;
            it = _looks.erase(it);
        } else {
            ++it;
        }
    }
    ++_frame;
}

void LookCache::Clear() {
    for (auto& [key, l] : _looks) {
        SDL_DestroyTexture(l.texture);
        if (l.flash) SDL_DestroyTexture(l.flash);
    }
    _looks.clear();
    _bytes = 0;
}

}  // namespace ew
