/*
 * Draws a frame of the game, laid out in canvas pixels with y up, into the window or an offscreen
 * frame. Draw works out the scale and letterbox offset in _place, which the other drawing code
 * relies on, then draws the world, the UI and the notice through _batch and flushes it. Most
 * figures and panels are drawn once into LookCache under a text key naming all that shapes them,
 * and later shown as one quad; scenery is painted into tiles kept in the same way. Both caches
 * belong to one pixel scale and are emptied when it changes. SavePicture needs UseFrame and Draw
 * before it, while Present shows whatever Draw left.
 */
#include "Renderer.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>

#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Trace.h"
#include "platform/UnitLook.h"
#include "SpriteLooks.h"

namespace ew {
namespace {

constexpr float kSpriteOutline = 3.0f;  // canvas pixels, whatever the sprite's size
constexpr float kLookOutline = 2.5f;
constexpr Color kUnitOutline{34, 26, 40, 255};
constexpr Color kDisabledDim{0, 0, 0, 110};
// World units at scale 1: a hit flash's transform scale sizes it by unit type.
constexpr float kHitFlashSize = 1.6f, kDeathPuffSize = 2.0f;
constexpr double kGhostSeconds = 0.45;
// An effect plays through this many cached steps: closer together than the
// frames it is shown in.
constexpr int kEffectSteps = 32;
// A spinning breath turns a third of a turn a frame; finer steps would only
// make more looks to cache.
constexpr float kSpinAngleStep = 10, kTurnAngleStep = 3;

// Rects that do not overlap give a size of zero rather than a negative one: x from 0 to 10 against
// 20 to 25 gives x 20 and width 0.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A breath's sprites sit on children of the object that animates them.
const Animator* AnimatorAbove(const GameObject& obj) {
    // The search starts at the object itself and climbs, so the nearest animator wins.
    for (const GameObject* g = &obj; g; g = g->Parent())
        if (const auto* a = g->GetComponent<Animator>()) return a;
    return nullptr;
}

Polygon ImageShape(const UIImage& image) {
    Rect r = image.CanvasRect();
    return image.cornerRadius > 0 ? RoundedBoxPolygon(r, image.cornerRadius) : BoxPolygon(r);
}

// Exact comparisons on purpose: only edges that run horizontal, vertical, horizontal, vertical in
// that order count. Points 0 and 2 are then opposite corners, which FillFan builds its rect from.
bool IsUprightBox(const Polygon& p) {
    return p.size() == 4 && p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
}

// Red ends up in the top byte and alpha in the lowest, so {34, 26, 40, 255} prints as 221a28ff in
// a look's key.
std::uint32_t Packed(Color c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

// Quarter pixels: sizes that differ by less draw the same look.
long Quarter(float v) { return std::lround(v * 4); }

// A counter-clockwise turn where y points up: {1, 0} with the cosine and sine of 90 degrees
// becomes {0, 1}.
Vec2 Turned(Vec2 p, Vec2 cosSin) { return {p.x * cosSin.x - p.y * cosSin.y, p.x * cosSin.y + p.y * cosSin.x}; }

Vec2 CosSin(float degrees) {
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(rad), std::sin(rad)};
}

Color WithAlpha(Color c, float alpha) {
    c.a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    return c;
}

// A renderer whose info cannot be read counts as accelerated, and so gets atlas pages for its
// looks.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, TextRenderer& text)
    : _renderer(renderer), _text(text), _batch(renderer, IsSoftware(renderer)), _looks(renderer, !IsSoftware(renderer)) {}

// The scenery tiles and the frame are bare SDL textures, freed by hand here. This has to happen
// while the SDL renderer still exists, since destroying that frees its textures as well.
Renderer::~Renderer() {
    FreeScenery(true);
    if (_frame) SDL_DestroyTexture(_frame);
}

// Switches drawing to an offscreen frame of `scale` times the canvas, limited to 1 to 4. The new
// texture is made before the old one is destroyed, so a failure leaves the former frame and its
// size in use.
bool Renderer::UseFrame(float scale, std::string* error) {
    scale = std::clamp(scale, 1.0f, 4.0f);
    if (_frame && scale == _frameScale) return true;
    int w = static_cast<int>(std::lround(kCanvasWidth * scale)), h = static_cast<int>(std::lround(kCanvasHeight * scale));
    SDL_Texture* frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame) {
        if (error) *error = fmt::format("cannot create a {}x{} frame: {}", w, h, SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    // The frame replaces what is under it in Present, so its alpha must not take part.
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    if (_frame) SDL_DestroyTexture(_frame);
    _frame = frame;
    _frameW = w;
    _frameH = h;
    _frameScale = scale;
    return true;
}

// The smaller of the two ratios fits the whole canvas in, and the rest is split evenly. A target
// twice the canvas's width and three times its height gets scale 2, with half a canvas height of
// bar above and below. An empty target returns early with the default placement instead of a scale
// of 0.
Renderer::Placement Renderer::PlacementFor(int w, int h) const {
    Placement p;
    if (w <= 0 || h <= 0) return p;
    p.scale = std::min(static_cast<float>(w) / kCanvasWidth, static_cast<float>(h) / kCanvasHeight);
    // Whole pixels, so the looks and the text land on the pixel grid.
    p.offset = {std::floor((static_cast<float>(w) - kCanvasWidth * p.scale) / 2),
                std::floor((static_cast<float>(h) - kCanvasHeight * p.scale) / 2)};
    return p;
}

// Undoes the placement step by step: window coordinates to output pixels, then off with the
// letterbox offset and scale, then y turned to point up. At scale 2 with no offset, a point 100
// pixels down is 50 below the canvas's top. Points on the bars come out beyond the canvas's edges.
Vec2 Renderer::WindowToCanvas(float x, float y) const {
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(_renderer, &outW, &outH);
    if (SDL_Window* window = SDL_RenderGetWindow(_renderer)) SDL_GetWindowSize(window, &winW, &winH);
    // On a high-density display the window's coordinates are not its pixels.
    const float px = winW > 0 ? x * static_cast<float>(outW) / static_cast<float>(winW) : x;
    const float py = winH > 0 ? y * static_cast<float>(outH) / static_cast<float>(winH) : y;
    const Placement p = PlacementFor(outW, outH);
    return {(px - p.offset.x) / p.scale, kCanvasHeight - (py - p.offset.y) / p.scale};
}

// Draws into the offscreen frame when UseFrame has made one, else into the window's back buffer.
// Placement, cache clearing and clip must be settled before anything is drawn, because looks, text
// and scenery are all made at _place.scale.
void Renderer::Draw(Game& game) {
    int w = 0, h = 0;
    if (_frame) {
        SDL_SetRenderTarget(_renderer, _frame);
        w = _frameW;
        h = _frameH;
    } else {
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_GetRendererOutputSize(_renderer, &w, &h);
    }
    _place = PlacementFor(w, h);
    _game = &game;
    if (_place.scale != _lookScale) {
        // Outlines and curves are drawn at the pixel scale: new sizes, new looks.
        _looks.Clear();
        FreeScenery(true);
        _lookScale = _place.scale;
    }
    _canvasClip = {static_cast<int>(_place.offset.x), static_cast<int>(_place.offset.y),
                   static_cast<int>(std::lround(kCanvasWidth * _place.scale)),
                   static_cast<int>(std::lround(kCanvasHeight * _place.scale))};
    _text.BeginFrame(_place.scale, _place.offset, _batch);
    _batch.ResetCalls();
    _batch.SetClip(nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    // Nothing of the game lands on the letterbox bars.
    SetClip(nullptr);
    // The whole world first, its loot, numbers and effects last of it; then
    // every canvas over it, so a popup's dim covers the battlefield whole.
    DrawWorld(game);
    DrawUI(game);
    DrawNotice();
    // What is still queued has to reach this target, under this clip, before either is changed.
    _batch.Flush();
    _batch.SetClip(nullptr);
    // SDL_GetRendererOutputSize answers for the current target, and WindowToCanvas asks it between
    // frames, so the window must be the target again.
    if (_frame) SDL_SetRenderTarget(_renderer, nullptr);
    _text.EndFrame();
    // The caches are trimmed after the flush, as they destroy textures that queued quads could
    // still name.
    _looks.EndFrame();
    ++_sceneryFrame;
    FreeScenery(false);
}

// Without an offscreen frame Draw has already filled the back buffer, and it only needs
// presenting.
void Renderer::Present() {
    if (_frame) {
        // A frame drawn offscreen, shown letterboxed in the window.
        SDL_SetRenderTarget(_renderer, nullptr);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        const Placement p = PlacementFor(w, h);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        SDL_FRect dst{p.offset.x, p.offset.y, kCanvasWidth * p.scale, kCanvasHeight * p.scale};
        SDL_RenderCopyF(_renderer, _frame, nullptr, &dst);
    }
    SDL_RenderPresent(_renderer);
    if (!_presented) {
        // The moment the player first sees the game (--verbose shows it).
        _presented = true;
        EngineLog::Info("Renderer: first frame shown {} ms after SDL started", SDL_GetTicks64());
    }
}

// Writes the offscreen frame at canvas size, as BMP or PNG. Pixels can only be read from the
// current target, so the frame becomes the target for the read and the window is put back before
// the result is checked.
bool Renderer::SavePicture(const std::string& path, bool asBmp, std::string* error) {
    if (!_frame) {
        if (error) *error = "no offscreen frame to save: the game is drawn straight into its window";
        return false;
    }
    std::vector<std::uint8_t> src(static_cast<std::size_t>(_frameW) * _frameH * 4);
    SDL_SetRenderTarget(_renderer, _frame);
    int rc = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, src.data(), _frameW * 4);
    SDL_SetRenderTarget(_renderer, nullptr);
    if (rc != 0) {
        if (error) *error = fmt::format("cannot read the frame back: {}", SDL_GetError());
        return false;
    }
    const int W = static_cast<int>(kCanvasWidth), H = static_cast<int>(kCanvasHeight);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        if (error) *error = fmt::format("cannot create the image: {}", SDL_GetError());
        return false;
    }
    // A box filter over each output pixel's share of the frame: the frame's
    // extra resolution becomes smooth edges.
    auto* dst = static_cast<std::uint8_t*>(out->pixels);
    for (int y = 0; y < H; ++y) {
        // Each output row averages the frame rows that fall on it, and columns work alike. With a
        // frame twice the canvas's size, row 5 covers rows 10 and 11, so a pixel is the mean of
        // four. The max keeps at least one row in the sum, so n is never 0.
        int sy0 = y * _frameH / H, sy1 = std::max(sy0 + 1, (y + 1) * _frameH / H);
        for (int x = 0; x < W; ++x) {
            int sx0 = x * _frameW / W, sx1 = std::max(sx0 + 1, (x + 1) * _frameW / W);
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx, ++n) {
                    const std::uint8_t* p = &src[(static_cast<std::size_t>(sy) * _frameW + sx) * 4];
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            std::uint8_t* d = dst + static_cast<std::size_t>(y) * out->pitch + x * 4;
            // Adding half of n rounds to the nearest value: a sum of 42 over 4 pixels gives 44 / 4
            // = 11, where plain division would give 10.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
            d[3] = 255;
        }
    }
    rc = asBmp ? SDL_SaveBMP(out, path.c_str()) : IMG_SavePNG(out, path.c_str());
    SDL_FreeSurface(out);
    if (rc != 0) {
        if (error) *error = fmt::format("cannot write {}: {}", path, IMG_GetError());
        // A picture cut short by a full disk would only pass for a broken one.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

Polygon Renderer::ToPixels(const Polygon& canvas) const {
    Polygon out;
    out.reserve(canvas.size());
    for (Vec2 p : canvas) out.push_back(ToPixels(p));
    return out;
}

// Fills a convex polygon, or one whose first point can serve as the hub of a fan, as PieSlice
// returns it. Fewer than three points or a colour with no alpha draw nothing, so callers may pass
// the result of a clip unchecked.
void Renderer::FillFan(const Polygon& poly, Color color) {
    if (poly.size() < 3 || color.a == 0) return;
    // Upright boxes (backgrounds, panels, the sky) take the plain rect fill.
    if (IsUprightBox(poly)) {
        Vec2 a = ToPixels(poly[0]), b = ToPixels(poly[2]);
        // The corners can come in either order once y is flipped, so the rect is built from their
        // minimum and distance.
        _batch.Rect({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}, color);
        return;
    }
    _batch.Fan(ToPixels(poly), color);
}

void Renderer::FillQuads(const std::vector<Vec2>& quads, Color color) {
    if (quads.size() < 4 || color.a == 0) return;
    _batch.Quads(ToPixels(quads), color);
}

// The band lies outside the polygon's edge, so drawing it second does not eat into the fill.
void Renderer::FillOutlined(const Polygon& poly, Color fill, Color outline, float thickness) {
    FillFan(poly, fill);
    if (thickness > 0) FillQuads(OutlineQuads(poly, thickness), outline);
}

// Limits drawing to a canvas rect, or to the whole canvas for nullptr; either way nothing reaches
// the letterbox bars.
void Renderer::SetClip(const Rect* r) {
    if (!r) {
        _batch.SetClip(&_canvasClip);
        return;
    }
    // With y up the rect's top edge is y + h. At scale 2 a rect at y 100 with height 50 starts 2 *
    // (kCanvasHeight - 150) pixels below the canvas's top and is 100 pixels high.
    Vec2 topLeft = ToPixels({r->x, r->y + r->h});
    SDL_Rect clip{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)),
                  static_cast<int>(std::ceil(r->w * _place.scale)), static_cast<int>(std::ceil(r->h * _place.scale))};
    SDL_Rect inside{};
    // An empty clip rect would mean "no clipping" to SDL.
    if (!SDL_IntersectRect(&clip, &_canvasClip, &inside)) inside = {_canvasClip.x, _canvasClip.y, 1, 1};
    _batch.SetClip(&inside);
}

// ---- cached looks ----------------------------------------------------------

const LookCache::Look* Renderer::AddLook(const std::string& key, std::vector<LookCache::Shape> shapes, bool withFlash) {
    // Canvas pixels around the anchor (y up) to target pixels (y down).
    const float s = _place.scale;
    for (LookCache::Shape& shape : shapes) {
        for (Vec2& p : shape.poly) p = {p.x * s, -p.y * s};
        shape.thickness *= s;
    }
    // nullptr means nothing was visible or no texture could be made. Bars, panels and the notice
    // then fill their shapes directly; bodies, icons and ghost dots are left out.
    return _looks.Add(key, shapes, withFlash);
}

// Moves a canvas point to the nearest whole target pixel and expresses it in canvas pixels again.
// At scale 1.5 with no offset, x 10.2 lies at pixel 15.3, is rounded to 15 and comes back as 10.
Vec2 Renderer::Snapped(Vec2 canvas) const {
    const Vec2 px = ToPixels(canvas);
    return {(std::round(px.x) - _place.offset.x) / _place.scale,
            kCanvasHeight - (std::round(px.y) - _place.offset.y) / _place.scale};
}

// The answer is remembered by name, since the same sprites are asked about every frame. It does
// not depend on colour or scale, so it outlives the clearing of the looks.
bool Renderer::HasSpriteLook(const std::string& sprite) {
    if (sprite.empty()) return false;
    auto it = _spriteHasLook.find(sprite);
    if (it == _spriteHasLook.end()) {
        // A head always has a look: without its unit it is a plain soul piece.
        const bool has = sprite.starts_with(UnitDB::kHeadIconPrefix) || !LookForSprite(sprite, Color::White()).empty();
        it = _spriteHasLook.emplace(sprite, has).first;
    }
    return it->second;
}

std::vector<LookPart> Renderer::SpriteParts(std::string_view sprite, Color color, Game* game) {
    if (sprite.starts_with(UnitDB::kHeadIconPrefix)) {
        // Heads are drawn from the unit table of the game being drawn, looked
        // up only here: the look is cached, so this runs once per head and size.
        const DBLocator* tables = game ? game->Instance<DBLocator>() : nullptr;
        // Without a game or its tables a null unit table is passed. The colour is not used for
        // heads; DrawImage tints the finished look instead.
        return LookForHeadSprite(sprite, tables ? tables->UnitTable() : nullptr);
    }
    return LookForSprite(sprite, color);
}

// Building the parts is put off until DrawBody misses the cache, so a look already drawn costs no
// list of parts. The first source set wins: sprite, then body, then effect.
std::vector<LookPart> Renderer::PartsSource::Parts() const {
    if (sprite) return SpriteParts(sprite->sprite, sprite->color, game);
    if (body) return LookForBody(body->family, body->colors);
    return LookForEffect(effect, effectProgress);
}

// Shows a cached look with its anchor on the whole pixel nearest to `at`. `grow` scales around
// that anchor: an anchor 20 pixels in, at pixel 100.4 with grow 0.5, puts the left edge at 100 -
// 10 = 90.
void Renderer::DrawLook(const LookCache::Look& look, Vec2 at, float grow, Color tint, float flash) {
    const Vec2 px = ToPixels(at);
    const SDL_FRect dst{std::round(px.x) - look.anchor.x * grow, std::round(px.y) - look.anchor.y * grow,
                        static_cast<float>(look.w) * grow, static_cast<float>(look.h) * grow};
    _batch.Image(look.texture, look.src, dst, tint);
    // The white picture goes over the look in the same place, and its alpha follows the look's: a
    // flash of 0.5 on a tint alpha of 200 gives 100.
    if (flash > 0 && look.flash)
        _batch.Image(look.flash, look.flashSrc, dst,
                     {255, 255, 255, static_cast<std::uint8_t>(std::lround(std::clamp(flash, 0.0f, 1.0f) * tint.a))});
}

// ---- world -----------------------------------------------------------------

void Renderer::DrawWorld(Game& game) {
    // Returning here leaves the remembered time, ghosts and monsters as they are until there is a
    // camera again.
    Camera* camera = game.MainCamera();
    if (!camera) return;
    const double now = game.clock().time;
    // Another run or scene: what was on the field before is no longer there to fade.
    if (now < _lastTime || game.ActiveSceneName() != _lastScene) {
        _ghosts.clear();
        _shownMonsters.clear();
    }
    _lastTime = now;
    _lastScene = game.ActiveSceneName();

    // Sprites and unit looks share one order: layer, then order, then creation;
    // a glow goes under what it glows around.
    struct Item {
        const SpriteRenderer* sprite;
        const UnitLook* look;
        int layer, order;
        bool glow;
        std::uint64_t created;
    };
    std::vector<Item> items;
    game.ForEachObjectOfType<SpriteRenderer>(false, [&](SpriteRenderer* s) {
        if (s->visible) items.push_back({s, nullptr, s->sortingLayer, s->order, IsGlowSprite(s->sprite), s->CreationOrder()});
    });
    game.ForEachObjectOfType<UnitLook>(false, [&](UnitLook* u) {
        if (u->visible) items.push_back({nullptr, u, u->sortingLayer, u->order, false, u->CreationOrder()});
    });
    // std::sort does not keep equal items in place, so creation order settles ties; without it
    // overlapping sprites could swap from frame to frame.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.glow != b.glow) return a.glow;
        return a.created < b.created;
    });
    std::vector<const WorldText*> numbers;
    game.ForEachObjectOfType<WorldText>(false, [&](WorldText* t) {
        if (!t->text.empty()) numbers.push_back(t);
    });
    std::vector<ShownMonster> shown;
    std::vector<const SpriteRenderer*> background;
    // Gathered in sorted order before anything is drawn, because the first wallpaper or filter met
    // in the loop below draws all of them together.
    for (const Item& it : items)
        if (it.sprite && (it.sprite->sprite.starts_with("Wallpaper_") || it.sprite->sprite.starts_with("Filter_")))
            background.push_back(it.sprite);
    bool backgroundDrawn = false;
    for (const Item& it : items) {
        if (it.sprite) {
            const SpriteRenderer& s = *it.sprite;
            // Scenery has textures of its own and skips DrawBody. Overlays and the warning text
            // keep their own place in the sorted order; the wallpaper and filters do not.
            if (const auto piece = scenery::PieceForSprite(s.sprite)) {
                if (piece->kind == scenery::Piece::Kind::Wallpaper || piece->kind == scenery::Piece::Kind::Filter) {
                    // The wallpaper and its filters are one picture, drawn at the first of them.
                    if (!backgroundDrawn) DrawBackground(background);
                    backgroundDrawn = true;
                } else {
                    DrawScenery(*piece, s, *camera);
                }
                continue;
            }
            LookMotion motion;
            // A spinning breath rolls forward, a turn per clip, from wherever its clip is.
            const Animator* anim = s.spinSeconds > 0 ? AnimatorAbove(s.gameObject()) : nullptr;
            // Negative degrees turn clockwise: 0.25 s into a clip with a spin of 1 s gives -90. An
            // animator is only looked up when spinSeconds is above 0, so the division holds.
            if (anim) motion.rotation = -360.0f * std::fmod(anim->StateTime(), s.spinSeconds) / s.spinSeconds;
            // A sprite without a look of its own is drawn as its plain shape. Its name stays out
            // of the key, so such sprites of equal colour, shape and size share one picture.
            const bool plain = !HasSpriteLook(s.sprite);
            _key.clear();
            fmt::format_to(std::back_inserter(_key), "s|{}|{:08x}", plain ? "" : s.sprite, Packed(s.color));
            PartsSource source;
            source.sprite = &s;
            source.game = _game;
            DrawBody(s.gameObject(), *camera, s.size, s.flipX, _key, source, plain, s.shape, s.color, s.outline, motion,
                     anim ? kSpinAngleStep : kTurnAngleStep, false);
        } else {
            const UnitLook& look = *it.look;
            const UnitLook::Body& body = look.body;
            const GameObject& obj = look.gameObject();
            LookMotion motion;
            if (const auto pose = look.CurrentPose()) {
                // The phase comes from the unit's x, so units standing apart do not move in step:
                // x 2 gives 0.74 and x 3 gives 0.11.
                float phase = std::fmod(std::abs(obj.WorldPosition().x) * 0.37f, 1.0f);
                motion = MotionFor(pose->pose, pose->time, pose->duration, game.clock().time, phase, look.leavesField);
            }
            ShownMonster* keep = nullptr;
            if (look.leavesField) {
                // The pointer holds only until the next emplace_back, which is enough: DrawBody
                // finishes with it within this turn of the loop.
                keep = &shown.emplace_back();
                keep->unit = Ref<const GameObject>(&obj);
                keep->colors[0] = body.colors[0];
                keep->colors[1] = body.colors[1];
                // Scale counts as well as opacity, so a unit that has already shrunk to nothing
                // leaves no ghost: opacity 1 at scale 0.04 is below the 0.05 asked for below.
                keep->opacity = std::clamp(motion.opacity, 0.0f, 1.0f) * std::clamp(motion.scale, 0.0f, 1.0f);
            }
            _key.clear();
            fmt::format_to(std::back_inserter(_key), "u|{}|{:08x}|{:08x}|{:08x}", body.family, Packed(body.colors[0]),
                           Packed(body.colors[1]), Packed(body.colors[2]));
            PartsSource source;
            source.body = &body;
            DrawBody(obj, *camera, body.size, false, _key, source, false, SpriteRenderer::Shape::Ellipse, body.colors[0],
                     kUnitOutline, motion, kTurnAngleStep, true, keep);
        }
    }
    // A monster is destroyed (or recycled) the frame it dies; it leaves as a fading ghost.
    for (ShownMonster& m : _shownMonsters)
        if (!m.unit && m.opacity > 0.05f && !m.look.empty()) _ghosts.push_back({std::move(m), now});
    // This frame's monsters become the ones checked next time. The swap must come after the loop
    // above, which still needs last frame's list.
    _shownMonsters = std::move(shown);
    DrawGhosts(now);
    // Effects, bars and numbers come after all sprites and units, whatever sorting layers those
    // have.
    DrawEffects(game.FindObjectsOfType<EffectLook>(false), *camera);
    DrawHealthBars(game.FindObjectsOfType<HealthBarView>(false), *camera);
    DrawNumbers(std::move(numbers), *camera);
}

