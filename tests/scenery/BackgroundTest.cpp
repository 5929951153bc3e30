#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ObserverLocator.h"
#include "data/BGSetting.h"
#include "platform/Audio.h"
#include "platform/Game.h"
#include "platform/SpriteRenderer.h"
#include "scenery/BerserkerColorSwitch.h"
#include "scenery/Controller_BG.h"
#include "scenery/Controller_OverDraw.h"

namespace ew {
namespace {

using F = FilterType;

class Background : public ::testing::Test {
protected:
    Background() {
        auto sound = std::make_unique<NullAudio>();
        audio = sound.get();
        game.SetAudio(std::move(sound));
        auto& obj = game.CreateObject("background");
        bg = &obj.AddComponent<Controller_BG>();
        overDraw = &obj.AddComponent<Controller_OverDraw>();
    }
    Game game;
    NullAudio* audio = nullptr;
    Controller_BG* bg = nullptr;
    Controller_OverDraw* overDraw = nullptr;
};

struct WallpaperWatcher : IObserver<WallpaperType> {
    std::vector<WallpaperType> heard;
    void OnNotify(WallpaperType w, ObservableState s) override {
        if (s == ObservableState::WallpaperChange) heard.push_back(w);
    }
};

TEST_F(Background, OnlyANewWallpaperIsAnnounced) {
    WallpaperWatcher watcher;
    ObserverLocator::Instance().WallPaperMonitor().RegisterAsObserver(&watcher);
    const WallpaperType shown = bg->CurWallpaper();
    bg->ChangeWallpaper(shown);
    EXPECT_TRUE(watcher.heard.empty());
    const WallpaperType other = shown == WallpaperType::Volcano ? WallpaperType::Forest : WallpaperType::Volcano;
    bg->ChangeWallpaper(other);
    bg->ChangeWallpaper(other);
    EXPECT_EQ(watcher.heard, std::vector<WallpaperType>{other});
}

TEST_F(Background, FiltersAreShownTogetherAndListedInEntryOrder) {
    EXPECT_TRUE(bg->GetCurrentFilters().empty());
    bg->AddFilter(F::BossWarning);
    bg->AddBerserkerBG();
    EXPECT_EQ(bg->GetCurrentFilters(), (std::vector<F>{F::Berserker, F::BossWarning}));
    bg->RemoveFilter(F::BossWarning);
    EXPECT_EQ(bg->GetCurrentFilters(), std::vector<F>{F::Berserker});
    bg->AddFilter(F::BossWarning);
    bg->ChangeFilter(F::NoFilter);
    EXPECT_TRUE(bg->GetCurrentFilters().empty());

    bg->ChangeFilter(std::vector<F>{F::PvpLose, F::Dark});
    EXPECT_EQ(bg->GetCurrentFilters(), (std::vector<F>{F::Dark, F::PvpLose}));
    bg->ChangeFilter(F::Castle);
    EXPECT_EQ(bg->GetCurrentFilters(), std::vector<F>{F::Castle});
    bg->ChangeFilter(std::vector<F>{});
    EXPECT_TRUE(bg->GetCurrentFilters().empty());

    for (bool on : {true, false}) {
        bg->AddHeroBG(on);
        bg->AddFilterPvpWin(on);
        bg->AddFilterPvpLose(on);
        EXPECT_EQ(bg->GetCurrentFilters(),
                  on ? (std::vector<F>{F::ImpossibleIsNothing, F::PvpWin, F::PvpLose}) : std::vector<F>{});
    }
}

TEST_F(Background, BossWarningPicksItsTextByGradeAndSounds) {
    bg->AddBossWarningBG(CollectableSkinGrade::Rare);
    EXPECT_TRUE(bg->IsBossWarningShown());
    EXPECT_EQ(bg->BossWarningText(), bg->_spr_bossWarningTextForCollectable);
    bg->AddBossWarningBG(CollectableSkinGrade::NotCollectableSkin);
    EXPECT_EQ(bg->BossWarningText(), bg->_spr_bossWarningTextForNotCollectable);
    int warnings = 0;
    for (const auto& c : audio->Calls()) warnings += c.clip == "bossWarning";
    EXPECT_EQ(warnings, 2);
    bg->RemoveBossWarningBG();
    EXPECT_FALSE(bg->IsBossWarningShown());
}

TEST_F(Background, OverlayShowsOnePictureAtTheGivenX) {
    GameObject& princess = *overDraw->OverDrawObject(OverDrawType::Princess);
    princess.transform().position = {0, 1.5f};
    overDraw->ChangeOverDraw(OverDrawType::Princess, 2.5f);
    EXPECT_EQ(overDraw->CurOverDraw(), OverDrawType::Princess);
    EXPECT_TRUE(princess.ActiveSelf());
    EXPECT_EQ(princess.transform().position, Vec2(2.5f, 1.5f));
    EXPECT_FALSE(overDraw->OverDrawObject(OverDrawType::Crack)->ActiveSelf());
    overDraw->ChangeOverDraw(OverDrawType::NoDrawing, 0);
    EXPECT_FALSE(princess.ActiveSelf());
}

TEST_F(Background, SnapshotComesBackWithoutTheModesThatEndedMeanwhile) {
    bg->ChangeWallpaper(WallpaperType::Volcano);
    bg->AddBerserkerBG();
    bg->AddHeroBG(true);
    bg->AddFilter(F::Castle);
    overDraw->ChangeOverDraw(OverDrawType::Crack, 3);
    BGSetting kept = Controller_BG::CreateCurBGSetting();
    EXPECT_EQ(kept.wallPaper, WallpaperType::Volcano);
    EXPECT_EQ(kept.list_filterType, (std::vector<F>{F::Berserker, F::Castle, F::ImpossibleIsNothing}));
    EXPECT_EQ(kept.overDrawType, OverDrawType::Crack);

    // The episode stages its own scene...
    bg->ChangeWallpaper(WallpaperType::House);
    bg->ChangeFilter(F::Dark);
    overDraw->ChangeOverDraw(OverDrawType::Princess, 1);
    // ...while both modes end.
    kept.RemoveBerserkerFilter();
    kept.RemoveHeroFilter();
    kept.Modifty(WallpaperType::Forest);
    Controller_BG::ApplyBGSetting(kept);
    EXPECT_EQ(bg->CurWallpaper(), WallpaperType::Forest);
    EXPECT_EQ(bg->GetCurrentFilters(), std::vector<F>{F::Castle});
    EXPECT_EQ(overDraw->CurOverDraw(), OverDrawType::Crack);
    EXPECT_EQ(overDraw->OverDrawObject(OverDrawType::Crack)->transform().position.x, 0);
}

TEST_F(Background, BerserkerTintTakesTheNextColourEachTimeItComesUp) {
    GameObject& tint = *bg->FilterObject(F::Berserker);
    auto& sprite = tint.AddComponent<SpriteRenderer>();
    auto* colours = tint.GetComponent<BerserkerColorSwitch>();
    ASSERT_NE(colours, nullptr);
    const std::size_t n = colours->Colors().size();
    ASSERT_GE(n, 2u);
    std::vector<int> seen;
    for (std::size_t i = 0; i <= n; ++i) {
        bg->AddBerserkerBG();
        seen.push_back(colours->LastUsedColorIndex());
        EXPECT_EQ(sprite.color, colours->Colors()[static_cast<std::size_t>(seen.back())]);
        bg->RemoveBerserkerBG();
    }
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen[n - 1], static_cast<int>(n) - 1);
    EXPECT_EQ(seen.back(), 0);  // wrapped
}

}  // namespace
}  // namespace ew
