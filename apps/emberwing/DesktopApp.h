#pragma once
// The desktop host: owns SDL, the window and the game loop. It turns window
// events into the game's inputs (mouse = touch, Esc = back key, focus = app
// pause), steps the game and draws it; in screenshot mode it plays offscreen
// at fixed frames and writes the last one as a PNG.
#include <SDL.h>

#include <memory>
#include <string>

#include "DesktopOptions.h"

namespace ew {

class Game;
class Renderer;
class TextRenderer;

class DesktopApp {
public:
    explicit DesktopApp(DesktopOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // The process exit code: 0, or 1 after printing why it failed.
    int Run();

private:
    bool StartVideo(std::string& error);
    // False when the game refuses to start (bad authored tables).
    bool SetUpGame(Game& game, std::string& error);
    int RunWindow(Game& game);
    // The --mute switches, once the audio player is there; true when done.
    bool PressMuteSwitches();
    // --wallpaper and --filter: set over what the game shows, on the frames drawn.
    void ShowAskedScenery();
    int RunScreenshot(Game& game);
    // False when the window was closed.
    bool HandleEvent(Game& game, const SDL_Event& e);
    // Shows a failed save on screen and on stderr; true while the newest failed.
    bool WatchSaves(Game& game);
    // `rc`, or 1 after saying why when the run's last save did not reach the file.
    int EndRun(Game& game, int rc);

    DesktopOptions _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<TextRenderer> _text;
    std::unique_ptr<Renderer> _renderer;
    bool _sdlStarted = false;
    std::string _prefsPath = "memory";  // where the saves go, for messages
    bool _saveFailing = false;
};

}  // namespace ew