// Finds or draws a body's look and shows it. Size, mirroring, angle, colours and shape are part of
// the picture and go into the key; position, shrinking, opacity and flash change from frame to
// frame and are applied to the finished picture. `lookKey` must name everything source.Parts()
// depends on, or two different bodies would share one picture. `keep`, when given, receives what a
// ghost needs later.
void Renderer::DrawBody(const GameObject& obj, const Camera& camera, Vec2 size, bool flipX, const std::string& lookKey,
                        const PartsSource& source, bool plain, SpriteRenderer::Shape shape, Color color, Color outline,
                        const LookMotion& motion, float angleStep, bool flashes, ShownMonster* keep) {
    const Vec2 pos = obj.WorldPosition(), scale = obj.WorldScale();
    const Vec2 center = camera.WorldToCanvas(pos);
    // Projecting points one world unit away gives the canvas pixels per unit along each axis.
    const float unitX = camera.WorldToCanvas(pos + Vec2{1, 0}).x - center.x;
    const float unitY = camera.WorldToCanvas(pos + Vec2{0, 1}).y - center.y;
    const float w = size.x * scale.x * unitX, h = size.y * scale.y * unitY;
    const float grow = std::max(0.0f, motion.scale);
    // The look is drawn at the unit's own size; a shrink on top (a swallow,
    // a blow) scales the drawn look instead of drawing it anew each frame.
    const float lw = std::abs(w), lh = std::abs(h);
    if (lw * grow < 0.01f || lh * grow < 0.01f) return;

    // Shapes are built upright in canvas pixels around the centre, then
    // mirrored (flipX or a negative scale: a unit facing left) and turned;
    // building them at their drawn size keeps curves smooth.
    const bool mirrorX = flipX != (w < 0), mirrorY = h < 0;
    // The motion's tilt comes before the mirror, so a mirrored look tilts the
    // other way; as one turn after the mirror, in the steps the looks are cached at:
    const float exactAngle = WorldRotation(obj) + (mirrorX != mirrorY ? -motion.rotation : motion.rotation);
    // Rounding to the step and wrapping into 0 to 360 keeps the number of looks bounded. With a
    // step of 3, -4 rounds to -3 and becomes 357; with a step of 10, 357 rounds to 360 and becomes
    // 0.
    float angle = std::fmod(std::round(exactAngle / angleStep) * angleStep, 360.0f);
    if (angle < 0) angle += 360;
    angle += 0.0f;  // -0 is 0: one look, one key
    // The motion is forward-facing: it moves and tilts the way the unit looks.
    const Vec2 at = center + Vec2{motion.offset.x * lw * (mirrorX ? -1.0f : 1.0f), motion.offset.y * lh};
    const float opacity = std::clamp(motion.opacity, 0.0f, 1.0f);
    // A see-through body must not keep a solid outline: with a body alpha of 90 the outline has at
    // most 90 too.
    outline.a = std::min(outline.a, color.a);
    // `look` stays empty until a picture has really been shown; DrawWorld makes no ghost from an
    // entry without one.
    if (keep) {
        keep->center = at;
        keep->radius = std::max(lw, lh) * grow / 2;
    }

    // The sky and the ground: screen-wide boxes are cheaper filled than copied.
    if (plain && shape == SpriteRenderer::Shape::Box && exactAngle == 0) {
        // This path has no picture to tint, so the opacity goes into the fill's alpha, and the
        // outline is held to the same limit: alpha 200 at opacity 0.5 gives 100 for both at most.
        Color fill = color, line = outline;
        fill.a = static_cast<std::uint8_t>(std::lround(color.a * opacity));
        line.a = std::min(line.a, fill.a);
        FillOutlined(BoxPolygon({at.x - lw * grow / 2, at.y - lh * grow / 2, lw * grow, lh * grow}), fill, line,
                     kSpriteOutline);
        return;
    }

    // Callers pass _key itself as `lookKey`. Assigning a string to itself changes nothing, but
    // from the next line on `lookKey` may carry the longer key and must not be used as the
    // caller's.
    _key = lookKey;
    // Sizes go in as quarter pixels, so widths of 80.0 and 80.1 both give 320 and share a look.
    // The shape number matters only for plain bodies; the others write -1.
    fmt::format_to(std::back_inserter(_key), "|{}x{}|{}{}|{}|{:08x}|{:08x}|{}", Quarter(lw), Quarter(lh),
                   mirrorX ? 'm' : '-', mirrorY ? 'm' : '-', angle, Packed(color), Packed(outline),
                   plain ? static_cast<int>(shape) : -1);
    const LookCache::Look* look = _looks.Find(_key);
    if (!look) {
        const Vec2 cs = CosSin(angle);
        // Mirror first, then turn. The angle above was worked out for this order, and swapping the
        // two would tilt mirrored bodies the wrong way.
        auto place = [&](Polygon poly) {
            for (Vec2& p : poly) p = Turned({mirrorX ? -p.x : p.x, mirrorY ? -p.y : p.y}, cs);
            return poly;
        };
        std::vector<LookCache::Shape> shapes;
        if (plain) {
            const Rect box{-lw / 2, -lh / 2, lw, lh};
            Polygon poly;
            switch (shape) {
                case SpriteRenderer::Shape::Box: poly = BoxPolygon(box); break;
                case SpriteRenderer::Shape::RoundedBox: poly = RoundedBoxPolygon(box, std::min(lw, lh) * 0.25f); break;
                case SpriteRenderer::Shape::Ellipse: poly = EllipsePolygon({0, 0}, {lw / 2, lh / 2}); break;
                case SpriteRenderer::Shape::Triangle: poly = TrianglePolygon(box); break;
            }
            shapes.push_back({place(std::move(poly)), color, outline, kSpriteOutline});
        } else {
            for (const LookPart& part : source.Parts()) {
                // Part boxes and points are fractions of the body's size, measured from its
                // centre: a part 0.5 wide on an 80 pixel body is 40 wide.
                Rect b{part.box.x * lw, part.box.y * lh, part.box.w * lw, part.box.h * lh};
                Polygon poly;
                switch (part.kind) {
                    case LookPart::Kind::Ellipse: poly = EllipsePolygon(b.Center(), {b.w / 2, b.h / 2}); break;
                    case LookPart::Kind::RoundedBox: poly = RoundedBoxPolygon(b, std::min(b.w, b.h) * 0.45f); break;
                    case LookPart::Kind::Polygon:
                        for (Vec2 p : part.points) poly.push_back({p.x * lw, p.y * lh});
                        break;
                }
                Color c = part.color;
                // The body colour's alpha thins every part: a part at 200 under a body alpha of
                // 128 is drawn at 100.
                c.a = static_cast<std::uint8_t>(c.a * color.a / 255);
                shapes.push_back({place(std::move(poly)), c, outline, part.outlined ? kLookOutline : 0});
            }
        }
        look = AddLook(_key, std::move(shapes), flashes);
        if (!look) return;
    }
    DrawLook(*look, at, grow, WithAlpha(Color::White(), opacity), motion.flash);
    // Written only after a successful draw. DrawGhosts looks the picture up by this key and
    // repeats its place, size and opacity.
    if (keep) {
        keep->look = _key;
        keep->at = at;
        keep->grow = grow;
        keep->alpha = opacity;
    }
}

