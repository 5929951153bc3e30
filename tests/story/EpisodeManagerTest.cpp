#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "core/PlaygroundScene.h"
#include "data/UnitInfo.h"
#include "game/HeadlessSession.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"
#include "scenery/Controller_BG.h"
#include "scenery/Controller_OverDraw.h"
#include "story/Controller_EpiText.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "story/TextEmitter.h"

namespace ew {
namespace {

// The tutorial's first step puts its touch instruction on the ticker.
bool TouchInstructionShown() {
    auto* ticker = TextEmitter::Instance();
    return ticker && ticker->IsBoardShown() && ticker->CurText() == "화면을 터치하여 슬라임을 공격하세요!";
}

// A new game on the real playground, with a reader who never touches by
// himself: the test turns every page through the board's own button.
class EpisodeManager : public ::testing::Test {
protected:
    explicit EpisodeManager(bool skipPrologue = false) {
        SetLogSink([](LogLevel, std::string_view, std::string_view) {});
        HeadlessSession::Options o;
        o.prefs = MakeMemoryPrefStore();
        o.switches.doYouWantSkipPrologue = skipPrologue;
        o.player.readerSeconds = 1e9;
        session = std::make_unique<HeadlessSession>(std::move(o));
        for (int i = 0; i < 200 && !Controller_EpiText::Instance(); ++i) session->StepFrame();
        session->StepFrame();
    }
    ~EpisodeManager() override { ResetLogSink(); }

    Mng_Episode& epi() { return *Mng_Episode::Instance(); }
    const Controller_EpiText::Refs& board() { return Controller_EpiText::Instance()->Board(); }
    void FinishTyping() {
        for (int i = 0; i < 2000 && Controller_EpiText::Instance()->IsUnderWriteRoutine(); ++i) session->StepFrame();
    }
    // Touches the board once the page is typed; the touches the episode on the board took.
    int ReadEpisode() {
        const auto type = epi().CurEpiType();
        const auto sub = epi().CurEpiSubNumber();
        const int shownBefore = epi().EpisodesShown();
        int touches = 0;
        while (touches < 20) {
            FinishTyping();
            EXPECT_TRUE(board().btnBoard->Press());
            ++touches;
            session->StepFrame();
            if (!epi().IsUnderEpisode() || epi().EpisodesShown() != shownBefore || epi().CurEpiType() != type ||
                epi().CurEpiSubNumber() != sub)
                break;
        }
        return touches;
    }
    static std::vector<FilterType> Filters() { return Controller_BG::Instance()->GetCurrentFilters(); }
    static CharSkinName Skin() {
        auto* p = Player::Instance();
        return p && p->curDraInfo() ? p->curDraInfo()->TheSkinName() : CharSkinName::Unknown;
    }

