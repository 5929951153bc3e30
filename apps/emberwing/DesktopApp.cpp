#include "DesktopApp.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ads/AdsConfig.h"
#include "core/DesignerOverrides.h"
#include "core/Mng_Game.h"
#include "game/AutoPlayer.h"
#include "game/GameShell.h"
#include "HostProcess.h"
#include "MixerAudio.h"
#include "SdlBrowser.h"
#include "persistence/Saver.h"
#include "scenery/Controller_BG.h"
#include "ui/AudioPlayer.h"
#include "platform/Game.h"
#include "platform/MemoryPrefStore.h"
#include "platform/PrefStore.h"
#include "platform/sqlite/SqlitePrefStore.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "GlProbe.h"
#include "Renderer.h"
#include "RendererChoice.h"
#include "TextRenderer.h"
#include "VideoScreen.h"

namespace ew {
namespace {

constexpr float kMaxFrameSeconds = 0.1f;  // after a stall the game slows down rather than jumps
// Shown over the game while the newest save has not reached the disk.
constexpr const char* kSaveFailedNotice = "진행 상황을 저장하지 못했습니다. 저장 공간을 확인해 주세요.";
constexpr std::int64_t kScreenshotLeadInFrames = 24;  // longer than anything the renderer keeps

bool OnCanvas(Vec2 p) { return p.x >= 0 && p.x <= kCanvasWidth && p.y >= 0 && p.y <= kCanvasHeight; }

}  // namespace

DesktopApp::DesktopApp(DesktopOptions options) : _options(std::move(options)) {}

DesktopApp::~DesktopApp() {
    _renderer.reset();
    _text.reset();
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlStarted) {
        IMG_Quit();
        SDL_Quit();
    }
}

bool DesktopApp::StartVideo(std::string& error) {
    const bool offscreen = _options.ScreenshotMode() || !_options.contactSheetPath.empty();
    RendererChoice::Kind kind = RendererChoice::Kind::Auto;
    if (!RendererChoice::FromEnvironment(&kind, &error)) return false;
    // Asked before SDL starts, while there is nothing of SDL to copy.
    std::unique_ptr<GlProbe> probe = RendererChoice::NeedsProbe(kind, offscreen) ? GlProbe::Start() : nullptr;
    if (offscreen) {
        // Screenshots need no display and must never make a sound.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = offscreen ? fmt::format("cannot start SDL's offscreen video: {}", SDL_GetError())
                          : fmt::format("cannot open a window ({}); on a machine without a display, "
                                        "use --screenshot FILE",
                                        SDL_GetError());
        return false;
    }
    _sdlStarted = true;
    // Without a display SDL falls back to drivers that show nothing: the game
    // would run unseen and never end. Unless someone asked for one on purpose.
    if (!offscreen && !std::getenv("SDL_VIDEODRIVER")) {
        std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            error = fmt::format("no display to open a window on (video driver '{}'); use --screenshot FILE "
                                "to play offscreen",
                                driver);
            return false;
        }
    }

    Uint32 flags = offscreen ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    _window = SDL_CreateWindow("Emberwing", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), flags);
    if (!_window) {
        error = fmt::format("cannot create the window: {}", SDL_GetError());
        return false;
    }
    std::string chosen;
    _sdlRenderer = RendererChoice::Create(_window, kind, offscreen, probe.get(), &chosen, &error);
    if (!_sdlRenderer) return false;
    EngineLog::Info("Renderer: {}", chosen);
    if (!SDL_RenderTargetSupported(_sdlRenderer)) {
        error = "the renderer cannot draw into textures";
        return false;
    }
    SDL_SetWindowMinimumSize(_window, 320, 180);

    std::string fontError;
    _text = TextRenderer::Create(_sdlRenderer, &fontError);
    if (!_text) {
        error = fontError;
        return false;
    }
    _renderer = std::make_unique<Renderer>(_sdlRenderer, *_text);
    // A screenshot is drawn at twice the size and averaged down: smooth edges.
    // A window is drawn straight into, at its own size.
    if (offscreen && !_renderer->UseFrame(2.0f, &error)) return false;
    return true;
}

