#pragma once
// Draws one frame of the game: the world through the main camera, then the
// UI canvases. In a window it draws straight into the window at its size,
// the 1280x720 canvas letterboxed in it; for a screenshot it draws into an
// offscreen frame at a chosen pixel scale that is read back.
//
// Looks (units, breaths, icons, panels) are drawn once into textures by the
// look cache and shown as one quad each; what changes every frame (bars,
// partial fills) is drawn as shapes, batched.
#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DrawBatch.h"
#include "Geometry.h"
#include "LookCache.h"
#include "SceneryArt.h"
#include "SpriteLooks.h"
#include "TextRenderer.h"
#include "platform/EffectLook.h"
#include "platform/Game.h"
#include "platform/HealthBarView.h"
#include "platform/SpriteRenderer.h"
#include "platform/UnitLook.h"
#include "platform/WorldText.h"

namespace ew {

class Camera;

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, TextRenderer& text);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into an offscreen frame of `scale` pixels per reference pixel from
    // now on (a screenshot); above 1 it smooths edges, as the frame is
    // averaged down when saved.
    bool UseFrame(float scale, std::string* error);

    void Draw(Game& game);
    // A line of the host's own over the game (a save that failed); empty: none.
    void SetNotice(std::string text) { _notice = std::move(text); }
    // Shows what was drawn in the window.
    void Present();
    // Writes the last frame as a 1280x720 PNG, or an uncompressed BMP (which
    // tests read without an image library), averaging down from the frame scale.
    bool SavePicture(const std::string& path, bool asBmp, std::string* error);

    // Where a window position (in the window's coordinates, as mouse events
    // give them) lies on the 1280x720 canvas (origin lower-left); outside
    // 0..1280 x 0..720 on the letterbox bars.
    Vec2 WindowToCanvas(float x, float y) const;

    // A developer's sheet: every wallpaper, filter and overlay, labelled,
    // written as one PNG (the filters and overlays over the field's wallpaper).
    bool SaveContactSheet(const std::string& path, std::string* error);

    const LookCache& Looks() const { return _looks; }
    const DrawBatch& Batch() const { return _batch; }

