/*
 * Drives the ticker through game frames and checks what its board shows, when it is hidden and
 * which message comes next. Most tests run a lone ticker whose surroundings are plain fields: a
 * test changes a field, sends the matching notice, and the ticker asks for the new value through
 * GameRequests. Other tests feed message lists straight to the parser, and the last one runs the
 * ticker inside a full battle-screen session. Messages come from a reserved line first, and
 * otherwise from announcements or a sleep notice at times, or from the built-in list.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../ui/HudSession.h"
#include "core/GameRequests.h"
#include "core/ObserverLocator.h"
#include "data/ItemPool.h"
#include "platform/Animator.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "story/Mng_Episode.h"
#include "story/TextEmitter.h"

namespace ew {
namespace {

constexpr const char* kFirstTutorialLine = "화면을 터치하여 슬라임을 공격하세요!";
constexpr const char* kHardModeTip = "팁: 암흑사원을 완전히 클리어 하면, 500스테이지를 넘어 하드모드로 진입합니다!";
constexpr const char* kUpdateNotice =
    "현재 실행 중인 게임의 버젼이 낮아서 일부 기능이 작동하지 않을 수 있습니다. 신버젼으로의 업데이트를 권장합니다.";
constexpr const char* kAutoTouchHint =
    "오토터치를 켜면 손터치가 안 먹힙니다. 적이 너무 강하다면 손터치만으로 상대해보세요!";

// The item stock as the ticker reads it: only the auto-touch count matters.
struct CountedAid : Item {
    CountedAid() { id = ItemName::AutoTouch; }
    void Use() override {}
    bool IsThisAvailableToUseNow() const override { return true; }
};
class FakeItems : public ItemPool {
public:
    Item* GetItem(ItemName id) override { return id == ItemName::AutoTouch ? &autoTouch : nullptr; }
    CountedAid autoTouch;
};

// A ticker on its own, with the director's answers and the remote setting as
// plain values the test sets.
class TickerFixture : public ::testing::Test {
protected:
    // The answers, episode manager and items are set up before the ticker, so they are in place
    // when its prefab is instantiated. The lambdas capture the fixture, not copies, so a later
    // change to place or growBody is seen the next time it is asked for.
    TickerFixture() {
        auto& host = game.CreateObject("answers");
        GameRequests& requests = GameRequests::Of(game);
        requests.battlePlace.Answer(host, [this] { return place; });
        requests.growBodyLevel.Answer(host, [this] { return growBody; });
        episode = &game.CreateObject("episode").AddComponent<Mng_Episode>();
        episode->SetCurGameMode(GameMode_Dragon::CombatMode);
        items = &game.CreateObject("items").AddComponent<FakeItems>();
        ticker = game.Instantiate(TextEmitter::MakePrefab()).GetComponent<TextEmitter>();
    }

    // The notice carries no value, just that something changed. Hence the setters below must
    // change place first and notify second; the other way round the ticker would read the old
    // place.
    void Notify(ObservableState s) { ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(s); }
    void SetWave(int w) {
        place.fieldWaveCount = w;
        Notify(ObservableState::WaveCountChange);
    }
    void SetTrial(BossTrial t) {
        place.bossTrial = t;
        Notify(ObservableState::BossTrialChange);
    }
    void SetDungeon(DungeonName d) {
        place.dungeon = d;
        Notify(ObservableState::DungeonChange);
    }
    // Forty frames make a second. The added half keeps a product that lands just under a whole
    // number from losing a frame: 0.1 seconds gives 4.5, cut to 4 frames.
    void Play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 40 + 0.5); ++i) game.Step();
    }
    // The texts the loop puts up over `slides` slides.
    std::vector<std::string> Slides(int slides) {
        // Each reading is one slide length after the last, so the caller should already be a
        // little way into a slide; starting right at a change would make the reading depend on a
        // single frame.
        std::vector<std::string> seen;
        for (int i = 0; i < slides; ++i) {
            Play(TextEmitter::kSlideSeconds);
            seen.push_back(ticker->CurText());
        }
        return seen;
    }

    Game game;
    BattlePlace place;
    int growBody = 1;
    // These three point at components that belong to the game.
    Mng_Episode* episode = nullptr;
    FakeItems* items = nullptr;
    TextEmitter* ticker = nullptr;
};

TEST_F(TickerFixture, FixedPlaceTextsShowUntilDismissedOrForTheirTimeOfGameTime) {
    ASSERT_FALSE(ticker->IsBoardShown());
    ticker->DisplayOnFixedLoc(kFirstTutorialLine);
    Play(0.1);
    ASSERT_TRUE(ticker->IsBoardShown());
    EXPECT_EQ(ticker->CurText(), kFirstTutorialLine);
    // At rest the board sits in the middle of the screen.
    const UIElement& board = *ticker->Board()->GetComponent<UIImage>();
    EXPECT_NEAR(board.CanvasRect().Center().x, kCanvasWidth / 2, 1);
    // No duration was given, so a minute later the text is still up and it takes Dismiss to remove
    // it.
    Play(60);
    EXPECT_TRUE(ticker->IsBoardShown());
    ticker->Dismiss();
    EXPECT_FALSE(ticker->IsBoardShown());

    // Three seconds of game time; an episode's frozen clock does not count.
    ticker->DisplayOnFixedLoc("보스를 잡아서 얻은 보석을 이용하여, 다양한 아이템을 구매할 수 있습니다~", 3);
    // 2 seconds count, the 30 in the episode do not, and 0.9 more makes 2.9 of the 3. The last 0.2
    // passes the limit.
    Play(2);
    episode->SetCurGameMode(GameMode_Dragon::EpisodeMode);
    Play(30);
    EXPECT_TRUE(ticker->IsBoardShown());
    episode->SetCurGameMode(GameMode_Dragon::CombatMode);
    Play(0.9);
    EXPECT_TRUE(ticker->IsBoardShown());
    Play(0.2);
    EXPECT_FALSE(ticker->IsBoardShown());

    // A newer text is not cut short by the timer of the one it replaced.
    ticker->DisplayOnFixedLoc("오른쪽 보스전투 버튼을 눌러서 언제라도 재도전 하세요!", 5);
    // The old text would have ended at 5 seconds. The checks come at 4 + 3 = 7, when a timer left
    // running would have hidden the new text.
    Play(4);
    ticker->DisplayOnFixedLoc(kFirstTutorialLine);
    Play(3);
    EXPECT_TRUE(ticker->IsBoardShown());
    // A fixed text uses the same board but does not start the loop.
    EXPECT_FALSE(ticker->IsUnderLoop());
}

TEST_F(TickerFixture, TheLoopStartsOnFieldWaveThreeWithReservedMessagesFirstInOrder) {
    // Reserved before the loop exists, so it has to wait and then be the first slide.
    ticker->ReserveDisplayMsg("다음 드래곤 등장은 4스테이지 입니다. 몬스터 군단을 물리치세요!");
    Notify(ObservableState::ScnPGStarted);
    SetWave(2);
    EXPECT_FALSE(ticker->IsUnderLoop());
    SetWave(3);
    ASSERT_TRUE(ticker->IsUnderLoop());
    EXPECT_TRUE(ticker->IsBoardShown());
    EXPECT_EQ(ticker->CurText(), "다음 드래곤 등장은 4스테이지 입니다. 몬스터 군단을 물리치세요!");
    Play(1);
    EXPECT_EQ(ticker->Anim()->CurrentState(), TextEmitter::kSlideTrigger);
    // The board enters from the right edge and crosses to the left.
    const float x1 = ticker->Board()->GetComponent<UIImage>()->CanvasRect().x;
    Play(5);
    const float x2 = ticker->Board()->GetComponent<UIImage>()->CanvasRect().x;
    EXPECT_LT(x2, x1);
    EXPECT_LT(x1, kCanvasWidth);

    ticker->ReserveDisplayMsg("첫째");
    ticker->ReserveDisplayMsg("둘째");
    // 6 seconds of the first slide have been played, so this lands half a second into the second
    // one, clear of the moment of change.
    Play(TextEmitter::kSlideSeconds - 6 + 0.5);
    EXPECT_EQ(ticker->CurText(), "첫째");
    const auto next = Slides(2);
    EXPECT_EQ(next[0], "둘째");
    // With both reservations used up, the third text must be a built-in one. Which one is random,
    // so membership is all that can be checked.
    const auto& builtIn = ticker->PreDefinedMsgs();
    EXPECT_NE(std::find(builtIn.begin(), builtIn.end(), next[1]), builtIn.end()) << next[1];
}

// A game resumed in a boss battle starts its loop hidden, and shows it after the battle.
TEST_F(TickerFixture, ALoopStartedDuringABossBattleWaitsHiddenForItsEnd) {
    // Set without a notice of their own, so the ticker has to learn both from the start notice, as
    // it would in a resumed game.
    place.bossTrial = BossTrial::InCombat_Normal;
    place.fieldWaveCount = 30;
    Notify(ObservableState::ScnPGStarted);
    ASSERT_TRUE(ticker->IsUnderLoop());
    EXPECT_FALSE(ticker->IsBoardShown());
    // A boss just killed still counts as battle; the board returns with the next state.
    SetTrial(BossTrial::JustKilled);
    EXPECT_FALSE(ticker->IsBoardShown());
    SetTrial(BossTrial::NotMetYet);
    EXPECT_TRUE(ticker->IsBoardShown());
}

TEST_F(TickerFixture, HiddenAndPausedInBossBattlesDungeonsAndEpisodesThenResumesWhereItStopped) {
    SetWave(3);
    // Each case names a way to leave the field and the way back to it.
    struct Case {
        const char* what;
        std::function<void()> leave, back;
    };
    const Case cases[] = {
        {"a monster boss incoming", [&] { SetTrial(BossTrial::Inc_Normal); }, [&] { SetTrial(BossTrial::NotMetYet); }},
        {"a dragon boss fighting", [&] { SetTrial(BossTrial::InCombat_Special); },
         [&] { SetTrial(BossTrial::Failed_So_GrindingMore); }},
        {"a story dungeon", [&] { SetDungeon(DungeonName::Dungeon_Ancient); }, [&] { SetDungeon(DungeonName::Field); }},
        {"the arena", [&] { SetDungeon(DungeonName::Arena); }, [&] { SetDungeon(DungeonName::Field); }},
        {"an episode", [&] { episode->SetCurGameMode(GameMode_Dragon::EpisodeMode); },
         [&] { episode->SetCurGameMode(GameMode_Dragon::CombatMode); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moves the slide on before each case, so that the held time is not simply zero.
        Play(3.3);
        const float at = ticker->Anim()->StateTime();
        const std::string text = ticker->CurText();
        c.leave();
        EXPECT_FALSE(ticker->IsBoardShown());
        // Far longer than the hold should matter: a slide that merely became invisible would have
        // moved on by now, in time or in text.
        Play(60);
        EXPECT_FLOAT_EQ(ticker->Anim()->StateTime(), at);
        EXPECT_EQ(ticker->CurText(), text);
        c.back();
        EXPECT_TRUE(ticker->IsBoardShown());
        Play(1);
        // One second after the return the slide is one second further than where it stopped. 0.05
        // allows two frames of 1/40 second.
        EXPECT_NEAR(ticker->Anim()->StateTime(), at + 1, 0.05);
    }

    // A fixed text shown while the slide is held does not keep it held once the battle is over.
    SetTrial(BossTrial::InCombat_Normal);
    // The fixed text takes over the board in the middle of a hold. If the hold outlived it, the
    // state time would stay frozen after the battle.
    ticker->DisplayOnFixedLoc("다가오는 스켈레톤 군단을 처치하세요!");
    SetTrial(BossTrial::Failed_So_GrindingMore);
    const float at = ticker->Anim()->StateTime();
    Play(0.5);
    EXPECT_NE(ticker->Anim()->StateTime(), at);
}

TEST_F(TickerFixture, BuiltInPicksAreUniformOverTheWholeList) {
    const auto& list = ticker->PreDefinedMsgs();
    ASSERT_EQ(list.size(), TextEmitter::kNumPreDefinedMsg);
    std::map<std::string, int> seen;
    // About 300 draws per row, enough that missing a row by chance is practically impossible.
    const int draws = 97 * 300;
    for (int i = 0; i < draws; ++i) ++seen[ticker->GetRandomPreDefinedMsg()];
    // Repeated rows share one key in the tally, so the count is compared with the distinct texts
    // and not with 97.
    EXPECT_EQ(seen.size(), std::set<std::string>(list.begin(), list.end()).size());
    // Five of the 97 rows: about one pick in twenty.
    EXPECT_NEAR(seen[kHardModeTip] / static_cast<double>(draws), 5.0 / 97, 0.01);
}

TEST_F(TickerFixture, TheGamesOwnDrawsAreLeftAlone) {
    // Starts from the same seed and draws nothing. Had GetNextMsg taken numbers from the game's
    // generator, the two would be at different points and the next values would differ.
    Random reference(game.random().SeedValue());
    for (int i = 0; i < 50; ++i) ticker->GetNextMsg();
    EXPECT_EQ(game.random().NextU64(), reference.NextU64());
}

TEST_F(TickerFixture, ObsoleteVersionSleepNoticeAndLiveAnnouncements) {
    GameRequests& requests = GameRequests::Of(game);
    auto& online = game.CreateObject("online");
    bool obsolete = true;
    std::vector<std::string> notices{"<size=400>주말 이벤트</size> 진행 중!"};
    // Empty means the dragon is not asleep.
    std::optional<double> slept;
    // The answers read these locals by reference, so the assignments further down take effect
    // without answering again.
    requests.isGameVersionObsolete.Answer(online, [&] { return obsolete; });
    requests.liveAnnouncements.Answer(online, [&] { return notices; });
    requests.draSleepSeconds.Answer(online, [&] { return slept; });

    // Tallies n direct calls to GetNextMsg, without waiting for slides. The size of the result is
    // the number of distinct texts seen.
    auto picks = [&](int n) {
        std::map<std::string, int> out;
        for (int i = 0; i < n; ++i) ++out[ticker->GetNextMsg()];
        return out;
    };
    // An old build: every built-in pick is the update notice; announcements
    // still come below GrowBody 20 never, above it about one in ten.
    auto seen = picks(400);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.count(kUpdateNotice), 1u);
    // The limit itself counts: at exactly 20 the announcements already appear.
    growBody = 20;
    seen = picks(2000);
    ASSERT_EQ(seen.size(), 2u);
    const std::string shown = TextEmitter::AsPlainBoardText(notices[0]);
    // Around 200 of the 2000 picks are expected; 140 to 260 pass.
    EXPECT_NEAR(seen[shown] / 2000.0, 0.1, 0.03);
    // Shown as the operators wrote it, with no tag taking effect on the board.
    UIText probe;
    // PlainText would differ from the text if the board took any part of it as a tag.
    probe.text = shown;
    EXPECT_EQ(probe.PlainText(), shown);
    EXPECT_EQ(shown.find('<'), std::string::npos);
    // The words of the tag stay readable, so it was not simply cut out.
    EXPECT_NE(shown.find("size=400"), std::string::npos);

    // The sleeping dragon's notice takes the announcements' turn.
    slept = 125.0;
    seen = picks(2000);
    EXPECT_EQ(seen.count(shown), 0u);
    EXPECT_NEAR(seen["쉿!!! 수면용 2분째 숙면 중!!!"] / 2000.0, 0.1, 0.03);
    // Reserved messages still come first.
    ticker->ReserveDisplayMsg("수면용은 오래 잘수록(켜둘수록) 공격력이 상승합니다!!");
    EXPECT_EQ(ticker->GetNextMsg(), "수면용은 오래 잘수록(켜둘수록) 공격력이 상승합니다!!");
    obsolete = false;
    slept.reset();
    // With the build current again the picks come from the varied built-in list, so 200 of them
    // give far more than two texts.
    EXPECT_NE(picks(200).size(), 2u);
}

TEST_F(TickerFixture, WithoutARemoteSettingThereAreNoLiveNoticesAndItSaysSoOnce) {
    LogCapture log;
    // Well above the limit of 20, so announcements would have their turn if there were an answer
    // to ask for them.
    growBody = 50;
    const auto& list = ticker->PreDefinedMsgs();
    for (int i = 0; i < 500; ++i) {
        const std::string msg = ticker->GetNextMsg();
        ASSERT_NE(std::find(list.begin(), list.end(), msg), list.end()) << msg;
    }
    int placeholderLines = 0;
    // Adds one for each line that mentions the placeholder. 500 picks must leave a single such
    // line, not one per pick.
    for (const auto& l : log.Lines()) placeholderLines += l.text.find("placeholder remote setting") != std::string::npos;
    EXPECT_EQ(placeholderLines, kTraceEnabled ? 1 : 0);  // the release build keeps no trace
}

TEST_F(TickerFixture, ALostBossReservesTheAutoTouchHintOnOddSecondsWithAnAutoTouchHeld) {
    struct Case {
        int autoTouch;
        double at;  // game seconds when the boss is lost
        bool hint;
    };
    // The times must rise, since Play can only move forward. Whole seconds decide: 3.5 counts as
    // 3, odd, and 4.5 as 4, even, while 5.5 is odd again but no auto-touch is held. The halves
    // keep a frame of drift from changing the second.
    for (const Case& c : {Case{1, 3.5, true}, Case{1, 4.5, false}, Case{0, 5.5, false}}) {
        SCOPED_TRACE(c.at);
        Play(c.at - game.clock().time);
        items->autoTouch.quantity = c.autoTouch;
        // Hints from earlier cases stay in the line, so the growth is measured and not the size.
        const std::size_t before = ticker->Reserved().size();
        SetTrial(BossTrial::JustFailed);
        EXPECT_EQ(ticker->Reserved().size() - before, c.hint ? 1u : 0u);
        if (c.hint) {
            // New messages join at the back.
            EXPECT_EQ(ticker->Reserved().back(), kAutoTouchHint);
        }
    }
}

TEST(TickerMessages, TheShippedListHasItsKindsInOrderAndTheRiddlesJoined) {
    const auto text = FindAsset(TextEmitter::kAsset);
    ASSERT_TRUE(text);
    std::string error;
    const auto list = TextEmitter::ParsePreDefinedMsgs(*text, &error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->size(), 97u);
    EXPECT_EQ(list->front(), "모험모드를 통해서 강력한 드래곤들을 처치하고 획득할 수 있습니다!");
    EXPECT_EQ(std::count(list->begin(), list->end(), kHardModeTip), 5);
    const auto riddles =
        std::count_if(list->begin(), list->end(), [](const std::string& m) { return m.find("  ...  ") != std::string::npos; });
    // 97 - 50 = 47, so the riddles must fill indexes 47 to 96, as checked next. Each is one text
    // with the question and answer joined around the dots.
    EXPECT_EQ(riddles, 50);
    // The riddles close the list.
    for (std::size_t i = 47; i < list->size(); ++i) EXPECT_NE((*list)[i].find("  ...  "), std::string::npos) << i;
}

TEST(TickerMessages, ARefusedListNamesTheFileAndTheField) {
    // Wraps the rows in the outer object. The pieces below are built to be strung together: the
    // tips, game and notice end in a comma and the riddles do not.
    auto rows = [](const std::string& body) { return R"({"riddlePadding": 4, "messages": [)" + body + "]}"; };
    // 45 tips with one game, one notice and 50 riddles make exactly 97, so a case that changes one
    // thing fails for that reason and not for its count.
    std::string enough;
    for (int i = 0; i < 45; ++i) enough += R"({"kind": "tip", "text": "팁: 하나"},)";
    std::string riddles;
    for (int i = 0; i < 50; ++i) riddles += std::string(i ? "," : "") + R"({"kind": "riddle", "question": "Q?", "answer": "A!"})";
    const std::string game = R"({"kind": "game", "text": "게임"},)";
    const std::string notice = R"({"kind": "notice", "text": "알림"},)";
    struct Case {
        std::string text;
        const char* mentions;
    };
    // Records are counted from zero: the tip without its colon is third, after game and notice,
    // and is reported as record 2. The unknown field is put into the last riddle by cutting its
    // closing brace. One extra tip makes 98. In the last case the raw string keeps \n as a JSON
    // escape, which becomes a real line break when parsed.
    const Case cases[] = {
        {"{ not json", "not a JSON object"},
        {rows(game + notice + R"({"kind": "tip", "text": "팁 없음"},)" + enough + riddles), "record 2: field 'text'"},
        {rows(game + notice + enough + riddles + R"(,{"kind": "game", "text": "늦음"})"), "comes after the riddle"},
        {rows(game + notice + enough + riddles.substr(0, riddles.size() - 1) + R"(, "x": 1})"), "'x': unknown field"},
        {rows(game + notice + enough + R"({"kind": "riddle", "question": "Q?"})"), "field 'answer': is missing"},
        {rows(game + notice + enough + R"({"kind": "tip", "text": "팁: 더"},)" + riddles), "98 messages, 97 expected"},
        {rows(notice + enough + enough.substr(0, enough.size() - 1)), "has no game message"},
        {rows(game + notice + R"({"kind": "tip", "text": "팁: 두\n줄"},)" + enough + riddles), "one line"},
    };
    // The error has to name both the asset and the exact complaint, so a list refused for another
    // reason does not pass.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TextEmitter::ParsePreDefinedMsgs(c.text, &error)) << c.mentions;
        EXPECT_NE(error.find("assets/story/ticker_messages.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    // The same rows, complete, are taken.
    std::string error;
    // Shows that the pieces are valid by themselves, so the refusals above come from the changes
    // made to them.
    EXPECT_TRUE(TextEmitter::ParsePreDefinedMsgs(rows(game + notice + enough + riddles), &error)) << error;
}

// On the battle screen the ticker sits between the ground and the menu
// buttons, quiet until the field reaches wave 3, and knows the place from the
// wave director.
class TickerOnTheBattleScreen : public HudSession {};

TEST_F(TickerOnTheBattleScreen, StartsOnWaveThreeAndHidesForTheBoss) {
    auto* ticker = TextEmitter::Instance();
    ASSERT_NE(ticker, nullptr);
    ASSERT_EQ(ticker->PreDefinedMsgs().size(), 97u);
    EXPECT_FALSE(ticker->IsUnderLoop());
    episode().SetCurGameMode(GameMode_Dragon::CombatMode);
    // The wave is asked of the real director here, so its own notice has to start the loop.
    wave().RequestFieldWave_NotForBossBattle(3);
    ASSERT_TRUE(ticker->IsUnderLoop());
    EXPECT_TRUE(ticker->IsBoardShown());
    const Rect r = ticker->Board()->GetComponent<UIImage>()->CanvasRect();
    // The whole board must lie between 100 and 180 on the canvas, top and bottom edges included.
    EXPECT_GT(r.y, 100);
    EXPECT_LT(r.y + r.h, 180);
    wave().SetCurBossTrial(BossTrial::Inc_Normal);
    EXPECT_FALSE(ticker->IsBoardShown());
    // Going back to grinding after a lost boss counts as the field again, so the board returns
    // without a win.
    wave().SetCurBossTrial(BossTrial::Failed_So_GrindingMore);
    EXPECT_TRUE(ticker->IsBoardShown());
}

}  // namespace
}  // namespace ew