bool DesktopApp::SetUpGame(Game& game, std::string& error) {
    if (!_options.prefsPath.empty()) {
        // A file named on the command line is the one to play on, or nothing.
        std::string why;
        auto store = OpenSqlitePrefStore(_options.prefsPath, &why);
        if (!store) {
            error = fmt::format("cannot open preference file {}: {}", _options.prefsPath, why);
            return false;
        }
        _prefsPath = _options.prefsPath;
        game.SetPrefStore(std::move(store));
    } else if (_options.KeepsOwnSave()) {
        // A screenshot never touches the player's save, nor does a run as a
        // dragon the player may not own.
        game.SetPrefStore(MakeMemoryPrefStore());
    } else {
        std::string path = DefaultPrefStorePath(), why;
        std::unique_ptr<PrefStore> store;
        if (path.empty()) why = "no home directory to keep it in";
        else store = OpenSqlitePrefStore(path, &why);
        if (store) {
            _prefsPath = path;
            game.SetPrefStore(std::move(store));
        } else {
            EngineLog::Warning("Preferences: cannot open {} ({}); progress of this session will not be kept",
                               path.empty() ? "the save file" : path, why);
            game.SetPrefStore(MakeMemoryPrefStore());
        }
    }
    // A screenshot is offline unless a server is named on its command line:
    // it must not depend on the machine's environment.
    const std::string server = _options.ScreenshotMode() && _options.online.server.empty()
                                   ? std::string()
                                   : OnlineSetup::ResolveServer(game, _options.online, !_options.ScreenshotMode());
    OnlineSetup::Install(game, server, _options.online);
    game.SetAudio(MixerAudio::Open());
    // A screenshot run opens nothing on the machine it runs on.
    if (!_options.ScreenshotMode()) game.SetBrowser(std::make_unique<SdlBrowser>());
    // The ad networks are simulated: their videos play on a card the player may skip.
    std::string adsError;
    AdsConfig::Shipped(&adsError).InstallSimulatedNetworks(game, std::make_shared<VideoScreen>(game));
    if (!adsError.empty()) EngineLog::Warning("The ad networks keep their built-in settings: {}", adsError);
    // Read once the playground has started, so it wins over the saved dragon.
    game.Singleton<DesignerOverrides>().startSkin = _options.startSkin;
    game.Singleton<DesignerOverrides>().episodeText = _options.episodeText;
    return InstallEmberwing(game, _options.switches, &error);
}

bool DesktopApp::WatchSaves(Game& game) {
    auto* mng = game.FindObjectOfType<Mng_Game>(true);
    const bool failed = mng && mng->M_saver().LastFlushFailed();
    if (failed != _saveFailing) {
        _saveFailing = failed;
        _renderer->SetNotice(failed ? kSaveFailedNotice : "");
        if (failed)
            std::fprintf(stderr, "emberwing: a save could not be written to %s; the file keeps the save before it\n",
                         _prefsPath.c_str());
        else
            std::fprintf(stderr, "emberwing: saving to %s works again\n", _prefsPath.c_str());
    }
    return failed;
}

int DesktopApp::EndRun(Game& game, int rc) {
    if (!WatchSaves(game)) return rc;
    auto* mng = game.FindObjectOfType<Mng_Game>(true);
    std::fprintf(stderr, "emberwing: the last save could not be written to %s (%d failed in this run); progress since "
                         "the save before it is lost\n",
                 _prefsPath.c_str(), mng ? mng->M_saver().FlushFailures() : 0);
    return 1;
}