// ---- scenery ---------------------------------------------------------------

void Renderer::FreeScenery(bool all) {
    // A few seconds unseen: a wallpaper not coming back soon, a filter gone.
    constexpr std::int64_t kUnusedFrames = 240;
    // Entries own their tile textures as bare handles, so these are destroyed before the entry is
    // erased. A picture last shown in frame 100 stays through 339 and goes when the counter
    // reaches 340.
    std::erase_if(_scenery, [&](auto& entry) {
        if (!all && _sceneryFrame - entry.second.lastUsed < kUnusedFrames) return false;
        for (const SceneryPicture::Tile& tile : entry.second.tiles) SDL_DestroyTexture(tile.texture);
        return true;
    });
    // The painted rasters own no textures, but they too are made for one pixel scale, so `all` has
    // to drop them with the rest.
    std::erase_if(_paintedScenery,
                  [&](const auto& entry) { return all || _sceneryFrame - entry.second.lastUsed >= kUnusedFrames; });
}

// Sorts the sprites into layers, looks the finished blend up by key and has MakeBackground make it
// on a miss. The wallpaper's own opacity is kept apart and applied when the picture is shown.
void Renderer::DrawBackground(const std::vector<const SpriteRenderer*>& sprites) {
    // One opaque picture of the wallpaper with its filters laid on in order:
    // a filter then costs a frame nothing, where a see-through picture the
    // size of the canvas would be blended pixel by pixel.
    std::vector<std::pair<scenery::Piece, Color>> layers;
    std::string key = "bg";
    float opacity = 1;
    for (const SpriteRenderer* s : sprites) {
        const auto piece = scenery::PieceForSprite(s->sprite);
        if (!piece) continue;
        if (piece->kind == scenery::Piece::Kind::Wallpaper) {
            // The wallpaper's opacity fades the whole: it darkens to the black behind.
            opacity = static_cast<float>(s->color.a) / 255.0f;
            // The wallpaper goes to the bottom wherever its sprite was sorted. Its tint is plain
            // white, which leaves its alpha out of the key, so a fading wallpaper reuses the same
            // blend in each frame.
            layers.insert(layers.begin(), {*piece, Color::White()});
        } else {
            // Only the berserker's tint takes its sprite's colour.
            const Color tint = static_cast<FilterType>(piece->type) == FilterType::Berserker
                                   ? s->color
                                   : Color{255, 255, 255, s->color.a};
            layers.emplace_back(*piece, tint);
        }
    }
    if (layers.empty()) return;
    // Piece, order and tint all change the blended pixels, so all go into the key: a filter at
    // alpha 90 and the same one at 91 are two pictures.
    for (const auto& [piece, tint] : layers) fmt::format_to(std::back_inserter(key), "|{}:{:08x}", piece.SpriteName(), Packed(tint));
    auto it = _scenery.find(key);
    if (it == _scenery.end()) it = _scenery.emplace(key, MakeBackground(layers)).first;
    it->second.lastUsed = _sceneryFrame;
    // A cached blend does not call PaintedScenery, so its rasters are marked as used here.
    // Otherwise they would be dropped while still on show and painted again at the next change of
    // filter.
    for (const auto& layer : layers)
        if (auto painted = _paintedScenery.find(layer.first.SpriteName()); painted != _paintedScenery.end())
            painted->second.lastUsed = _sceneryFrame;
    const Vec2 topLeft = ToPixels({0, kCanvasHeight});
    const auto v = static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255));
    for (const SceneryPicture::Tile& tile : it->second.tiles) {
        const SDL_FRect dst{std::round(topLeft.x) + static_cast<float>(tile.at.x),
                            std::round(topLeft.y) + static_cast<float>(tile.at.y), static_cast<float>(tile.at.w),
                            static_cast<float>(tile.at.h)};
        // Scaling the colours by v looks the same as fading over black, and the picture can still
        // be copied without blending. At 0 the cleared black is already right.
        if (v > 0) _batch.Image(tile.texture, dst, {v, v, v, 255});
    }
}

