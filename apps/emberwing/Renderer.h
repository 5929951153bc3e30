#pragma once
// Draws one frame of the game: the world through the main camera, then the
// UI canvases, into an offscreen frame at a chosen pixel scale. The window
// shows that frame letterboxed; a screenshot reads it back.
#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Geometry.h"
#include "SpriteLooks.h"
#include "TextRenderer.h"
#include "platform/Game.h"
#include "platform/SpriteRenderer.h"

namespace ew {

class Camera;

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, TextRenderer& text) : _renderer(renderer), _text(text) {}
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Frame pixels per reference pixel. A scale above the window's own
    // smooths edges, as the frame is filtered down when shown.
    bool SetScale(float scale, std::string* error);
    float Scale() const { return _scale; }

    void Draw(Game& game);
    // A line of the host's own over the game (a save that failed); empty: none.
    void SetNotice(std::string text) { _notice = std::move(text); }
    // Shows the last frame in the window, letterboxed to 1280x720.
    void Present();
    // Writes the last frame as a 1280x720 PNG, or an uncompressed BMP (which
    // tests read without an image library), averaging down from the frame scale.
    bool SavePicture(const std::string& path, bool asBmp, std::string* error);

private:
    Vec2 ToPixels(Vec2 canvas) const { return {canvas.x * _scale, (kCanvasHeight - canvas.y) * _scale}; }
    void FillFan(const Polygon& poly, Color color);
    void FillQuads(const std::vector<Vec2>& quads, Color color);
    void FillOutlined(const Polygon& poly, Color fill, Color outline, float thickness);
    // Limits drawing to a canvas rect (nullptr: the whole frame).
    void SetClip(const Rect* canvasRect);

    // A monster as last drawn, in canvas pixels: what is left of it when its
    // object goes.
    struct ShownMonster {
        struct Shape {
            Polygon poly;
            Color fill, outline;
            float thickness;
        };
        std::shared_ptr<LifeToken> life;
        std::vector<Shape> shapes;
        Vec2 center;
        float radius = 0;
        float opacity = 1;
        Color colors[2];
    };
    struct Ghost {
        ShownMonster last;
        double born;  // game clock
    };

    void DrawWorld(Game& game);
    // A sprite or unit at its object's place: its look's parts, or the plain
    // `shape` when it has none, moved and tinted by `motion`; `keep` gets
    // what was drawn.
    void DrawBody(const GameObject& obj, const Camera& camera, Vec2 size, bool flipX,
                  const std::vector<LookPart>& parts, SpriteRenderer::Shape shape, Color color, Color outline,
                  const LookMotion& motion = {}, ShownMonster* keep = nullptr);
    void DrawGhosts(double now);
    // Hit flashes and death puffs while they play.
    void DrawEffects(Game& game, const Camera& camera);
    void DrawHealthBars(Game& game, const Camera& camera);
    // Damage and loot numbers rising from where they popped up.
    void DrawNumbers(Game& game, const Camera& camera);
    void DrawUI(Game& game);
    void DrawNotice();
    void DrawImage(const UIImage& image);
    void DrawSlider(const UISlider& slider);
    void DrawInputField(const UIInputField& field, double realTime);
    void DrawText(const UIText& text);

    SDL_Renderer* _renderer;
    TextRenderer& _text;
    SDL_Texture* _frame = nullptr;
    float _scale = 0;
    std::string _notice;
    int _frameW = 0, _frameH = 0;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<ShownMonster> _shownMonsters;  // the monsters of the last frame
    std::vector<Ghost> _ghosts;
    double _lastTime = 0;
    std::string _lastScene;
    bool _hasScrollClip = false;
    Rect _scrollClip;  // the scroll view the element being drawn sits in
};

}  // namespace ew