int DesktopApp::Run() {
    HostProcess::ShowLog(_options.verbose);
    std::string error;
    if (!StartVideo(error)) {
        std::fprintf(stderr, "emberwing: %s\n", error.c_str());
        return 1;
    }
    if (!_options.contactSheetPath.empty()) {
        if (!_renderer->SaveContactSheet(_options.contactSheetPath, &error)) {
            std::fprintf(stderr, "emberwing: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", _options.contactSheetPath.c_str());
        return 0;
    }
    // Windowed play differs run to run; screenshots are reproducible.
    std::uint64_t seed = _options.seed.value_or(
        _options.ScreenshotMode() ? 1 : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    auto game = std::make_unique<Game>(seed);
    if (!SetUpGame(*game, error)) {
        std::fprintf(stderr, "emberwing: the game cannot start: %s\n", error.c_str());
        return 1;
    }
    int rc = _options.ScreenshotMode() ? RunScreenshot(*game) : RunWindow(*game);
    // The game (and its mixer) goes before SDL does.
    game.reset();
    return rc;
}

int DesktopApp::RunScreenshot(Game& game) {
    if (auto* mng = game.FindObjectOfType<Mng_Game>(true)) mng->M_saver().commitsInBackground = false;
    // Without --autoplay the player still has to get past the intro's start
    // button; a player that taps nothing else does just that.
    AutoPlayer player(_options.player);
    NetworkPacer pacer;
    const std::int64_t frames = _options.ScreenshotFrames(), backFrame = _options.BackKeyFrame();
    for (std::int64_t i = 0; i < frames && !game.QuitRequested(); ++i) {
        pacer.BeforeFrame(game.http(), Game::kFixedStep);
        if (i == backFrame) game.input().QueueBackKeyReleased();
        for (const auto& tap : _options.tapsAt)
            if (i == DesktopOptions::FrameAt(tap.seconds)) game.input().QueueTouch({tap.x, tap.y});
        for (const auto& typed : _options.typesAt)
            if (i == DesktopOptions::FrameAt(typed.seconds))
                if (auto* field = FocusedInputField(game)) field->Append(typed.text);
        player.BeforeFrame(game, Game::kFixedStep);
        game.Step(Game::kFixedStep);
        WatchSaves(game);
        // The last frames are drawn too, as the window would have: what the
        // renderer keeps from frame to frame (a monster fading out where it
        // died) shows in the picture as it does on screen.
        if (i >= frames - kScreenshotLeadInFrames) {
            ShowAskedScenery();
            _renderer->Draw(game);
        }
    }
    ShowAskedScenery();
    _renderer->Draw(game);
    std::string error;
    if (!_renderer->SavePicture(_options.screenshotPath, _options.ScreenshotIsBmp(), &error)) {
        std::fprintf(stderr, "emberwing: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", _options.screenshotPath.c_str());
    return EndRun(game, 0);
}

void DesktopApp::ShowAskedScenery() {
    auto* bg = Controller_BG::Instance();
    if (!bg) return;
    if (_options.wallpaper) bg->ChangeWallpaper(*_options.wallpaper);
    for (FilterType f : _options.filters) bg->AddFilter(f);
}

bool DesktopApp::HandleEvent(Game& game, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                Vec2 p = _renderer->WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                // Clicks on the letterbox bars are outside the game's screen.
                if (OnCanvas(p)) game.input().QueueTouch(p);
            }
            break;
        case SDL_FINGERDOWN: {
            // Finger positions are fractions of the window, letterbox included.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(_window, &ww, &wh);
            Vec2 p = _renderer->WindowToCanvas(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
            if (OnCanvas(p)) game.input().QueueTouch(p);
            break;
        }
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) game.input().QueueBackKeyReleased();
            break;
        case SDL_KEYDOWN:
            if (auto* field = FocusedInputField(game)) {
                if (e.key.keysym.sym == SDLK_BACKSPACE) field->Backspace();
                else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) field->Submit();
            }
            break;
        case SDL_TEXTINPUT:
            if (auto* field = FocusedInputField(game)) field->Append(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) game.input().QueueAppPause(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) game.input().QueueAppPause(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND: game.input().QueueAppPause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: game.input().QueueAppPause(false); break;
        default: break;
    }
    return true;
}

bool DesktopApp::PressMuteSwitches() {
    auto* audio = AudioPlayer::Instance();
    BGMPlayer* music = AudioPlayer::S_BGMPlayer();
    if (!audio || !music) return false;
    if (_options.muteMusic && !music->IsBgmMute()) music->SwitchBGM();
    if (_options.muteSounds && !audio->IsSoundMute()) audio->SwitchSoundMode();
    return true;
}

int DesktopApp::RunWindow(Game& game) {
    std::unique_ptr<AutoPlayer> player;
    if (_options.PlayerPresses()) player = std::make_unique<AutoPlayer>(_options.player);
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double playTime = 0;
    bool backPressed = false, textInput = SDL_IsTextInputActive(), screenSaverOff = false;
    bool mutesPressed = !_options.muteMusic && !_options.muteSounds;

    while (!game.QuitRequested()) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        bool open = true;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!HandleEvent(game, e)) open = false;
        if (!open || (_options.seconds && playTime >= *_options.seconds)) {
            // Closing the window ends the app as the OS would: pause first, so
            // the game saves what it has, then stop.
            game.input().QueueAppPause(true);
            game.Step(0);
            break;
        }

        float dt = std::min(static_cast<float>(static_cast<double>(frameStart - last) / freq), kMaxFrameSeconds);
        last = frameStart;
        if (_options.pressBackAt && !backPressed && playTime >= *_options.pressBackAt) {
            game.input().QueueBackKeyReleased();
            backPressed = true;
        }
        if (player) player->BeforeFrame(game, dt);
        game.Step(dt);
        playTime += dt;
        WatchSaves(game);
        if (!mutesPressed) mutesPressed = PressMuteSwitches();

        // Typing (and an on-screen keyboard where there is one) only while a field has focus.
        bool wantText = FocusedInputField(game) != nullptr;
        if (wantText != textInput) {
            if (wantText) SDL_StartTextInput();
            else SDL_StopTextInput();
            textInput = wantText;
        }
        if (game.neverSleep != screenSaverOff) {
            if (game.neverSleep) SDL_DisableScreenSaver();
            else SDL_EnableScreenSaver();
            screenSaverOff = game.neverSleep;
        }

        _renderer->Draw(game);
        _renderer->Present();

        const int fps = game.targetFrameRate > 0 ? game.targetFrameRate : 40;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
        const double wait = 1.0 / fps - spent;
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    return EndRun(game, 0);
}

}  // namespace ew