Renderer::SceneryPicture Renderer::MakeBackground(const std::vector<std::pair<scenery::Piece, Color>>& layers) {
    const int w = static_cast<int>(std::lround(kCanvasWidth * _place.scale)),
              h = static_cast<int>(std::lround(kCanvasHeight * _place.scale));
    // Black where no wallpaper is shown (one faded away, or none asked for).
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0xFF000000u);
    for (const auto& [piece, tint] : layers) {
        const ShapeRaster& raster = PaintedScenery(piece);
        // Both are indexed with the same width, so a raster of any other size is left out of the
        // blend.
        if (raster.Width() != w || raster.Height() != h) continue;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color c = raster.At(x, y);
                // The filter's own alpha and its sprite's multiply, and pixels left with none are
                // skipped.
                const unsigned a = c.a * tint.a / 255u;
                if (a == 0) continue;
                std::uint32_t& d = pixels[static_cast<std::size_t>(y) * w + x];
                // Blends one channel and puts it back in its byte of the ARGB pixel. Source 200 at
                // alpha 128 over 100 gives (25600 + 12700 + 127) / 255 = 150. The result's alpha
                // is always set to 255, so the picture stays opaque.
                auto mix = [&](unsigned src, unsigned shift) {
                    const unsigned under = (d >> shift) & 0xFFu;
                    return ((src * a + under * (255 - a) + 127) / 255) << shift;
                };
                d = 0xFF000000u | mix(c.r * tint.r / 255u, 16) | mix(c.g * tint.g / 255u, 8) | mix(c.b * tint.b / 255u, 0);
            }
    }
    return MakeTiles(std::move(pixels), w, h, true, "the background");
}