    std::unique_ptr<HeadlessSession> session;
};

// Each prologue page set as the reader meets it: its staging, the touches its
// pages take, and only the last one starting the tutorial.
TEST_F(EpisodeManager, ThePrologueOfANewGameIsStagedPageByPage) {
    struct Page {
        int sub;
        WallpaperType wallpaper;
        std::vector<FilterType> filters;
        OverDrawType overlay;
        float overlayX;
        int touches;
        CharSkinName skin;  // after the staging
    };
    const float aside = Mng_Episode::kPrincessAside;
    const std::vector<Page> pages = {
        {0, WallpaperType::House, {}, OverDrawType::NoDrawing, 0, 3, CharSkinName::Unknown},
        {1, WallpaperType::School, {}, OverDrawType::NoDrawing, 0, 4, CharSkinName::Unknown},
        {2, WallpaperType::School, {}, OverDrawType::NoDrawing, 0, 3, CharSkinName::Unknown},
        {3, WallpaperType::Black, {}, OverDrawType::Crack, 0, 1, CharSkinName::Unknown},
        {4, WallpaperType::Forest, {}, OverDrawType::NoDrawing, 0, 3, CharSkinName::Dra_Basic_Baby},
        {5, WallpaperType::Forest, {FilterType::Castle}, OverDrawType::Princess, aside, 2, CharSkinName::Dra_Basic_Baby},
    };
    ASSERT_EQ(epi().CurGameMode(), GameMode_Dragon::EpisodeMode);
    EXPECT_EQ(session->game().clock().timeScale, 0.0f);
    ASSERT_TRUE(PlaygroundScene::Instance()->previousBGSetting);
    const BGSetting before = *PlaygroundScene::Instance()->previousBGSetting;
    for (const Page& p : pages) {
        SCOPED_TRACE(p.sub);
        ASSERT_EQ(epi().CurEpiType(), EpisodeType::Prologue);
        ASSERT_EQ(epi().CurEpiSubNumber(), p.sub);
        EXPECT_EQ(Controller_BG::Instance()->CurWallpaper(), p.wallpaper);
        EXPECT_EQ(Filters(), p.filters);
        EXPECT_EQ(Controller_OverDraw::Instance()->CurOverDraw(), p.overlay);
        if (p.overlay != OverDrawType::NoDrawing) {
            EXPECT_FLOAT_EQ(Controller_OverDraw::Instance()->OverDrawObject(p.overlay)->transform().position.x,
                            p.overlayX);
        }
        EXPECT_EQ(Skin(), p.skin);
        EXPECT_FALSE(board().txtFooter->gameObject().ActiveSelf()) << "the prologue invites no touch";
        EXPECT_FALSE(TouchInstructionShown());
        EXPECT_EQ(ReadEpisode(), p.touches);
    }
    EXPECT_TRUE(TouchInstructionShown());
    EXPECT_TRUE(epi().IsCombatMode());
    EXPECT_EQ(session->game().clock().timeScale, 1.0f);
    EXPECT_FALSE(board().boardUI->ActiveSelf());
    // The battlefield as it was before the story.
    EXPECT_EQ(Controller_BG::Instance()->CurWallpaper(), before.wallPaper);
    EXPECT_EQ(Filters(), before.list_filterType);
    EXPECT_EQ(Controller_OverDraw::Instance()->CurOverDraw(), before.overDrawType);
    EXPECT_EQ(epi().EpisodesShown(EpisodeType::Prologue), 6);
}

class SkippedPrologue : public EpisodeManager {
protected:
    SkippedPrologue() : EpisodeManager(true) {}
};

TEST_F(SkippedPrologue, OnlyTheLastPageIsShownAndTheDragonIsStillBorn) {
    ASSERT_EQ(epi().CurEpiSubNumber(), 5);
    EXPECT_EQ(Skin(), CharSkinName::Dra_Basic_Baby);
    EXPECT_EQ(ReadEpisode(), 2);
    EXPECT_TRUE(epi().IsCombatMode());
    EXPECT_TRUE(TouchInstructionShown());
}

// Requests made while an episode is on the board, its own callback's among
// them, wait behind it in order; each queued episode is staged over the
// background from before the first one, and callbacks run on the last page only.
TEST_F(SkippedPrologue, RequestsDuringAnEpisodeQueueInOrderOverTheCapturedBackground) {
    ReadEpisode();
    ASSERT_TRUE(epi().IsCombatMode());
    Controller_BG::Instance()->ChangeWallpaper(WallpaperType::Desert);
    Controller_BG::Instance()->AddBerserkerBG();
    std::vector<std::string> calls;
    epi().RequestEpisode({{EpisodeType::Tutorial, 3,
                           [&] {
                               calls.push_back("tutorial 3");
                               epi().RequestEpisode({{EpisodeType::Story, 2, [&] { calls.push_back("story 2"); }}});
                           }},
                          {EpisodeType::Dungeon, 3, [&] { calls.push_back("dungeon 3"); }}});
    EXPECT_EQ(Controller_BG::Instance()->CurWallpaper(), WallpaperType::Black);  // Tutorial 3 stages black
    epi().RequestEpisode({{EpisodeType::MeetCollectable, 2, [&] { calls.push_back("meet 2"); }}});
    EXPECT_EQ(epi().ReservedEpisodes(), 2u);
    EXPECT_EQ(ReadEpisode(), 2);  // two pages: the callback waits for the second
    EXPECT_EQ(calls, (std::vector<std::string>{"tutorial 3"}));
    // The dungeon page only moves the princess: it stands over the captured desert, not the black.
    ASSERT_EQ(epi().CurEpiType(), EpisodeType::Dungeon);
    EXPECT_EQ(Controller_BG::Instance()->CurWallpaper(), WallpaperType::Desert);
    EXPECT_EQ(Filters(), (std::vector<FilterType>{FilterType::Berserker}));
    EXPECT_EQ(Controller_OverDraw::Instance()->CurOverDraw(), OverDrawType::Princess);
    ReadEpisode();
    EXPECT_EQ(epi().CurEpiType(), EpisodeType::MeetCollectable);
    ReadEpisode();
    EXPECT_EQ(epi().CurEpiType(), EpisodeType::Story);
    EXPECT_TRUE(epi().IsUnderEpisode());
    ReadEpisode();
    EXPECT_EQ(calls, (std::vector<std::string>{"tutorial 3", "dungeon 3", "meet 2", "story 2"}));
    EXPECT_TRUE(epi().IsCombatMode());
    EXPECT_EQ(Controller_BG::Instance()->CurWallpaper(), WallpaperType::Desert);
    EXPECT_EQ(Filters(), (std::vector<FilterType>{FilterType::Berserker}));
    EXPECT_EQ(Controller_OverDraw::Instance()->CurOverDraw(), OverDrawType::NoDrawing);
}

// An evolution turns the dragon into its new skin when it starts, on the
// staged black, and puts the new skin back in its place after the reader.
TEST_F(SkippedPrologue, AnEvolutionChangesTheSkinAtOnceAndPutsItBackWhenRead) {
    ReadEpisode();
    const auto home = Player::Instance()->curInstantiatedSkin()->gameObject().WorldPosition();
    bool called = false;
    epi().RequestEpisode({{EpisodeType::Evolution, static_cast<int>(CharSkinName::Dra_Basic_Child),
                           [&] { called = true; }}});
    EXPECT_EQ(Skin(), CharSkinName::Dra_Basic_Child);
    EXPECT_EQ(Controller_BG::Instance()->CurWallpaper(), WallpaperType::Black);
    EXPECT_EQ(Filters(), (std::vector<FilterType>{FilterType::Saturation_Evolution}));
    auto* skin = Player::Instance()->curInstantiatedSkin();
    EXPECT_NE(skin->gameObject().WorldPosition().y, home.y) << "the new skin takes the middle of the stage";
    ReadEpisode();
    EXPECT_TRUE(called);
    EXPECT_TRUE(epi().IsCombatMode());
    EXPECT_EQ(Skin(), CharSkinName::Dra_Basic_Child);
    EXPECT_EQ(Player::Instance()->curInstantiatedSkin()->gameObject().WorldPosition().y, home.y);
    EXPECT_EQ(epi().EpisodesShown(EpisodeType::Evolution), 1);
}

// Odd requests never stall the requester: an unknown type or a sub-number
// without a staging still shows a page and runs its callback when read.
TEST_F(SkippedPrologue, UnknownEpisodesStillRunTheirCallbacks) {
    ReadEpisode();
    int called = 0;
    epi().RequestEpisode({{static_cast<EpisodeType>(42), 0, [&] { ++called; }},
                          {EpisodeType::Prologue, 9, [&] { ++called; }},
                          {EpisodeType::Ending, 8, [&] { ++called; }}});
    epi().RequestEpisode({});
    for (int i = 0; i < 3; ++i) ReadEpisode();
    EXPECT_EQ(called, 3);
    EXPECT_TRUE(epi().IsCombatMode());
}

TEST_F(SkippedPrologue, TheSaveRecordCarriesTheModeAndALoadStartsInCombat) {
    Container_SaveData record;
    epi().OnNotify(record, ObservableState::SaveRequest);
    EXPECT_EQ(record.savedGameMode, static_cast<int>(GameMode_Dragon::EpisodeMode));
    ReadEpisode();
    epi().OnNotify(record, ObservableState::SaveRequest);
    EXPECT_EQ(record.savedGameMode, static_cast<int>(GameMode_Dragon::CombatMode));
    Container_SaveData untouched;
    epi().OnNotify(untouched, ObservableState::GameModeChange);
    EXPECT_EQ(untouched.savedGameMode, Container_SaveData{}.savedGameMode);
}

}  // namespace
}  // namespace ew