private:
    // The canvas's place on the target this frame.
    struct Placement {
        float scale = 1;
        Vec2 offset;  // target pixels of the canvas's top-left corner
    };
    Placement PlacementFor(int targetW, int targetH) const;
    Vec2 ToPixels(Vec2 canvas) const {
        return {_place.offset.x + canvas.x * _place.scale, _place.offset.y + (kCanvasHeight - canvas.y) * _place.scale};
    }
    Polygon ToPixels(const Polygon& canvas) const;
    void FillFan(const Polygon& poly, Color color);
    void FillQuads(const std::vector<Vec2>& quads, Color color);
    void FillOutlined(const Polygon& poly, Color fill, Color outline, float thickness);
    // Limits drawing to a canvas rect (nullptr: the whole canvas).
    void SetClip(const Rect* canvasRect);
    // A cached look with its anchor at the canvas point `at`, `grow` times its
    // size, `tint` multiplying it.
    void DrawLook(const LookCache::Look& look, Vec2 at, float grow, Color tint, float flash = 0);
    // Caches `shapes` (canvas pixels around the anchor, y up) under `key`.
    const LookCache::Look* AddLook(const std::string& key, std::vector<LookCache::Shape> shapes, bool withFlash = false);
    // The canvas point nearest to `canvas` that lies on a pixel corner of the
    // target: a look drawn there and shapes drawn around it line up.
    Vec2 Snapped(Vec2 canvas) const;
    // Whether a sprite name is one of the looks SpriteLooks draws.
    bool HasSpriteLook(const std::string& sprite);
    // A named sprite's parts: a head ("head_<skin>") from `game`'s unit table, or one of
    // SpriteLooks' own looks. Only made when the look is not cached yet.
    static std::vector<LookPart> SpriteParts(std::string_view sprite, Color color, Game* game);

    // A monster as last drawn: what is left of it when its object goes.
    struct ShownMonster {
        Ref<const GameObject> unit;  // reads empty once it is freed or recycled
        std::string look;  // its key in the look cache
        Vec2 at;           // canvas
        float grow = 1;
        float alpha = 1;   // of the look as drawn
        Vec2 center;
        float radius = 0;
        float opacity = 1;
        Color colors[2];
    };
    struct Ghost {
        ShownMonster last;
        double born;  // game clock
    };

    // Where a body's parts come from; they are only made when its look is not
    // cached yet.
    struct PartsSource {
        const SpriteRenderer* sprite = nullptr;
        Game* game = nullptr;  // where a sprite that is a head finds its unit
        const UnitLook::Body* body = nullptr;
        EffectLook::Kind effect = EffectLook::Kind::Hit;
        float effectProgress = -1;
        std::vector<LookPart> Parts() const;
    };

    void DrawWorld(Game& game);
    // A sprite or unit at its object's place: its look (its source's parts, or
    // the plain `shape` when `plain`), moved and tinted by `motion`. `lookKey`
    // names the parts (their colours included); `keep` gets what was drawn.
    void DrawBody(const GameObject& obj, const Camera& camera, Vec2 size, bool flipX, const std::string& lookKey,
                  const PartsSource& source, bool plain, SpriteRenderer::Shape shape, Color color, Color outline,
                  const LookMotion& motion, float angleStep, bool flashes, ShownMonster* keep = nullptr);
    // A wallpaper, a filter or an overlay: a whole-canvas picture painted
    // once (SceneryArt) and shown as one texture; the boss warning's text.
    void DrawScenery(const scenery::Piece& piece, const SpriteRenderer& sprite, const Camera& camera);
    // `shift`: canvas pixels the picture is moved by; `color`: its sprite's.
    void ShowScenery(const scenery::Piece& piece, Vec2 shift, Color color, float realTime);
    void DrawGhosts(double now);
    // Hit flashes and death puffs while they play.
    void DrawEffects(const std::vector<EffectLook*>& effects, const Camera& camera);
    void DrawHealthBars(const std::vector<HealthBarView*>& bars, const Camera& camera);
    // Damage and loot numbers rising from where they popped up.
    void DrawNumbers(std::vector<const WorldText*> numbers, const Camera& camera);
    void DrawUI(Game& game);
    void DrawNotice();
    void DrawImage(const UIImage& image);
    void DrawSlider(const UISlider& slider);
    void DrawInputField(const UIInputField& field, double realTime);
    void DrawText(const UIText& text);

    SDL_Renderer* _renderer;
    TextRenderer& _text;
    DrawBatch _batch;
    LookCache _looks;
    SDL_Texture* _frame = nullptr;  // screenshots only: otherwise the window is drawn into
    float _frameScale = 0;
    std::string _notice;
    int _frameW = 0, _frameH = 0;
    Placement _place;
    float _lookScale = 0;  // the pixel scale the cached looks were drawn at
    SDL_Rect _canvasClip{};  // the canvas on the target, in pixels
    std::string _key;  // scratch for look keys
    std::unordered_map<std::string, bool> _spriteHasLook;
    struct SceneryPicture {
        struct Tile {
            SDL_Texture* texture;
            SDL_Rect at;  // target pixels from the picture's top-left corner
        };
        std::vector<Tile> tiles;
        std::int64_t lastUsed = 0;
    };
    SceneryPicture MakeScenery(const scenery::Piece& piece);
    struct PaintedPiece {
        ShapeRaster raster;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, PaintedPiece> _paintedScenery;
    const ShapeRaster& PaintedScenery(const scenery::Piece& piece);
    SceneryPicture MakeBackground(const std::vector<std::pair<scenery::Piece, Color>>& layers);
    SceneryPicture MakeTiles(std::vector<std::uint32_t> pixels, int w, int h, bool opaque, const std::string& what);
    // The wallpaper and the filters shown, as one picture.
    void DrawBackground(const std::vector<const SpriteRenderer*>& sprites);
    // Painted at the look scale; a picture not shown for a while is freed
    // (each holds the whole canvas).
    std::unordered_map<std::string, SceneryPicture> _scenery;
    std::int64_t _sceneryFrame = 0;
    void FreeScenery(bool all);
    Game* _game = nullptr;  // the game being drawn
    std::vector<ShownMonster> _shownMonsters;  // the monsters of the last frame
    std::vector<Ghost> _ghosts;
    double _lastTime = 0;
    std::string _lastScene;
    bool _presented = false;
    bool _hasScrollClip = false;
    Rect _scrollClip;  // the scroll view the element being drawn sits in
};

}  // namespace ew
