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
// Sixteen megabytes of pages at the most; more looks than fit are drawn anew.
constexpr std::size_t kMaxPages = 4;

}  // namespace

LookCache::~LookCache() { Clear(); }

const LookCache::Look* LookCache::Find(const std::string& key) {
    auto it = _looks.find(key);
    if (it == _looks.end()) return nullptr;
    it->second.lastUsed = _frame;
    for (int page : {it->second.page, it->second.flashPage})
        if (page >= 0) _pages[static_cast<std::size_t>(page)].lastUsed = _frame;
    return &it->second;
}

SDL_Texture* LookCache::MakeTexture(int w, int h, const std::vector<std::uint32_t>& pixels) {
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        EngineLog::Warning("Renderer: cannot make a {}x{} look texture: {}", w, h, SDL_GetError());
        return nullptr;
    }
    if (!pixels.empty()) SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Shown at its own size on whole pixels; nearest keeps it exactly as drawn.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

bool LookCache::Allocate(Page& page, int w, int h, SDL_Rect* rect) {
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves)
        if (h <= shelf.h && shelf.x + w <= kPageSide && (!best || shelf.h < best->h)) best = &shelf;
    if (!best) {
        // Shelves come in steps of 16 rows, so looks of about one height share one.
        const int shelfH = std::min(kPageSide, (h + 15) / 16 * 16);
        if (page.top + shelfH > kPageSide) return false;
        page.shelves.push_back({page.top, shelfH, 0});
        page.top += shelfH;
        best = &page.shelves.back();
    }
    *rect = {best->x, best->y, w, h};
    best->x += w;
    return true;
}

bool LookCache::PlaceOnPage(int w, int h, const std::vector<std::uint32_t>& pixels, SDL_Texture** texture,
                            SDL_Rect* rect, int* pageIndex) {
    int chosen = -1;
    for (std::size_t i = 0; i < _pages.size() && chosen < 0; ++i)
        if (Allocate(_pages[i], w, h, rect)) chosen = static_cast<int>(i);
    if (chosen < 0 && _pages.size() < kMaxPages) {
        Page page;
        page.texture = MakeTexture(kPageSide, kPageSide, {});
        if (page.texture && Allocate(page, w, h, rect)) {
            _pages.push_back(std::move(page));
            chosen = static_cast<int>(_pages.size()) - 1;
        } else if (page.texture) {
            SDL_DestroyTexture(page.texture);
        }
    }
    if (chosen < 0) {
        // All pages full: the one longest unused starts over, its looks to be
        // drawn again when they are next shown. Not one drawn this frame or
        // the last, whose quads may still be on their way.
        int oldest = -1;
        for (std::size_t i = 0; i < _pages.size(); ++i)
            if (_pages[i].lastUsed < _frame - 1 && (oldest < 0 || _pages[i].lastUsed < _pages[static_cast<std::size_t>(oldest)].lastUsed))
                oldest = static_cast<int>(i);
        if (oldest < 0) return false;
        StartOver(oldest);
        if (!Allocate(_pages[static_cast<std::size_t>(oldest)], w, h, rect)) return false;
        chosen = oldest;
    }
    Page& page = _pages[static_cast<std::size_t>(chosen)];
    SDL_UpdateTexture(page.texture, rect, pixels.data(), w * 4);
    page.lastUsed = _frame;
    *texture = page.texture;
    *pageIndex = chosen;
    return true;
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

    // On a page a look keeps a transparent border of one pixel, so that its
    // neighbours never bleed into it.
    const bool onPage = _atlas && w + 2 <= kPageSide / 2 && h + 2 <= kPageSide / 2;
    const int border = onPage ? 1 : 0;
    ShapeRaster raster(w + 2 * border, h + 2 * border,
                       {static_cast<float>(x0 - border), static_cast<float>(y0 - border)});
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
    auto place = [&](const std::vector<std::uint32_t>& pixels, SDL_Texture** texture, SDL_Rect* src, int* page) {
        if (onPage) {
            SDL_Rect rect;
            if (PlaceOnPage(w + 2, h + 2, pixels, texture, &rect, page)) {
                *src = {rect.x + 1, rect.y + 1, w, h};
                ++_pages[static_cast<std::size_t>(*page)].looks;
                return true;
            }
            // No room on the pages this frame: a texture of its own.
            std::vector<std::uint32_t> inner(static_cast<std::size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                std::copy_n(&pixels[static_cast<std::size_t>(y + 1) * (w + 2) + 1], w, &inner[static_cast<std::size_t>(y) * w]);
            *texture = MakeTexture(w, h, inner);
        } else {
            *texture = MakeTexture(w, h, pixels);
        }
        *src = {0, 0, w, h};
        if (*texture) look.bytes += static_cast<std::size_t>(w) * h * 4;
        return *texture != nullptr;
    };
    if (!place(raster.Pixels(), &look.texture, &look.src, &look.page)) return nullptr;
    if (withFlash && !place(raster.FlashPixels(), &look.flash, &look.flashSrc, &look.flashPage)) look.flash = nullptr;
    look.lastUsed = _frame;
    if (auto old = _looks.find(key); old != _looks.end()) {
        Free(old->second);
        _looks.erase(old);
    }
    _bytes += look.bytes;
    return &_looks.insert_or_assign(key, look).first->second;
}

void LookCache::Free(const Look& look) {
    // A picture on a page leaves its space there until the page starts over.
    if (look.page < 0) SDL_DestroyTexture(look.texture);
    else --_pages[static_cast<std::size_t>(look.page)].looks;
    if (look.flash && look.flashPage < 0) SDL_DestroyTexture(look.flash);
    else if (look.flash) --_pages[static_cast<std::size_t>(look.flashPage)].looks;
    _bytes -= look.bytes;
}

void LookCache::StartOver(int page) {
    for (auto it = _looks.begin(); it != _looks.end();) {
        if (it->second.page == page || it->second.flashPage == page) {
            Free(it->second);
            it = _looks.erase(it);
        } else {
            ++it;
        }
    }
    Page& p = _pages[static_cast<std::size_t>(page)];
    p.shelves.clear();
    p.top = 0;
}

void LookCache::EndFrame() {
    const bool over = _bytes > kBudgetBytes;
    for (auto it = _looks.begin(); it != _looks.end();) {
        const Look& l = it->second;
        if (l.lastUsed < _frame - kKeepFrames || (over && l.lastUsed < _frame)) {
            Free(l);
            it = _looks.erase(it);
        } else {
            ++it;
        }
    }
    // A page whose looks have all gone is empty again.
    for (Page& page : _pages)
        if (page.looks == 0) {
            page.shelves.clear();
            page.top = 0;
        }
    ++_frame;
}

void LookCache::Clear() {
    for (auto& [key, l] : _looks) Free(l);
    _looks.clear();
    for (Page& page : _pages) SDL_DestroyTexture(page.texture);
    _pages.clear();
    _bytes = 0;
}

}  // namespace ew