void Renderer::DrawScenery(const scenery::Piece& piece, const SpriteRenderer& sprite, const Camera& camera) {
    // An overlay stands where its object is moved to (the princess aside).
    Vec2 shift;
    // Subtracting where the world's origin lands leaves only the object's own movement, in canvas
    // pixels: an overlay at the origin is not shifted at all.
    if (piece.kind == scenery::Piece::Kind::OverDraw)
        shift = camera.WorldToCanvas(sprite.gameObject().WorldPosition()) - camera.WorldToCanvas({0, 0});
    ShowScenery(piece, shift, sprite.color, static_cast<float>(_game->clock().realTime));
}

// Shows a single piece with a shift and colour. Time is a parameter so that SaveContactSheet can
// ask for one fixed moment of the throb, while DrawScenery passes the running clock.
void Renderer::ShowScenery(const scenery::Piece& piece, Vec2 shift, Color color, float realTime) {
    const float opacity = static_cast<float>(color.a) / 255.0f;
    if (opacity <= 0) return;
    // The boss warning throbs while it lasts.
    const float beat = 0.5f + 0.5f * std::sin(realTime * 7.0f);
    // The warning is text, so it needs no tiles. As beat goes from 0 to 1 its green falls from 230
    // to 150, turning it redder, and its opacity rises from 0.8 to 1.
    if (piece.kind == scenery::Piece::Kind::WarningText) {
        TextRenderer::Style style;
        style.size = 64;
        style.color = {255, static_cast<std::uint8_t>(std::lround(230 - 80 * beat)), 60, 255};
        style.outline = true;
        style.outlineColor = {70, 0, 0, 255};
        style.wrap = false;
        style.opacity = opacity * (0.8f + 0.2f * beat);
        _text.Draw(fmt::format("<b>{}</b>", scenery::WarningLine(piece)), {0, 320, kCanvasWidth, 100}, style);
        return;
    }
    const std::string key = piece.SpriteName();
    // Tiles are kept by piece name alone. Colour, fade and throb are applied while drawing, so
    // they never cause a new painting.
    auto it = _scenery.find(key);
    if (it == _scenery.end()) it = _scenery.emplace(key, MakeScenery(piece)).first;
    it->second.lastUsed = _sceneryFrame;
    const Vec2 topLeft = ToPixels({shift.x, kCanvasHeight + shift.y});
    Color tint{255, 255, 255, color.a};
    if (piece.kind == scenery::Piece::Kind::Wallpaper) {
        // Fading to the black behind it: darkened rather than blended.
        const auto v = static_cast<std::uint8_t>(std::lround(opacity * 255));
        // Wallpaper tiles are copied without blending, so a lower alpha would have no effect;
        // darker colours do the fading.
        tint = {v, v, v, 255};
    } else if (piece.kind == scenery::Piece::Kind::Filter) {
        const auto type = static_cast<FilterType>(piece.type);
        // The berserker's tint is painted white for its sprite's colour.
        if (type == FilterType::Berserker) tint = color;
        if (type == FilterType::BossWarning) tint.a = static_cast<std::uint8_t>(std::lround(tint.a * (0.7f + 0.3f * beat)));
    }
    for (const SceneryPicture::Tile& tile : it->second.tiles) {
        // The common corner is rounded once and the tiles' whole-pixel offsets are added to it, so
        // neighbouring tiles meet without gaps or overlaps.
        const SDL_FRect dst{std::round(topLeft.x) + static_cast<float>(tile.at.x),
                            std::round(topLeft.y) + static_cast<float>(tile.at.y), static_cast<float>(tile.at.w),
                            static_cast<float>(tile.at.h)};
        _batch.Image(tile.texture, dst, tint);
    }
}

const ShapeRaster& Renderer::PaintedScenery(const scenery::Piece& piece) {
    // Kept while shown: a filter that comes and goes (a rage) is then laid
    // on the wallpaper again without painting either anew.
    auto it = _paintedScenery.find(piece.SpriteName());
    // The key holds the name but not the scale. Whoever changes _place.scale must call
    // FreeScenery(true), as Draw and SaveContactSheet do, or a raster of the old size would be
    // returned.
    if (it == _paintedScenery.end())
        it = _paintedScenery.emplace(piece.SpriteName(), PaintedPiece{scenery::Paint(piece, _place.scale), 0}).first;
    it->second.lastUsed = _sceneryFrame;
    return it->second.raster;
}

Renderer::SceneryPicture Renderer::MakeScenery(const scenery::Piece& piece) {
    // Unlike the layers of a background this raster is not kept: once its pixels are in textures,
    // nothing blends it again.
    const ShapeRaster raster = scenery::Paint(piece, _place.scale);
    return MakeTiles(raster.Pixels(), raster.Width(), raster.Height(), piece.kind == scenery::Piece::Kind::Wallpaper,
                     piece.SpriteName());
}

Renderer::SceneryPicture Renderer::MakeTiles(std::vector<std::uint32_t> pixels, int w, int h, bool opaque,
                                             const std::string& what) {
    SceneryPicture picture;
    // An opaque picture is copied whole every frame: in the target's own
    // format the software renderer copies it row by row instead of converting
    // every pixel.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    // The offscreen frame is ARGB8888 already, so converting pays only when a software renderer
    // draws straight into the window.
    if (opaque && !_frame && _batch.Software())
        if (SDL_Window* window = SDL_RenderGetWindow(_renderer)) {
            const Uint32 own = SDL_GetWindowPixelFormat(window);
            std::vector<std::uint32_t> converted(pixels.size());
            // The pixels are held as 32-bit values in rows of w * 4 bytes, so only four-byte
            // formats fit. If the format does not suit or the conversion fails, the picture stays
            // ARGB8888.
            if (own != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(own) == 4 && !SDL_ISPIXELFORMAT_INDEXED(own) &&
                SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4, own, converted.data(), w * 4) == 0) {
                format = own;
                pixels = std::move(converted);
            }
        }
    // The software renderer blends a see-through picture pixel by pixel: in
    // tiles, the clear ones (around a figure) are left out. One texture
    // elsewhere, as every texture is a draw of its own.
    const int side = opaque || !_batch.Software() ? std::max(w, h) : std::max(32, static_cast<int>(64 * _place.scale));
    // Tiles at the right and bottom edges are cut to what is left: at side 64 a picture 150 wide
    // gives widths 64, 64 and 22. When side is the longer edge of the picture, the loops run once
    // and make a single texture.
    for (int ty = 0; ty < h; ty += side)
        for (int tx = 0; tx < w; tx += side) {
            const SDL_Rect at{tx, ty, std::min(side, w - tx), std::min(side, h - ty)};
            bool seen = opaque;
            // The scan ends at the first pixel with any alpha; an opaque picture starts as seen
            // and is not scanned.
            for (int y = at.y; y < at.y + at.h && !seen; ++y)
                for (int x = at.x; x < at.x + at.w; ++x)
                    if (pixels[static_cast<std::size_t>(y) * w + x] >> 24) {
                        seen = true;
                        break;
                    }
            if (!seen) continue;
            SDL_Texture* texture = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STATIC, at.w, at.h);
            if (!texture) {
                // The other tiles are still shown. The callers keep the picture as it is, so the
                // warning does not repeat with every frame.
                EngineLog::Warning("Renderer: cannot make the picture of {}: {}", what, SDL_GetError());
                continue;
            }
            // The source pointer starts at the tile's first pixel, while the pitch is that of the
            // whole picture, so each row steps down to the same column.
            SDL_UpdateTexture(texture, nullptr, &pixels[static_cast<std::size_t>(at.y) * w + at.x], w * 4);
            // An opaque picture covers what is under it: copied, not blended.
            SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            picture.tiles.push_back({texture, at});
        }
    return picture;
}

