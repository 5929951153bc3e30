#pragma once
// A headless game that has just entered the playground as a new player, with
// the battle screen as the shell builds it; the log is kept quiet and can be
// captured.
#include <gtest/gtest.h>

#include <memory>

#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "core/UILocator.h"
#include "game/HeadlessSession.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "waves/Mng_Wave.h"

namespace ew {

class HudSession : public ::testing::Test {
protected:
    // A store of the test's own keeps what the run saves; memory otherwise.
    explicit HudSession(BuildSwitches switches = Normal(), std::unique_ptr<PrefStore> prefs = nullptr) {
        SetLogSink([](LogLevel, std::string_view, std::string_view) {});
        HeadlessSession::Options o;
        o.switches = switches;
        o.prefs = std::move(prefs);
        o.player.bossRecallDelay = 1e9;
        session = std::make_unique<HeadlessSession>(std::move(o));
        for (int i = 0; i < 40 && !UILocator::Instance(); ++i) session->StepFrame();
        session->StepFrame();
        // A new player reads the prologue before the battle starts.
        EXPECT_TRUE(session->PlayThroughEpisodes());
        // These tests look at the HUD of a player the tutorial has let go of.
        tutorial().UnlockAllBtns(true);
    }
    ~HudSession() override { ResetLogSink(); }

    static BuildSwitches Normal() {
        BuildSwitches s;
        s.version = "1.4.2";
        return s;
    }
    Game& game() { return session->game(); }
    Mng_Wave& wave() { return *Mng_Wave::Instance(); }
    Mng_Episode& episode() { return *Mng_Episode::Instance(); }
    Mng_Tutorial& tutorial() { return *Mng_Tutorial::Instance(); }
    GameObject* Find(std::string_view name) { return game().FindObject(name); }
    // The goal as the tutorial reports it: marking it broadcasts it.
    void ReachLevelTwo() { tutorial().MarkTutCompletion(Tut_Goal::BeLevelTwo); }
    void SetWallpaper(WallpaperType w) {
        ObserverLocator::Instance().WallPaperMonitor().NotifyObserver(w, ObservableState::WallpaperChange);
    }
    // A finger on the middle of a UI element, delivered with the next frame.
    void Tap(const UIElement& e) {
        game().input().QueueTouch(e.CanvasRect().Center());
        session->StepFrame();
    }
    template <typename F>
    bool PlayUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 40) && !done(); ++i) session->StepFrame();
        return done();
    }

    std::unique_ptr<HeadlessSession> session;
};

}  // namespace ew
