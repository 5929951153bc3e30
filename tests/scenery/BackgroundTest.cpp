/*
 * Drives the background and overlay controllers inside a small game and checks what ends up on
 * show. A test changes wallpapers, filters or overlays through the controllers, then reads the
 * result back from their getters and from the scene objects behind them. Time moves only when a
 * test calls Step, so fades can be stopped at a chosen moment. The snapshot test ties both
 * controllers together: one setting records wallpaper, filters and overlay and later puts them
 * back.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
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

// Each test gets a fresh game with both controllers on one object. The raw pointers only observe,
// so they must not be used once the game is gone.
class Background : public ::testing::Test {
protected:
    Background() {
        auto sound = std::make_unique<NullAudio>();
        // The pointer is taken before the move, because afterwards sound is empty and the tests
        // still need to read the recorded calls.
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
    // Other observable states are ignored, so heard holds wallpaper changes and nothing else.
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
    // The starting wallpaper is not assumed: whichever is shown, this picks a different one. The
    // second of the two changes below then asks for what is already up and must add nothing to
    // heard.
    const WallpaperType other = shown == WallpaperType::Volcano ? WallpaperType::Forest : WallpaperType::Volcano;
    bg->ChangeWallpaper(other);
    bg->ChangeWallpaper(other);
    EXPECT_EQ(watcher.heard, std::vector<WallpaperType>{other});
}

TEST_F(Background, ShownWallpaperIsTheOneObjectActive) {
    for (WallpaperType t : {WallpaperType::Temple, WallpaperType::Black, WallpaperType::TimeRoom}) {
        bg->ChangeWallpaper(t);
        // Going through the whole table also catches an earlier wallpaper that was left active.
        for (const WallpaperDB& w : bg->arr_Wallpaper)
            EXPECT_EQ(bg->WallpaperObject(w.theType)->ActiveSelf(), w.theType == t) << ToString(w.theType);
    }
}

// Elemental monsters bring their wallpaper even where it is not a random one.
TEST_F(Background, ElementalMonstersBringTheirOwnWallpaper) {
    // With Desert as the only marked wallpaper the random draw has one possible result, so the
    // last case below can name it. The elemental wallpapers are unmarked and must still come up.
    for (WallpaperDB& w : bg->arr_Wallpaper) w.isForFieldRandomBG = w.theType == WallpaperType::Desert;
    const std::pair<CharSkinName, WallpaperType> cases[] = {
        {CharSkinName::Elemental_Fire, WallpaperType::Volcano},
        {CharSkinName::Elemental_Ice, WallpaperType::Artic},
        {CharSkinName::Elemental_Light, WallpaperType::Mountain},
        {CharSkinName::Elemental_Water, WallpaperType::Beach},
        {CharSkinName::Elemental_Ice, WallpaperType::Artic},  // again: no change, still Artic
        {CharSkinName::Dra_Basic_Baby, WallpaperType::Desert},
    };
    for (const auto& [skin, wallpaper] : cases) {
        bg->ChangeWallpaperByFieldEnemy(skin);
        EXPECT_EQ(bg->CurWallpaper(), wallpaper) << ToString(skin);
        EXPECT_TRUE(bg->WallpaperObject(wallpaper)->ActiveSelf());
    }
}

TEST_F(Background, RandomFieldWallpaperIsAMarkedOneAndVolcanoComesRarely) {
    std::map<WallpaperType, int> seen;
    for (int i = 0; i < 3600; ++i) {
        const int index = bg->GetRandomIndexForFieldWallpaper();
        // Checked before use, because a negative index means that no wallpaper could be drawn and
        // the cast below would turn it into a huge one.
        ASSERT_GE(index, 0);
        const WallpaperDB& w = bg->arr_Wallpaper[static_cast<std::size_t>(index)];
        ASSERT_TRUE(w.isForFieldRandomBG) << ToString(w.theType);
        ++seen[w.theType];
    }
    // Six field wallpapers: Volcano about 1 in 36, each other about 7 in 36.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [type, count] : seen) {
        // In 3600 draws Volcano is expected near 3600 / 36 = 100 times and each other near 3600 *
        // 7 / 36 = 700. The limits of 200 and 550 leave wide room for chance, yet an even draw of
        // 600 each would fail on Volcano.
        if (type == WallpaperType::Volcano) EXPECT_LT(count, 200);
        else EXPECT_GT(count, 550) << ToString(type);
    }

    // With none marked the draw would never end: nothing changes instead.
    for (WallpaperDB& w : bg->arr_Wallpaper) w.isForFieldRandomBG = false;
    EXPECT_EQ(bg->GetRandomIndexForFieldWallpaper(), -1);
    const WallpaperType before = bg->CurWallpaper();
    bg->ChangeWallpaperByFieldEnemy(CharSkinName::Dra_Basic_Baby);
    EXPECT_EQ(bg->CurWallpaper(), before);
    EXPECT_TRUE(bg->WallpaperObject(before)->ActiveSelf());
}

// The fade runs on real time (an episode holds the game still) and a change
// of wallpaper stops it and gives the faded picture its opacity back.
TEST_F(Background, FadeRunsWhileTheGameStandsStillAndAChangeUndoesIt) {
    bg->ChangeWallpaper(WallpaperType::School);
    game.SetTimeScale(0);
    bg->FadeOutWallpaper(0.2f);
    // Six steps of 0.025 make 0.15 seconds, short of the 0.2 second delay.
    for (int i = 0; i < 6; ++i) game.Step(0.025f);
    EXPECT_FLOAT_EQ(bg->WallpaperOpacity(), 1);  // still in its delay
    // Now 32 steps or 0.8 seconds have passed, 0.6 of them after the delay. The upper bound shows
    // that the fade has begun, the lower one that it has not finished.
    for (int i = 0; i < 26; ++i) game.Step(0.025f);
    const float partway = bg->WallpaperOpacity();
    EXPECT_GT(partway, 0.05f);
    EXPECT_LT(partway, 0.9f);

    // The first pass changes wallpaper while the fade is partway, the second after it has run out,
    // since a finished fade must be undone as well.
    for (bool changeTo : {false, true}) {
        SCOPED_TRACE(changeTo);
        if (changeTo) {
            bg->FadeOutWallpaper(0);
            for (int i = 0; i < 80; ++i) game.Step(0.025f);
            EXPECT_EQ(bg->WallpaperOpacity(), 0);  // faded to nothing
        }
        GameObject* faded = bg->WallpaperObject(WallpaperType::School);
        bg->ChangeWallpaper(WallpaperType::Forest);
        // One more second passes before the check, so a fade that was still running would have
        // time to spoil the restored colour.
        for (int i = 0; i < 40; ++i) game.Step(0.025f);
        EXPECT_EQ(faded->GetComponent<SpriteRenderer>()->color, Color::White());
        EXPECT_FLOAT_EQ(bg->WallpaperOpacity(), 1);
        // School goes back up so that the next pass fades the same picture.
        bg->ChangeWallpaper(WallpaperType::School);
    }
}

TEST_F(Background, FiltersAreShownTogetherAndListedInEntryOrder) {
    EXPECT_TRUE(bg->GetCurrentFilters().empty());
    // BossWarning goes in first but is listed second below: the order of the list does not follow
    // the order of adding.
    bg->AddFilter(F::BossWarning);
    bg->AddBerserkerBG();
    EXPECT_EQ(bg->GetCurrentFilters(), (std::vector<F>{F::Berserker, F::BossWarning}));
    bg->RemoveFilter(F::BossWarning);
    EXPECT_EQ(bg->GetCurrentFilters(), std::vector<F>{F::Berserker});
    bg->AddFilter(F::BossWarning);
    bg->ChangeFilter(F::NoFilter);
    EXPECT_TRUE(bg->GetCurrentFilters().empty());

    // ChangeFilter replaces what is shown where AddFilter adds to it. Here the two filters are
    // passed in reverse and still come back in entry order.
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
    // The warning is already up at this point. The text must switch all the same, and the sound
    // must play again, which is why two calls are counted below.
    bg->AddBossWarningBG(CollectableSkinGrade::NotCollectableSkin);
    EXPECT_EQ(bg->BossWarningText(), bg->_spr_bossWarningTextForNotCollectable);
    int warnings = 0;
    for (const auto& c : audio->Calls()) warnings += c.clip == "bossWarning";
    EXPECT_EQ(warnings, 2);
    bg->RemoveBossWarningBG();
    EXPECT_FALSE(bg->IsBossWarningShown());
    // The renderer draws the text the grade chose.
    bg->AddBossWarningBG(CollectableSkinGrade::Rare);
    const GameObject* textObj = bg->FilterObject(F::BossWarning)->FindChild("BossWarningText");
    ASSERT_NE(textObj, nullptr);
    const auto* text = textObj->GetComponent<SpriteRenderer>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->sprite, bg->_spr_bossWarningTextForCollectable);
}

TEST_F(Background, OverlayShowsOnePictureAtTheGivenX) {
    GameObject& princess = *overDraw->OverDrawObject(OverDrawType::Princess);
    // A height other than 0 shows that the overlay call sets x and leaves y alone.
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
    // The snapshot is a separate value: the staging below changes the scene but not what kept
    // holds, and the edits to kept show nothing until it is applied.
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
    // The overlay was put up at x 3 but returns at 0, so its place is not restored with its type.
    EXPECT_EQ(overDraw->OverDrawObject(OverDrawType::Crack)->transform().position.x, 0);
}

TEST_F(Background, BerserkerTintTakesTheNextColourEachTimeItComesUp) {
    GameObject& tint = *bg->FilterObject(F::Berserker);
    ASSERT_NE(tint.GetComponent<SpriteRenderer>(), nullptr);
    auto& sprite = *tint.GetComponent<SpriteRenderer>();
    auto* colours = tint.GetComponent<BerserkerColorSwitch>();
    ASSERT_NE(colours, nullptr);
    const std::size_t n = colours->Colors().size();
    // With a single colour, moving on and standing still would look the same.
    ASSERT_GE(n, 2u);
    std::vector<int> seen;
    // One round more than there are colours: with three the indices run 0, 1, 2, 0. The filter is
    // removed in each round because the colour moves on when the tint comes up again.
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