// Draws each scenery piece as a small frame of its own, reads it back and averages it into a cell
// of one PNG. It goes round Draw, so it sets placement, caches, clip and text up by itself. The
// scale 1 frame made by UseFrame stays in use afterwards.
bool Renderer::SaveContactSheet(const std::string& path, std::string* error) {
    if (!UseFrame(1, error)) return false;
    const std::vector<scenery::Piece> pieces = scenery::AllPieces();
    constexpr int kColumns = 4, kThumbW = 480, kThumbH = 270;
    // Rounded up, so a last row that is only partly filled still counts: 9 pieces in 4 columns
    // need 3 rows.
    const int rows = (static_cast<int>(pieces.size()) + kColumns - 1) / kColumns;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, kColumns * kThumbW, rows * kThumbH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        if (error) *error = fmt::format("cannot create the sheet: {}", SDL_GetError());
        return false;
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 30, 30, 36, 255));
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(_frameW) * _frameH * 4);
    bool ok = true;
    for (std::size_t i = 0; i < pieces.size() && ok; ++i) {
        const scenery::Piece& piece = pieces[i];
        SDL_SetRenderTarget(_renderer, _frame);
        _place = PlacementFor(_frameW, _frameH);
        // Looks and paintings from an earlier scale would not fit this frame. After the first
        // piece the scale no longer changes, so later ones keep the cache.
        if (_place.scale != _lookScale) {
            _looks.Clear();
            FreeScenery(true);
            _lookScale = _place.scale;
        }
        _canvasClip = {0, 0, _frameW, _frameH};
        _text.BeginFrame(_place.scale, _place.offset, _batch);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        SetClip(nullptr);
        // Filters and overlays are shown over the field's own wallpaper.
        if (piece.kind != scenery::Piece::Kind::Wallpaper)
            ShowScenery({scenery::Piece::Kind::Wallpaper, static_cast<int>(WallpaperType::Forest)}, {}, Color::White(), 0);
        const bool berserker = piece.kind == scenery::Piece::Kind::Filter &&
                               static_cast<FilterType>(piece.type) == FilterType::Berserker;
        // The berserker filter is painted white and needs a colour to show as it does in play. The
        // fixed time of 0.2 s puts the throb close to its peak, as sin(1.4) is about 0.99.
        ShowScenery(piece, {}, berserker ? Color{220, 40, 40, 90} : Color::White(), 0.2f);
        if (piece.kind == scenery::Piece::Kind::Filter && static_cast<FilterType>(piece.type) == FilterType::BossWarning)
            ShowScenery({scenery::Piece::Kind::WarningText, 0}, {}, Color::White(), 0.2f);
        std::string label = piece.SpriteName();
        std::replace(label.begin(), label.end(), '_', ' ');
        TextRenderer::Style style;
        style.size = 64;
        style.color = Color::White();
        style.outline = true;
        style.align = UIText::Align::UpperLeft;
        style.wrap = false;
        _text.Draw(label, {24, 560, 1232, 140}, style);
        // Reading the pixels sees only what has been sent to SDL, so the batch has to be flushed
        // first.
        _batch.Flush();
        ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.data(), _frameW * 4) == 0;
        _text.EndFrame();
        ++_sceneryFrame;
        if (!ok) {
            if (error) *error = fmt::format("cannot read the frame back: {}", SDL_GetError());
            break;
        }
        // Down to the thumbnail by averaging, as a screenshot is.
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        // A thumbnail fills its 480 x 270 cell but for 2 pixels on each side, making it 476 x 266.
        // Piece 5 falls in column 1 of row 1 and starts at pixel 482, 272.
        for (int y = 0; y < kThumbH - 4; ++y)
            for (int x = 0; x < kThumbW - 4; ++x) {
                const int sx0 = x * _frameW / (kThumbW - 4), sx1 = std::max(sx0 + 1, (x + 1) * _frameW / (kThumbW - 4));
                const int sy0 = y * _frameH / (kThumbH - 4), sy1 = std::max(sy0 + 1, (y + 1) * _frameH / (kThumbH - 4));
                unsigned sum[3] = {0, 0, 0}, n = 0;
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx, ++n)
                        for (int c = 0; c < 3; ++c) sum[c] += frame[(static_cast<std::size_t>(sy) * _frameW + sx) * 4 + c];
                auto* d = static_cast<std::uint8_t*>(sheet->pixels) + static_cast<std::size_t>(row * kThumbH + 2 + y) * sheet->pitch +
                          static_cast<std::size_t>(col * kThumbW + 2 + x) * 4;
                for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
                d[3] = 255;
            }
    }
    // A failed read leaves the loop by break and also passes here, so the window becomes the
    // target again either way.
    SDL_SetRenderTarget(_renderer, nullptr);
    if (ok && IMG_SavePNG(sheet, path.c_str()) != 0) {
        if (error) *error = fmt::format("cannot write {}: {}", path, IMG_GetError());
        std::remove(path.c_str());
        ok = false;
    }
    SDL_FreeSurface(sheet);
    return ok;
}

void Renderer::DrawGhosts(double now) {
    // Ended ghosts go first, so t below stays under 1 and the fade cannot turn negative.
    std::erase_if(_ghosts, [&](const Ghost& g) { return now - g.born >= kGhostSeconds; });
    for (const Ghost& g : _ghosts) {
        const float t = static_cast<float>((now - g.born) / kGhostSeconds);
        const float alpha = g.last.opacity * (1 - t);
        // It sinks a little as it fades.
        const Vec2 drift{0, -0.12f * g.last.radius * t};
        // The ghost holds a key, not a pointer, as a look can be freed in the meantime, for
        // instance by a change of scale. Then only the scattering bits are drawn.
        if (const LookCache::Look* look = _looks.Find(g.last.look))
            DrawLook(*look, g.last.at + drift, g.last.grow, WithAlpha(Color::White(), g.last.alpha * alpha));
        // And a few bits of it scatter.
        const float r = g.last.radius;
        for (int i = 0; i < 7; ++i) {
            // Seven bits 51.4 degrees apart, from 20 to 328.4, make nearly a full circle. They
            // start at 0.75 of the radius and drift out towards 1.55.
            const float a = (20.0f + 51.4f * static_cast<float>(i)) * std::numbers::pi_v<float> / 180;
            // Half-pixel steps keep the number of dot looks small as the bits shrink. With a
            // radius of 50 the size is 7 at the start (14.4 rounds to 14, halved) and nears 1 at
            // the end.
            const float d = r * (0.75f + 0.8f * t), size = std::round(2 * r * 0.12f * (1.2f - t)) / 2;
            if (size <= 0) continue;
            const Vec2 c = g.last.center + Vec2{d * std::cos(a), d * std::sin(a) + r * 0.3f * t};
            const Color fill = g.last.colors[i % 2];
            _key.clear();
            fmt::format_to(std::back_inserter(_key), "dot|{:08x}|{}", Packed(fill), Quarter(size));
            const LookCache::Look* dot = _looks.Find(_key);
            if (!dot) dot = AddLook(_key, {{EllipsePolygon({0, 0}, {size, size}), fill, kUnitOutline, 2}});
            if (dot) DrawLook(*dot, c, 1, WithAlpha(Color::White(), alpha));
        }
    }
}

