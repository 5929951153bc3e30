#include "Renderer.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/EffectLook.h"
#include "platform/HealthBarView.h"
#include "platform/SpriteRenderer.h"
#include "platform/Trace.h"
#include "platform/UnitLook.h"
#include "platform/WorldText.h"
#include "SpriteLooks.h"

namespace ew {
namespace {

constexpr float kSpriteOutline = 3.0f;  // canvas pixels, whatever the sprite's size
constexpr float kLookOutline = 2.5f;
constexpr Color kUnitOutline{34, 26, 40, 255};
constexpr Color kDisabledDim{0, 0, 0, 110};
// World units at scale 1: a hit flash's transform scale sizes it by unit type.
constexpr float kHitFlashSize = 1.6f, kDeathPuffSize = 2.0f;
constexpr Vec2 kBarSize{1.1f, 0.16f}, kBossBarSize{2.8f, 0.3f};
constexpr double kGhostSeconds = 0.45;

SDL_Color ToSdl(Color c) { return {c.r, c.g, c.b, c.a}; }

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A breath's sprites sit on children of the object that animates them.
const Animator* AnimatorAbove(const GameObject& obj) {
    for (const GameObject* g = &obj; g; g = g->Parent())
        if (const auto* a = g->GetComponent<Animator>()) return a;
    return nullptr;
}

Polygon ImageShape(const UIImage& image) {
    Rect r = image.CanvasRect();
    return image.cornerRadius > 0 ? RoundedBoxPolygon(r, image.cornerRadius) : BoxPolygon(r);
}

}  // namespace

Renderer::~Renderer() {
    if (_frame) SDL_DestroyTexture(_frame);
}

bool Renderer::SetScale(float scale, std::string* error) {
    scale = std::clamp(scale, 1.0f, 4.0f);
    if (_frame && scale == _scale) return true;
    int w = static_cast<int>(std::lround(kCanvasWidth * scale)), h = static_cast<int>(std::lround(kCanvasHeight * scale));
    SDL_Texture* frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame) {
        if (error) *error = fmt::format("cannot create a {}x{} frame: {}", w, h, SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    if (_frame) SDL_DestroyTexture(_frame);
    _frame = frame;
    _frameW = w;
    _frameH = h;
    _scale = scale;
    return true;
}

void Renderer::Draw(Game& game) {
    _text.BeginFrame(_scale);
    SDL_SetRenderTarget(_renderer, _frame);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    DrawWorld(game);
    DrawUI(game);
    DrawNotice();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderTarget(_renderer, nullptr);
    _text.EndFrame();
}

void Renderer::Present() {
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    // The renderer's logical size letterboxes this 1280x720 rect into the window.
    SDL_Rect dst{0, 0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
    SDL_RenderCopy(_renderer, _frame, nullptr, &dst);
    SDL_RenderPresent(_renderer);
}

bool Renderer::SavePicture(const std::string& path, bool asBmp, std::string* error) {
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

void Renderer::FillFan(const Polygon& poly, Color color) {
    if (poly.size() < 3 || color.a == 0) return;
    // Opaque colour needs no blending; software renderers fill far faster without.
    SDL_SetRenderDrawBlendMode(_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Upright boxes (backgrounds, panels, the sky) take the plain rect fill.
    if (poly.size() == 4 && poly[0].y == poly[1].y && poly[1].x == poly[2].x && poly[2].y == poly[3].y &&
        poly[3].x == poly[0].x) {
        Vec2 a = ToPixels(poly[0]), b = ToPixels(poly[2]);
        SDL_FRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(_renderer, &r);
        return;
    }
    _vertices.clear();
    _indices.clear();
    for (Vec2 p : poly) {
        Vec2 px = ToPixels(p);
        _vertices.push_back({{px.x, px.y}, ToSdl(color), {0, 0}});
    }
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) _indices.insert(_indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
}

void Renderer::FillQuads(const std::vector<Vec2>& quads, Color color) {
    if (quads.size() < 4 || color.a == 0) return;
    SDL_SetRenderDrawBlendMode(_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    _vertices.clear();
    _indices.clear();
    for (Vec2 p : quads) {
        Vec2 px = ToPixels(p);
        _vertices.push_back({{px.x, px.y}, ToSdl(color), {0, 0}});
    }
    for (int q = 0; q + 3 < static_cast<int>(quads.size()); q += 4)
        _indices.insert(_indices.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
}

void Renderer::FillOutlined(const Polygon& poly, Color fill, Color outline, float thickness) {
    FillFan(poly, fill);
    if (thickness > 0) FillQuads(OutlineQuads(poly, thickness), outline);
}

void Renderer::SetClip(const Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    Vec2 topLeft = ToPixels({r->x, r->y + r->h});
    SDL_Rect clip{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)),
                  static_cast<int>(std::ceil(r->w * _scale)), static_cast<int>(std::ceil(r->h * _scale))};
    // An empty clip rect would mean "no clipping" to SDL.
    if (clip.w <= 0 || clip.h <= 0) clip = {0, 0, 1, 1};
    SDL_RenderSetClipRect(_renderer, &clip);
}

// ---- world -----------------------------------------------------------------

void Renderer::DrawWorld(Game& game) {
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

    // Sprites and unit looks share one order: layer, then order, then creation
    // (all components come in creation order, which the stable sort keeps);
    // a glow goes under what it glows around.
    struct Item {
        const SpriteRenderer* sprite;
        const UnitLook* look;
        int layer, order;
        bool glow;
    };
    std::vector<Item> items;
    for (Component* c : game.FindObjectsOfType<Component>(false)) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(c); s && s->visible)
            items.push_back({s, nullptr, s->sortingLayer, s->order, IsGlowSprite(s->sprite)});
        else if (auto* u = dynamic_cast<UnitLook*>(c); u && u->visible)
            items.push_back({nullptr, u, u->sortingLayer, u->order, false});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.glow && !b.glow;
    });
    std::vector<ShownMonster> shown;
    for (const Item& it : items) {
        if (it.sprite) {
            const SpriteRenderer& s = *it.sprite;
            auto parts = LookForSprite(s.sprite, s.color);
            LookMotion motion;
            // A spinning breath rolls forward, a turn per clip, from wherever its clip is.
            if (const Animator* anim = s.spinSeconds > 0 ? AnimatorAbove(s.gameObject()) : nullptr)
                motion.rotation = -360.0f * std::fmod(anim->StateTime(), s.spinSeconds) / s.spinSeconds;
            DrawBody(s.gameObject(), *camera, s.size, s.flipX, parts, s.shape, s.color, s.outline, motion);
        } else {
            const UnitLook& look = *it.look;
            const UnitLook::Body& body = look.body;
            const GameObject& obj = look.gameObject();
            LookMotion motion;
            if (const auto pose = look.CurrentPose()) {
                float phase = std::fmod(std::abs(obj.WorldPosition().x) * 0.37f, 1.0f);
                motion = MotionFor(pose->pose, pose->time, pose->duration, game.clock().time, phase, look.leavesField);
            }
            auto parts = LookForBody(body.family, body.colors);
            ShownMonster* keep = nullptr;
            if (look.leavesField) {
                keep = &shown.emplace_back();
                keep->life = obj.Life();
                keep->colors[0] = body.colors[0];
                keep->colors[1] = body.colors[1];
                keep->opacity = std::clamp(motion.opacity, 0.0f, 1.0f) * std::clamp(motion.scale, 0.0f, 1.0f);
            }
            DrawBody(obj, *camera, body.size, false, parts, SpriteRenderer::Shape::Ellipse, body.colors[0],
                     kUnitOutline, motion, keep);
        }
    }
    // A monster is destroyed the frame it dies; it leaves as a fading ghost.
    for (ShownMonster& m : _shownMonsters)
        if (!m.life->alive && m.opacity > 0.05f && !m.shapes.empty())
            _ghosts.push_back({std::move(m), now});
    _shownMonsters = std::move(shown);
    DrawGhosts(now);
    DrawEffects(game, *camera);
    DrawHealthBars(game, *camera);
    DrawNumbers(game, *camera);
}

void Renderer::DrawBody(const GameObject& obj, const Camera& camera, Vec2 size, bool flipX,
                        const std::vector<LookPart>& parts, SpriteRenderer::Shape shape, Color color, Color outline,
                        const LookMotion& motion, ShownMonster* keep) {
    const Vec2 pos = obj.WorldPosition(), scale = obj.WorldScale();
    const Vec2 center = camera.WorldToCanvas(pos);
    const float unitX = camera.WorldToCanvas(pos + Vec2{1, 0}).x - center.x;
    const float unitY = camera.WorldToCanvas(pos + Vec2{0, 1}).y - center.y;
    const float w = size.x * scale.x * unitX, h = size.y * scale.y * unitY;
    const float grow = std::max(0.0f, motion.scale);
    const float lw = std::abs(w) * grow, lh = std::abs(h) * grow;
    if (lw < 0.01f || lh < 0.01f) return;

    // Shapes are built upright in canvas pixels around the centre, then
    // mirrored (flipX or a negative scale: a unit facing left) and turned;
    // building them at their drawn size keeps curves smooth.
    const bool mirrorX = flipX != (w < 0), mirrorY = h < 0;
    auto rotation = [](float degrees) {
        float rad = degrees * std::numbers::pi_v<float> / 180.0f;
        return Vec2{std::cos(rad), std::sin(rad)};
    };
    const Vec2 turn = rotation(WorldRotation(obj)), sway = rotation(motion.rotation);
    // The motion is forward-facing: it moves and tilts the way the unit looks.
    const Vec2 at = center + Vec2{motion.offset.x * std::abs(w) * (mirrorX ? -1.0f : 1.0f), motion.offset.y * std::abs(h)};
    auto place = [&](Polygon poly) {
        for (Vec2& p : poly) {
            Vec2 s{p.x * sway.x - p.y * sway.y, p.x * sway.y + p.y * sway.x};
            Vec2 q{mirrorX ? -s.x : s.x, mirrorY ? -s.y : s.y};
            p = at + Vec2{q.x * turn.x - q.y * turn.y, q.x * turn.y + q.y * turn.x};
        }
        return poly;
    };
    const float opacity = std::clamp(motion.opacity, 0.0f, 1.0f);
    color.a = static_cast<std::uint8_t>(std::lround(color.a * opacity));
    outline.a = std::min(outline.a, color.a);
    if (keep) {
        keep->center = at;
        keep->radius = std::max(lw, lh) / 2;
        keep->shapes.clear();
    }
    auto fill = [&](Polygon poly, Color c, float thickness) {
        FillOutlined(poly, c, outline, thickness);
        if (keep) keep->shapes.push_back({std::move(poly), c, outline, thickness});
    };

    if (parts.empty()) {
        const Rect box{-lw / 2, -lh / 2, lw, lh};
        Polygon poly;
        switch (shape) {
            case SpriteRenderer::Shape::Box: poly = BoxPolygon(box); break;
            case SpriteRenderer::Shape::RoundedBox: poly = RoundedBoxPolygon(box, std::min(lw, lh) * 0.25f); break;
            case SpriteRenderer::Shape::Ellipse: poly = EllipsePolygon({0, 0}, {lw / 2, lh / 2}); break;
            case SpriteRenderer::Shape::Triangle: poly = TrianglePolygon(box); break;
        }
        fill(place(std::move(poly)), color, kSpriteOutline);
        return;
    }
    for (const LookPart& part : parts) {
        Rect b{part.box.x * lw, part.box.y * lh, part.box.w * lw, part.box.h * lh};
        Polygon poly;
        switch (part.kind) {
            case LookPart::Kind::Ellipse: poly = EllipsePolygon(b.Center(), {b.w / 2, b.h / 2}); break;
            case LookPart::Kind::RoundedBox: poly = RoundedBoxPolygon(b, std::min(b.w, b.h) * 0.45f); break;
            case LookPart::Kind::Polygon:
                for (Vec2 p : part.points) poly.push_back({p.x * lw, p.y * lh});
                break;
        }
        Color c = motion.flash > 0 ? Shade(part.color, motion.flash) : part.color;
        c.a = static_cast<std::uint8_t>(c.a * color.a / 255);
        fill(place(std::move(poly)), c, part.outlined ? kLookOutline : 0);
    }
}

void Renderer::DrawGhosts(double now) {
    std::erase_if(_ghosts, [&](const Ghost& g) { return now - g.born >= kGhostSeconds; });
    for (const Ghost& g : _ghosts) {
        const float t = static_cast<float>((now - g.born) / kGhostSeconds);
        const float alpha = g.last.opacity * (1 - t);
        auto faded = [&](Color c) {
            c.a = static_cast<std::uint8_t>(std::lround(c.a * alpha));
            return c;
        };
        // It sinks a little as it fades.
        const Vec2 drift{0, -0.12f * g.last.radius * t};
        for (const auto& s : g.last.shapes) {
            Polygon poly = s.poly;
            for (Vec2& p : poly) p += drift;
            FillFan(poly, faded(s.fill));
            if (s.thickness > 0) FillQuads(OutlineQuads(poly, s.thickness), faded(s.outline));
        }
        // And a few bits of it scatter.
        const float r = g.last.radius;
        for (int i = 0; i < 7; ++i) {
            const float a = (20.0f + 51.4f * static_cast<float>(i)) * std::numbers::pi_v<float> / 180;
            const float d = r * (0.75f + 0.8f * t), size = r * 0.12f * (1.2f - t);
            const Vec2 c = g.last.center + Vec2{d * std::cos(a), d * std::sin(a) + r * 0.3f * t};
            FillOutlined(EllipsePolygon(c, {size, size}), faded(g.last.colors[i % 2]), faded(kUnitOutline), 2);
        }
    }
}

void Renderer::DrawEffects(Game& game, const Camera& camera) {
    for (const EffectLook* fx : game.FindObjectsOfType<EffectLook>(false)) {
        // Shown only while its state plays; in between it waits off the field.
        const auto progress = fx->Progress();
        if (!progress) continue;
        auto parts = LookForEffect(fx->kind, *progress);
        if (parts.empty()) continue;
        const float size = fx->kind == EffectLook::Kind::Death ? kDeathPuffSize : kHitFlashSize;
        DrawBody(fx->gameObject(), camera, {size, size}, false, parts, SpriteRenderer::Shape::Ellipse,
                 Color::White(), {0, 0, 0, 0});
    }
}

void Renderer::DrawHealthBars(Game& game, const Camera& camera) {
    constexpr Color kTrack{70, 32, 38, 255}, kFill{228, 58, 48, 255}, kShine{255, 140, 120, 255};
    constexpr Color kBossTrim{240, 192, 72, 255};
    for (HealthBarView* bar : game.FindObjectsOfType<HealthBarView>(false)) {
        const Vec2 pos = bar->gameObject().WorldPosition();
        const Vec2 c = camera.WorldToCanvas(pos);
        const float unit = std::abs(camera.WorldToCanvas(pos + Vec2{1, 0}).x - c.x);
        const Vec2 size = (bar->isBoss ? kBossBarSize : kBarSize) * unit;
        const Rect r{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
        const float frame = bar->isBoss ? 4.0f : 3.0f;
        const Rect outer{r.x - frame, r.y - frame, r.w + 2 * frame, r.h + 2 * frame};
        FillOutlined(RoundedBoxPolygon(outer, outer.h / 2), kUnitOutline, kUnitOutline, 1.5f);
        if (bar->isBoss) FillQuads(OutlineQuads(RoundedBoxPolygon(r, r.h / 2), 1.5f), kBossTrim);
        const Polygon track = RoundedBoxPolygon(r, r.h / 2);
        FillFan(track, kTrack);
        if (bar->isBoss && bar->timerFill >= 0) {
            // The boss clock: a thinner bar under the health, shrinking to the left.
            constexpr Color kClockTrack{40, 44, 70, 255}, kClock{96, 188, 255, 255}, kClockLow{255, 196, 64, 255};
            const Rect t{r.x, r.y - r.h * 0.9f, r.w, r.h * 0.55f};
            const Rect tOuter{t.x - 2, t.y - 2, t.w + 4, t.h + 4};
            FillOutlined(RoundedBoxPolygon(tOuter, tOuter.h / 2), kUnitOutline, kUnitOutline, 1.0f);
            const Polygon clockTrack = RoundedBoxPolygon(t, t.h / 2);
            FillFan(clockTrack, kClockTrack);
            const float tf = std::clamp(bar->timerFill, 0.0f, 1.0f);
            if (tf > 0) FillFan(ClipBelowX(clockTrack, t.x + t.w * tf), tf <= 0.25f ? kClockLow : kClock);
        }
        const float fill = std::clamp(bar->fill, 0.0f, 1.0f);
        if (fill <= 0) continue;
        const float edge = r.x + r.w * fill;
        FillFan(ClipBelowX(track, edge), kFill);
        const Rect shine{r.x + r.h * 0.3f, r.y + r.h * 0.55f, std::max(0.0f, r.w - r.h * 0.6f), r.h * 0.22f};
        FillFan(ClipBelowX(RoundedBoxPolygon(shine, shine.h / 2), edge - r.h * 0.2f), kShine);
    }
}

void Renderer::DrawNumbers(Game& game, const Camera& camera) {
    std::vector<const WorldText*> numbers;
    for (WorldText* t : game.FindObjectsOfType<WorldText>(false))
        if (!t->text.empty()) numbers.push_back(t);
    // The newest on top: it is the one the player is reading.
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const WorldText* a, const WorldText* b) { return a->age > b->age; });
    for (const WorldText* t : numbers) {
        const NumberLook look = LookForNumber(t->style, t->age, t->lifetime, t->gameObject().SiblingIndex());
        if (look.opacity <= 0) continue;
        const Vec2 at = camera.WorldToCanvas(t->gameObject().WorldPosition()) + look.offset;
        TextRenderer::Style style;
        style.size = look.size;
        style.color = look.fill;
        style.outline = true;
        style.outlineColor = look.outline;
        style.wrap = false;
        style.opacity = look.opacity;
        _text.Draw(t->text, {at.x - 200, at.y - look.size, 400, 2 * look.size}, style);
    }
}

// ---- UI --------------------------------------------------------------------

void Renderer::DrawUI(Game& game) {
    const double realTime = game.clock().realTime;
    for (UIElement* e : CollectUI(game)) {
        // Content of a scroll view shows only inside the view.
        _hasScrollClip = false;
        for (GameObject* p = e->gameObject().Parent(); p; p = p->Parent())
            if (auto* view = p->GetComponent<UIScrollContent>(); view && view->Enabled()) {
                _scrollClip = view->CanvasRect();
                _hasScrollClip = true;
                break;
            }
        SetClip(_hasScrollClip ? &_scrollClip : nullptr);

        if (auto* image = dynamic_cast<UIImage*>(e)) DrawImage(*image);
        else if (auto* text = dynamic_cast<UIText*>(e)) DrawText(*text);
        else if (auto* slider = dynamic_cast<UISlider*>(e)) DrawSlider(*slider);
        else if (auto* field = dynamic_cast<UIInputField*>(e)) DrawInputField(*field, realTime);
    }
}

void Renderer::DrawNotice() {
    if (_notice.empty()) return;
    // Over everything, below the stage counters and clear of the HUD's buttons.
    SetClip(nullptr);
    const Rect band{190, kCanvasHeight - 232, 900, 50};
    FillOutlined(RoundedBoxPolygon(band, 16), Color{150, 24, 24, 235}, Color::White(), 2);
    TextRenderer::Style style;
    style.size = 28;
    style.color = Color::White();
    style.wrap = false;
    _text.Draw(_notice, band, style);
}

void Renderer::DrawImage(const UIImage& image) {
    if (image.color.a == 0) return;
    const Rect r = image.CanvasRect();
    // A named look (the counters' icons) is drawn in its box instead of a plain fill.
    if (auto parts = LookForSprite(image.sprite, image.color); !parts.empty()) {
        const Vec2 c = r.Center();
        auto at = [&](Vec2 p) { return Vec2{c.x + p.x * r.w, c.y + p.y * r.h}; };
        for (const LookPart& part : parts) {
            Polygon poly;
            if (part.kind == LookPart::Kind::Polygon) {
                for (Vec2 p : part.points) poly.push_back(at(p));
            } else {
                const Rect b{c.x + part.box.x * r.w, c.y + part.box.y * r.h, part.box.w * r.w, part.box.h * r.h};
                poly = part.kind == LookPart::Kind::Ellipse ? EllipsePolygon(b.Center(), {b.w / 2, b.h / 2})
                                                            : RoundedBoxPolygon(b, std::min(b.w, b.h) / 3);
            }
            if (part.outlined) FillOutlined(poly, part.color, kUnitOutline, 2);
            else FillFan(poly, part.color);
        }
        return;
    }
    Polygon shape = ImageShape(image);
    switch (image.fillMethod) {
        case UIImage::FillMethod::None: FillFan(shape, image.color); break;
        case UIImage::FillMethod::Horizontal: FillFan(ClipBelowX(shape, r.x + r.w * image.fillAmount), image.color); break;
        case UIImage::FillMethod::Vertical: FillFan(ClipBelowY(shape, r.y + r.h * image.fillAmount), image.color); break;
        case UIImage::FillMethod::Radial: FillFan(PieSlice(shape, r.Center(), image.fillAmount), image.color); break;
    }
    // A button draws through the image on its object: dim it while it cannot be pressed.
    if (auto* button = image.gameObject().GetComponent<UIButton>(); button && button->Enabled() && !button->interactable)
        FillFan(shape, kDisabledDim);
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
    Rect clip = _hasScrollClip ? Intersect(inner, _scrollClip) : inner;
    SetClip(&clip);
    TextRenderer::Style style;
    style.size = size;
    style.color = {30, 28, 36, 255};
    style.align = UIText::Align::MiddleLeft;
    style.wrap = false;
    _text.Draw(field.Text(), {inner.x - shift, inner.y, inner.w + shift, inner.h}, style);
    if (field.Focused() && field.interactable && std::fmod(realTime, 1.0) < 0.5) {
        float x = inner.x - shift + width + 1;
        float lineH = _text.LineHeight(size);
        FillFan(BoxPolygon({x, r.y + (r.h - lineH) / 2, 2, lineH}), style.color);
    }
    SetClip(_hasScrollClip ? &_scrollClip : nullptr);
}

}  // namespace ew