void Renderer::DrawEffects(const std::vector<EffectLook*>& effects, const Camera& camera) {
    for (const EffectLook* fx : effects) {
        // Shown only while its state plays; in between it waits off the field.
        const auto progress = fx->Progress();
        // Written as a negated range so that a progress that is not a number is skipped too.
        if (!progress || !(*progress >= 0 && *progress < 1)) continue;
        // Progress falls into one of 32 steps, and the look is made for the start of its step: 0.5
        // gives step 16, and 0.99 gives 31. Naming the step in the key lets all effects of one
        // kind share these pictures.
        const int step = std::min(kEffectSteps - 1, static_cast<int>(*progress * kEffectSteps));
        const float shown = static_cast<float>(step) / kEffectSteps;
        const float size = fx->kind == EffectLook::Kind::Death ? kDeathPuffSize : kHitFlashSize;
        _key.clear();
        fmt::format_to(std::back_inserter(_key), "fx|{}|{}", static_cast<int>(fx->kind), step);
        PartsSource source;
        source.effect = fx->kind;
        source.effectProgress = shown;
        DrawBody(fx->gameObject(), camera, {size, size}, false, _key, source, false, SpriteRenderer::Shape::Ellipse,
                 Color::White(), {0, 0, 0, 0}, {}, kTurnAngleStep, false);
    }
}

// Each bar is built in layers: a cached frame with its empty track, the boss clock if there is
// one, then the health and its shine. The fills change too often to be worth caching and are cut
// from the track's shape every frame.
void Renderer::DrawHealthBars(const std::vector<HealthBarView*>& bars, const Camera& camera) {
    constexpr Color kTrack{70, 32, 38, 255}, kFill{228, 58, 48, 255}, kShine{255, 140, 120, 255};
    constexpr Color kBossTrim{240, 192, 72, 255};
    for (HealthBarView* bar : bars) {
        const Vec2 pos = bar->gameObject().WorldPosition();
        // On the pixel grid, so its fill lines up with its cached frame.
        const Vec2 c = Snapped(camera.WorldToCanvas(pos));
        const float unit = std::abs(camera.WorldToCanvas(pos + Vec2{1, 0}).x - camera.WorldToCanvas(pos).x);
        const Vec2 size = bar->Size() * unit;
        const Rect r{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
        const float frame = bar->isBoss ? 4.0f : 3.0f;
        const Rect outer{r.x - frame, r.y - frame, r.w + 2 * frame, r.h + 2 * frame};
        // The frame and the empty track never change: one look.
        _key.clear();
        // The colours are constants, so boss or not and the size are all that tells two frames
        // apart.
        fmt::format_to(std::back_inserter(_key), "bar|{}|{}x{}", bar->isBoss, Quarter(r.w), Quarter(r.h));
        const Rect local{-r.w / 2, -r.h / 2, r.w, r.h};
        const Rect localOuter{local.x - frame, local.y - frame, local.w + 2 * frame, local.h + 2 * frame};
        const LookCache::Look* back = _looks.Find(_key);
        if (!back) {
            std::vector<LookCache::Shape> shapes{
                {RoundedBoxPolygon(localOuter, localOuter.h / 2), kUnitOutline, kUnitOutline, 1.5f}};
            // The fill is fully clear, so this adds just the golden band around the track.
            if (bar->isBoss) shapes.push_back({RoundedBoxPolygon(local, local.h / 2), {0, 0, 0, 0}, kBossTrim, 1.5f});
            shapes.push_back({RoundedBoxPolygon(local, local.h / 2), kTrack, {}, 0});
            back = AddLook(_key, std::move(shapes));
        }
        if (back) {
            DrawLook(*back, r.Center(), 1, Color::White());
        } else {
            FillOutlined(RoundedBoxPolygon(outer, outer.h / 2), kUnitOutline, kUnitOutline, 1.5f);
            if (bar->isBoss) FillQuads(OutlineQuads(RoundedBoxPolygon(r, r.h / 2), 1.5f), kBossTrim);
            FillFan(RoundedBoxPolygon(r, r.h / 2), kTrack);
        }
        const Polygon track = RoundedBoxPolygon(r, r.h / 2);
        // A negative timerFill means the boss has no clock to show.
        if (bar->isBoss && bar->timerFill >= 0) {
            // The boss clock: a thinner bar under the health, shrinking to the left.
            constexpr Color kClockTrack{40, 44, 70, 255}, kClock{96, 188, 255, 255}, kClockLow{255, 196, 64, 255};
            // The clock hangs below the bar: with a bar 20 high it reaches from 7 to 18 pixels
            // under the bar's lower edge.
            const Rect t{r.x, r.y - r.h * 0.9f, r.w, r.h * 0.55f};
            const Rect tOuter{t.x - 2, t.y - 2, t.w + 4, t.h + 4};
            FillOutlined(RoundedBoxPolygon(tOuter, tOuter.h / 2), kUnitOutline, kUnitOutline, 1.0f);
            const Polygon clockTrack = RoundedBoxPolygon(t, t.h / 2);
            FillFan(clockTrack, kClockTrack);
            const float tf = std::clamp(bar->timerFill, 0.0f, 1.0f);
            if (tf > 0) FillFan(ClipBelowX(clockTrack, t.x + t.w * tf), tf <= 0.25f ? kClockLow : kClock);
        }
        const float fill = std::clamp(bar->fill, 0.0f, 1.0f);
        // An empty bar ends here with its track, and any clock, already drawn.
        if (fill <= 0) continue;
        // Health is cut at a fraction of the straight width: a bar from x 100, 80 wide, at 0.25
        // ends at 120. The shine is cut a little earlier, by a fifth of the bar's height, so it
        // never runs past the fill.
        const float edge = r.x + r.w * fill;
        FillFan(ClipBelowX(track, edge), kFill);
        const Rect shine{r.x + r.h * 0.3f, r.y + r.h * 0.55f, std::max(0.0f, r.w - r.h * 0.6f), r.h * 0.22f};
        FillFan(ClipBelowX(RoundedBoxPolygon(shine, shine.h / 2), edge - r.h * 0.2f), kShine);
    }
}

void Renderer::DrawNumbers(std::vector<const WorldText*> numbers, const Camera& camera) {
    // The newest on top: it is the one the player is reading.
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const WorldText* a, const WorldText* b) { return a->age > b->age; });
    for (const WorldText* t : numbers) {
        // The sibling index goes in as well, so numbers under one parent can be told apart by
        // their place in it.
        const NumberLook look = LookForNumber(t->style, t->age, t->lifetime, t->gameObject().SiblingIndex());
        const float opacity = look.opacity * std::clamp(t->fade, 0.0f, 1.0f);
        if (opacity <= 0) continue;
        const Vec2 at = camera.WorldToCanvas(t->gameObject().WorldPosition()) + look.offset;
        TextRenderer::Style style;
        style.size = look.size;
        style.color = look.fill;
        style.outline = true;
        style.outlineColor = look.outline;
        style.wrap = false;
        style.opacity = opacity;
        // The box is centred on the number's point, 200 to either side and one text size above and
        // below.
        _text.Draw(t->text, {at.x - 200, at.y - look.size, 400, 2 * look.size}, style);
    }
}

// ---- UI --------------------------------------------------------------------

void Renderer::DrawUI(Game& game) {
    const double realTime = game.clock().realTime;
    for (UIElement* e : CollectUI(game)) {
        // Content of a scroll view shows only inside the view.
        const bool wasClipped = _hasScrollClip;
        const Rect before = _scrollClip;
        _hasScrollClip = false;
        // The search starts at the parent, so a view does not clip itself, and it stops at the
        // nearest enabled view.
        for (GameObject* p = e->gameObject().Parent(); p; p = p->Parent())
            if (auto* view = p->GetComponent<UIScrollContent>(); view && view->Enabled()) {
                _scrollClip = view->CanvasRect();
                _hasScrollClip = true;
                break;
            }
        // Changing the clip ends a batch: only when it changes.
        if (wasClipped != _hasScrollClip || (_hasScrollClip && (before.x != _scrollClip.x || before.y != _scrollClip.y ||
                                                                before.w != _scrollClip.w || before.h != _scrollClip.h)))
            SetClip(_hasScrollClip ? &_scrollClip : nullptr);

        // Elements that are none of these four kinds draw nothing, but the clip has been updated
        // for them all the same, so the comparison above stays right for the next one.
        if (auto* image = dynamic_cast<UIImage*>(e)) DrawImage(*image);
        else if (auto* text = dynamic_cast<UIText*>(e)) DrawText(*text);
        else if (auto* slider = dynamic_cast<UISlider*>(e)) DrawSlider(*slider);
        else if (auto* field = dynamic_cast<UIInputField*>(e)) DrawInputField(*field, realTime);
    }
    // Without this the next frame would start out believing a scroll clip is set, although Draw
    // begins with the whole canvas.
    if (_hasScrollClip) {
        _hasScrollClip = false;
        SetClip(nullptr);
    }
}

void Renderer::DrawNotice() {
    if (_notice.empty()) return;
    // Over everything, below the stage counters and clear of the HUD's buttons.
    SetClip(nullptr);
    const Rect band{190, kCanvasHeight - 232, 900, 50};
    // A see-through shape would be slow to fill in software every frame: it is a look.
    constexpr Color kBand{150, 24, 24, 235};
    const Rect local{-band.w / 2, -band.h / 2, band.w, band.h};
    // A fixed key is enough: size and colours are constants, the text is drawn separately, and
    // Draw clears the looks when the scale changes.
    const char* key = "notice";
    const LookCache::Look* look = _looks.Find(key);
    if (!look) look = AddLook(key, {{RoundedBoxPolygon(local, 16), kBand, Color::White(), 2}});
    if (look) DrawLook(*look, band.Center(), 1, Color::White());
    else FillOutlined(RoundedBoxPolygon(band, 16), kBand, Color::White(), 2);
    TextRenderer::Style style;
    style.size = 28;
    style.color = Color::White();
    style.wrap = false;
    _text.Draw(_notice, band, style);
}

// Takes one of three ways: a named look drawn in the image's box, a whole rounded panel from the
// cache, or a direct fill for square boxes and partly filled shapes.
void Renderer::DrawImage(const UIImage& image) {
    if (image.color.a == 0) return;
    const Rect r = image.CanvasRect();
    const Vec2 c = r.Center();
    // A named look (the counters' icons) is drawn in its box instead of a plain fill.
    if (HasSpriteLook(image.sprite)) {
        _key.clear();
        fmt::format_to(std::back_inserter(_key), "icon|{}|{:08x}|{}x{}", image.sprite, Packed(image.color), Quarter(r.w),
                       Quarter(r.h));
        const LookCache::Look* look = _looks.Find(_key);
        if (!look) {
            std::vector<LookCache::Shape> shapes;
            // Parts are placed in fractions of the box's width and height, so an icon stretches
            // with its image.
            for (const LookPart& part : SpriteParts(image.sprite, image.color, _game)) {
                Polygon poly;
                if (part.kind == LookPart::Kind::Polygon) {
                    for (Vec2 p : part.points) poly.push_back({p.x * r.w, p.y * r.h});
                } else {
                    const Rect b{part.box.x * r.w, part.box.y * r.h, part.box.w * r.w, part.box.h * r.h};
                    poly = part.kind == LookPart::Kind::Ellipse ? EllipsePolygon(b.Center(), {b.w / 2, b.h / 2})
                                                                : RoundedBoxPolygon(b, std::min(b.w, b.h) / 3);
                }
                shapes.push_back({std::move(poly), part.color, kUnitOutline, part.outlined ? 2.0f : 0.0f});
            }
            look = AddLook(_key, std::move(shapes));
        }
        // A head keeps its unit's own colours, so the image's colour tints it: a
        // dragon not owned yet shows as a black silhouette.
        const bool head = image.sprite.starts_with(UnitDB::kHeadIconPrefix);
        if (look) DrawLook(*look, c, 1, head ? image.color : Color::White());
        return;
    }
    // A button draws through the image on its object: dim it while it cannot be pressed.
    const auto* button = image.gameObject().GetComponent<UIButton>();
    const bool dimmed = button && button->Enabled() && !button->interactable;
    // A partly filled bar may change with each frame and would leave a trail of looks behind, so
    // only whole panels are cached.
    if (image.cornerRadius > 0 && (image.fillMethod == UIImage::FillMethod::None || image.fillAmount >= 1)) {
        // A rounded panel or button is drawn once.
        auto panel = [&](Color color) {
            _key.clear();
            fmt::format_to(std::back_inserter(_key), "panel|{:08x}|{}x{}|{}", Packed(color), Quarter(r.w), Quarter(r.h),
                           Quarter(image.cornerRadius));
            const Rect local{-r.w / 2, -r.h / 2, r.w, r.h};
            const LookCache::Look* look = _looks.Find(_key);
            if (!look) look = AddLook(_key, {{RoundedBoxPolygon(local, image.cornerRadius), color, {}, 0}});
            if (look) DrawLook(*look, c, 1, Color::White());
            else FillFan(ImageShape(image), color);
        };
        panel(image.color);
        // Dimming lays the same panel over it in see-through black, cached once under that colour.
        if (dimmed) panel(kDisabledDim);
        return;
    }
    Polygon shape = ImageShape(image);
    switch (image.fillMethod) {
        case UIImage::FillMethod::None: FillFan(shape, image.color); break;
        case UIImage::FillMethod::Horizontal: FillFan(ClipBelowX(shape, r.x + r.w * image.fillAmount), image.color); break;
        // Canvas y points up, so a vertical fill rises from the bottom.
        case UIImage::FillMethod::Vertical: FillFan(ClipBelowY(shape, r.y + r.h * image.fillAmount), image.color); break;
        // The slice starts with the centre, which FillFan needs as the hub because a slice of more
        // than half a turn is not convex.
        case UIImage::FillMethod::Radial: FillFan(PieSlice(shape, c, image.fillAmount), image.color); break;
    }
    if (dimmed) FillFan(shape, kDisabledDim);
}

void Renderer::DrawText(const UIText& t) {
    TextRenderer::Style style;
    style.size = t.fontSize;
    style.color = t.color;
    style.align = t.alignment;
    style.outline = t.outline;
    style.outlineColor = t.outlineColor;
    _text.Draw(t.text, t.CanvasRect(), style);
}

void Renderer::DrawSlider(const UISlider& slider) {
    const Rect r = slider.CanvasRect();
    const float range = slider.maxValue - slider.minValue;
    // Equal limits put the knob at the left end instead of dividing by zero. Limits in reverse
    // order still work: from 10 down to 0, a value of 5 gives -5 / -10 = 0.5.
    const float t = range != 0 ? std::clamp((slider.Value() - slider.minValue) / range, 0.0f, 1.0f) : 0.0f;
    const float trackH = std::clamp(r.h * 0.3f, 6.0f, 18.0f);
    const Rect track{r.x, r.y + (r.h - trackH) / 2, r.w, trackH};
    const Color dark{40, 36, 48, 255};
    Polygon trackShape = RoundedBoxPolygon(track, trackH / 2);
    FillOutlined(trackShape, {96, 92, 108, 255}, dark, 2);
    FillFan(ClipBelowX(trackShape, r.x + r.w * t), {255, 170, 60, 255});
    const float knobR = std::clamp(r.h * 0.5f, 10.0f, 24.0f);
    Polygon knob = EllipsePolygon({r.x + r.w * t, r.y + r.h / 2}, {knobR, knobR});
    FillOutlined(knob, Color::White(), dark, 2.5f);
    if (!slider.interactable) {
        FillFan(trackShape, kDisabledDim);
        FillFan(knob, kDisabledDim);
    }
}

// Draws the box, then the text and caret inside a clip of their own. Real time drives the caret,
// which shows only while the field has focus and can be used.
void Renderer::DrawInputField(const UIInputField& field, double realTime) {
    const Rect r = field.CanvasRect();
    const Color border = field.Focused() ? Color{255, 150, 40, 255} : Color{60, 56, 70, 255};
    FillOutlined(RoundedBoxPolygon(r, std::min(10.0f, r.h / 2)), {250, 248, 244, 255}, border,
                 field.Focused() ? 3.0f : 2.0f);
    if (!field.interactable) FillFan(RoundedBoxPolygon(r, std::min(10.0f, r.h / 2)), kDisabledDim);

    const float pad = std::min(14.0f, r.w * 0.1f);
    const Rect inner{r.x + pad, r.y, std::max(0.0f, r.w - 2 * pad), r.h};
    const float size = std::clamp(r.h * 0.55f, 12.0f, 36.0f);
    const float width = _text.Width(field.Text(), size);
    // Long text scrolls so its end, where typing happens, stays in view.
    const float shift = std::max(0.0f, width + 3 - inner.w);
    // The field's own clip replaces the one in force, so a field in a scroll view has to be
    // limited to that view here.
    Rect clip = _hasScrollClip ? Intersect(inner, _scrollClip) : inner;
    SetClip(&clip);
    TextRenderer::Style style;
    style.size = size;
    style.color = {30, 28, 36, 255};
    style.align = UIText::Align::MiddleLeft;
    style.wrap = false;
    // The box moves left by `shift` and grows by as much, so its right edge stays put. Text 300
    // wide in an inner width of 250 gives a shift of 53.
    _text.Draw(field.Text(), {inner.x - shift, inner.y, inner.w + shift, inner.h}, style);
    if (field.Focused() && field.interactable && std::fmod(realTime, 1.0) < 0.5) {
        // The 3 pixels added to the shift leave room for a gap of 1 and a caret of 2: with that
        // text the caret runs from 248 to 250, just inside the edge.
        float x = inner.x - shift + width + 1;
        float lineH = _text.LineHeight(size);
        FillFan(BoxPolygon({x, r.y + (r.h - lineH) / 2, 2, lineH}), style.color);
    }
    // DrawUI sets the clip only when it differs from the element before, so the clip it believes
    // in has to be put back.
    SetClip(_hasScrollClip ? &_scrollClip : nullptr);
}

}  // namespace ew
