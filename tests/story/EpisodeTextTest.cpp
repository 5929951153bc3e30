/*
 * Follows the story texts from the shipped table to the board. The plain tests parse the table,
 * count and measure its pages, and break a copy in one place at a time to see how it is refused.
 * The Typewriter tests drive Controller_EpiText on a small Game: a text is written, Step() types
 * it frame by frame, and at a '$' the writer waits for ContinueToWriteTextOnBoard() before the
 * next page. The last two run the breath effect alone and the board inside a whole
 * HeadlessSession. A log sink set by a test has to be reset before the next one runs.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/GameRequests.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitFixture.h"
#include "data/WaveDB.h"
#include "game/HeadlessSession.h"
#include "platform/Animator.h"
#include "platform/Assets.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Trace.h"
#include "platform/Utf16Text.h"
#include "story/Controller_EpiText.h"
#include "story/EpiBreath.h"
#include "story/EpiIdleClicker.h"
#include "story/EpisodeTexts.h"
#include "story/Mng_Episode.h"
#include "story/TxtSelector_Episode.h"

namespace ew {
namespace {

using json = nlohmann::json;

// Returns a string of its own, so a caller can parse and alter the content without touching the
// asset.
std::string ShippedText() { return std::string(*FindAsset(EpisodeTexts::kAsset)); }

// Breaks separate pages, so n of them make n + 1 pages: "가$나" has one '$' and two pages. The empty
// text has to be caught first, or it would count as one page instead of none.
int Pages(const std::string& epiTxt) {
    if (epiTxt.empty()) return 0;
    return 1 + static_cast<int>(std::count(epiTxt.begin(), epiTxt.end(), '$'));
}

// Each table is reduced to a map from sub-number to page count, so one comparison catches a
// missing episode, an extra one and a wrong number of pages.
TEST(EpisodeTexts, TheShippedTableHasEveryEpisodeWithItsPages) {
    std::string error;
    auto texts = EpisodeTexts::Parse(ShippedText(), &error);
    ASSERT_TRUE(texts) << error;
    auto pagesOf = [](const std::vector<TxtDB_Episode>& table) {
        std::map<int, int> out;
        for (const auto& e : table) out[e.epiSubNumber] = Pages(e.epiTxt);
        return out;
    };
    EXPECT_EQ(pagesOf(texts->prologue), (std::map<int, int>{{0, 3}, {1, 4}, {2, 3}, {3, 1}, {4, 3}, {5, 2}, {6, 1}, {7, 1}}));
    EXPECT_EQ(pagesOf(texts->tutorial), (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 2}}));
    EXPECT_EQ(pagesOf(texts->story), (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(pagesOf(texts->meetCollectable), (std::map<int, int>{{2, 1}, {84, 1}}));
    EXPECT_EQ(pagesOf(texts->evolution), (std::map<int, int>{{2, 1}, {1111, 0}}));
    EXPECT_EQ(pagesOf(texts->ending), (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    const auto dungeon = pagesOf(texts->dungeon);
    EXPECT_EQ(dungeon.size(), 42u);
    // 0 to 43 is 44 numbers, and without 14 and 15 that leaves the 42 expected above. Size and
    // loop together therefore prove that the table holds exactly these numbers.
    for (int sub = 0; sub <= 43; ++sub) {
        if (sub == 14 || sub == 15) {
            EXPECT_FALSE(dungeon.count(sub)) << sub;
            continue;
        }
        ASSERT_TRUE(dungeon.count(sub)) << sub;
        // Number 20 has a record but no text, which is different from 14 and 15, which have no
        // record at all.
        if (sub == 20) EXPECT_EQ(dungeon.at(sub), 0);
        else EXPECT_TRUE(dungeon.at(sub) >= 1 && dungeon.at(sub) <= 8) << sub;
    }
    // The instruction that ends the sixth prologue, and the shout of the egg cracking.
    EXPECT_NE(texts->prologue[6].epiTxt.find("<color=#ffa500ff>*드래곤을 2레벨까지 성장 시키세요*</color>"),
              std::string::npos);
    // The index is the place in the vector, not a search by epiSubNumber. It finds the right
    // episode only while the prologue records stand in the order of their numbers.
    EXPECT_NE(texts->prologue[3].epiTxt.find("<size=120>팍!</size>"), std::string::npos);
}

// Every story dungeon gets one entrance text, and those are exactly the
// numbers no code asks for by itself.
TEST(EpisodeTexts, EveryDungeonHasItsEntranceText) {
    auto texts = EpisodeTexts::Parse(ShippedText(), nullptr);
    ASSERT_TRUE(texts);
    // Seven single numbers and the 22 from 22 to 43 make 29 entrance texts.
    std::set<int> subs{0, 1, 2, 4, 6, 9, 17};
    for (int s = 22; s <= 43; ++s) subs.insert(s);
    std::set<int> used;
    for (const auto& [d, sub] : texts->entrances) used.insert(sub);
    EXPECT_EQ(used, subs);
    // The dungeons of the wave data are the measure here. With equal counts, and an entrance found
    // for each dungeon listed, a dungeon added to the wave data without a text fails the test.
    const auto dungeons = json::parse(*FindAsset("waves/dungeons.json"))["dungeons"];
    ASSERT_EQ(dungeons.size(), texts->entrances.size());
    for (const auto& dg : dungeons) {
        DungeonName d{};
        ASSERT_TRUE(FromString(dg["dungeon"].get<std::string>(), d));
        EXPECT_TRUE(texts->EntranceEpiSubNum(d)) << ToString(d);
    }
    // Sub-number 0 is a real answer, so a place without an entrance text has to be told by an
    // empty result, as for Field below, and not by a zero.
    EXPECT_EQ(texts->EntranceEpiSubNum(DungeonName::Dungeon_Ancient), 0);
    EXPECT_EQ(texts->EntranceEpiSubNum(DungeonName::Dungeon_Desert), 43);
    EXPECT_FALSE(texts->EntranceEpiSubNum(DungeonName::Field));
}

// The board holds seven lines of about 38 syllables at its font size; the
// writers keep to six and 34, so a shout in a bigger size still fits.
TEST(EpisodeTexts, EveryPageFitsTheBoard) {
    auto texts = EpisodeTexts::Parse(ShippedText(), nullptr);
    ASSERT_TRUE(texts);
    for (const auto* table : {&texts->prologue, &texts->tutorial, &texts->story, &texts->meetCollectable,
                              &texts->evolution, &texts->dungeon, &texts->ending})
        for (const auto& e : *table) {
            std::size_t start = 0;
            // The "<=" lets a last, empty page be measured too: in "가$" the break is byte 3 and
            // the size 4, so the second round starts at 4 with an empty page and the third, at 5,
            // ends the loop. A text of no pages is skipped.
            while (start <= e.epiTxt.size() && !e.epiTxt.empty()) {
                std::size_t end = e.epiTxt.find('$', start);
                if (end == std::string::npos) end = e.epiTxt.size();
                UIText plain;
                // The page is measured as plain text, so that the markup of a coloured or enlarged
                // word does not use up the line's 34 characters.
                plain.text = e.epiTxt.substr(start, end - start);
                const std::string page = plain.PlainText();
                int lines = 1;
                std::size_t lineStart = 0;
                // The index runs one past the last byte so that the final line, which no newline
                // ends, is measured as well. For "ab\ncd" the lines are cut at 2 and at 5, and
                // only the first cut raises the line count.
                for (std::size_t i = 0; i <= page.size(); ++i) {
                    if (i < page.size() && page[i] != '\n') continue;
                    // Length is counted in 16-bit units because a Hangul syllable is one unit but
                    // three bytes in UTF-8. The byte size would make a line of 12 syllables look
                    // like 36.
                    EXPECT_LE(Utf16Text(page.substr(lineStart, i - lineStart)).Length(), 34u)
                        << e.epiSubNumber << ": " << page.substr(lineStart, i - lineStart);
                    if (i < page.size()) ++lines;
                    lineStart = i + 1;
                }
                EXPECT_LE(lines, 6) << e.epiSubNumber << ": " << page;
                start = end + 1;
            }
        }
}

// Each case makes one change to the shipped table and names a piece of the message it must cause.
// Parse has to fail as well as explain, so both the empty result and the error are checked.
TEST(EpisodeTexts, ABadFileIsRefusedWithWhereAndWhy) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* message;
    };
    // Returns a reference into the document, so that assigning to the call replaces the page in
    // place. A returned copy would leave the table good and the case would test nothing.
    auto page = [](json& j, const char* table, int rec, int p) -> json& { return j[table][rec]["pages"][p]; };
    // In the messages "record" is the position in the table and "sub" the episode's own number:
    // the second evolution record is record 1 but sub 1111. Changes that erase or index by
    // position depend on the order of the shipped records.
    const std::vector<Case> cases = {
        {"missing table", [](json& j) { j.erase("ending"); }, "ending: the table is missing"},
        {"missing episode", [](json& j) { j["tutorial"].erase(3); }, "tutorial: the text of sub-number 3 is missing"},
        {"page too few", [](json& j) { j["prologue"][0]["pages"].erase(2); },
         "prologue: record 0 (sub 0): field 'pages': has 2 page(s), the episode needs 3"},
        {"text for the empty one", [](json& j) { j["evolution"][1]["pages"].push_back("글"); },
         "evolution: record 1 (sub 1111): field 'pages': has 1 page(s), the episode needs 0"},
        {"unknown number", [](json& j) { j["dungeon"][0]["sub"] = 14; }, "field 'sub': no episode has this number"},
        {"twice", [](json& j) { j["story"][1]["sub"] = 0; }, "field 'sub': is used by an earlier record"},
        {"unclosed", [&](json& j) { page(j, "story", 0, 0) = "<size=60>쾅!"; }, "<size> is not closed on this page"},
        {"nested", [&](json& j) { page(j, "story", 0, 0) = "<b><size=60>쾅</size></b>"; }, "tags may not nest"},
        {"crossed", [&](json& j) { page(j, "story", 0, 0) = "<b>쾅</size>"; }, "</size> closes <b>"},
        {"size out of range", [&](json& j) { page(j, "story", 0, 0) = "<size=200>쾅</size>"; }, "from 30 to 120"},
        {"stray <", [&](json& j) { page(j, "story", 0, 0) = "3 < 4"; }, "a \"<\" that starts no tag"},
        {"unknown tag", [&](json& j) { page(j, "story", 0, 0) = "<i>쾅</i>"; }, "<i> is not a tag the board knows"},
        {"page break inside", [&](json& j) { page(j, "story", 0, 0) = "가$나"; }, "holds a \"$\""},
        {"tab", [&](json& j) { page(j, "story", 0, 0) = "\t가"; }, "a control character (code 9)"},
        {"blank page", [&](json& j) { page(j, "story", 0, 0) = ""; }, "field 'pages[0]': is empty"},
        {"entrance twice", [](json& j) { j["dungeon"][1]["entranceOf"] = "Dungeon_Ancient"; },
         "Dungeon_Ancient already has the entrance text 0"},
        {"entrance of a place", [](json& j) { j["dungeon"][0]["entranceOf"] = "Field"; }, "must name a story dungeon"},
        {"entrance outside dungeons", [](json& j) { j["story"][0]["entranceOf"] = "Dungeon_Ancient"; },
         "field 'entranceOf': unknown field"},
        {"typo", [](json& j) { j["prologue"][0]["page"] = json::array(); }, "field 'page': unknown field"},
        {"not JSON", [](json& j) { j = "nope"; }, "not a JSON object"},
    };
    for (const auto& c : cases) {
        // Parsed afresh for each case, so the damage done by one change cannot cause or hide the
        // error of the next.
        json j = json::parse(ShippedText());
        c.change(j);
        std::string error;
        EXPECT_FALSE(EpisodeTexts::Parse(j.dump(), &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // rfind with position 0 can match only at the start, so this demands that the message
        // begins with the file's path.
        EXPECT_EQ(error.rfind("assets/story/episode_texts.json", 0), 0u) << c.what << ": " << error;
    }
}

// A small stage: the episode manager's object with the typewriter, its idle
// clicker and a text table, a board on a canvas, and a touch that reads on or
// dismisses as the episode manager's will.
class Typewriter : public ::testing::Test {
protected:
    Typewriter() {
        // The sink keeps a pointer to this fixture, so it may not outlive it; the destructor puts
        // the default sink back.
        SetLogSink([this](LogLevel, std::string_view, std::string_view line) { log.emplace_back(line); });
        auto& canvas = game.CreateObject("Canvas");
        canvas.AddComponent<UICanvas>();
        canvas.AddComponent<UIElement>().StretchToParent();
        host = &game.CreateObject("Managers");
        epi = &host->AddComponent<Mng_Episode>();
        // The handler reads the writer member when a touch comes, not when it is made, so it may
        // be passed to the very call whose result sets that member. It turns the page while text
        // remains and otherwise only counts a dismissal, leaving the board up.
        writer = &Controller_EpiText::Place(*host, canvas, [this] {
            ++touches;
            if (writer->IsThereRemainingTextToWrite()) writer->ContinueToWriteTextOnBoard();
            else ++dismissed;
        });
        clicker = host->GetComponent<EpiIdleClicker>();
        // Keeps the whole sequence of typing reports, so tests can check that each start is
        // followed by its stop and that none comes twice.
        GameRequests::Of(game).keyboardTyping.Answer(*host, [this](bool on) { typing.push_back(on); });
        board = writer->Board();
    }
    ~Typewriter() override { ResetLogSink(); }

    // The placeholder manager keeps the type of the last request; the mode is set apart.
    void Episode(EpisodeType type) {
        epi->RequestEpisode({{type, 0, nullptr}});
        epi->SetCurGameMode(GameMode_Dragon::EpisodeMode);
    }
    // What the board shows after the write and after every frame of typing;
    // "|" where a page break waits for the reader.
    std::string TypeAll(const std::string& text) {
        // The first state is taken before any frame has run, because writing already shows the
        // first letter. "가나" gives "가,가나,가나": 가 at once, 나 after one frame, and one more frame in
        // which the writer finds nothing left and finishes.
        std::string trace;
        writer->WriteTextOnEpiboard(text);
        for (;;) {
            trace += board.txtEpiBoard->text;
            while (writer->IsUnderWriteRoutine()) {
                game.Step();
                trace += "," + board.txtEpiBoard->text;
            }
            if (!writer->IsThereRemainingTextToWrite()) return trace;
            trace += "|";
            writer->ContinueToWriteTextOnBoard();
        }
    }

    // Owns the objects and components that the pointers below refer to; none of those may be used
    // after the game is gone.
    Game game;
    GameObject* host = nullptr;
    Mng_Episode* epi = nullptr;
    Controller_EpiText* writer = nullptr;
    EpiIdleClicker* clicker = nullptr;
    Controller_EpiText::Refs board;
    int touches = 0, dismissed = 0;
    std::vector<bool> typing;
    std::vector<std::string> log;
};

// One 16-bit unit (or one tagged span) per frame; each page starts on a clean board.
TEST_F(Typewriter, TypesOneUnitOrOneTaggedSpanPerFrame) {
    // "before" is the text already on the board when the writing starts. It matters for texts that
    // begin with nothing to type, which have to leave the previous page standing.
    struct Case {
        std::string text, before, trace;
    };
    const std::vector<Case> cases = {
        {"가나", "", "가,가나,가나"},
        {"<size=120>팍!</size>다", "", "<size=120>팍!</size>,<size=120>팍!</size>다,<size=120>팍!</size>다"},
        {"가<color=#ffa500ff>*끝*</color>", "", "가,가<color=#ffa500ff>*끝*</color>,가<color=#ffa500ff>*끝*</color>"},
        {"가$나다", "", "가,가|나,나다,나다"},
        // Nothing after the break: the reader's touch finishes at once and the page stays.
        {"가$", "", "가,가|가"},
        // An empty text finishes without touching the board.
        {"", "앞 장", "앞 장"},
        {"$가", "앞 장", "앞 장|가,가"},
        // A "<" without two ">" after it is an ordinary letter.
        {"a<b", "", "a,a<,a<b,a<b"},
        {"<b>x", "", "<,<b,<b>,<b>x,<b>x"},
        // A character beyond the basic plane is two units but never shown in halves.
        {"\xF0\x9F\x90\x89!", "", "\xF0\x9F\x90\x89,\xF0\x9F\x90\x89,\xF0\x9F\x90\x89!,\xF0\x9F\x90\x89!"},
    };
    for (const auto& c : cases) {
        // Set directly on the text field, past the writer, so the trace shows whether the writer
        // itself cleared or kept it.
        board.txtEpiBoard->text = c.before;
        EXPECT_EQ(TypeAll(c.text), c.trace) << c.text;
        EXPECT_TRUE(board.boardUI->ActiveSelf());
    }
}

// Three pages take three touches: the first two start the next page and only the third finds no
// text left and dismisses. Each page also reports its own start and stop of typing, which gives
// the six entries at the end.
TEST_F(Typewriter, TouchesWaitForThePageAndAThreePageTextNeedsThree) {
    Episode(EpisodeType::Tutorial);
    writer->WriteTextOnEpiboard("하나$둘$셋");
    // Press() gives false when the button takes no touch, so the handler is not reached and the
    // count of touches stays at 0.
    EXPECT_FALSE(board.btnBoard->Press()) << "a page being typed takes no touch";
    EXPECT_FALSE(board.txtFooter->gameObject().ActiveSelf());
    EXPECT_EQ(typing, (std::vector<bool>{true}));
    for (int page = 1; page <= 3; ++page) {
        while (writer->IsUnderWriteRoutine()) game.Step();
        EXPECT_TRUE(board.txtFooter->gameObject().ActiveSelf()) << page;
        EXPECT_EQ(dismissed, 0);
        EXPECT_TRUE(board.btnBoard->Press());
    }
    EXPECT_EQ(board.txtEpiBoard->text, "셋");
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(touches, 3);
    EXPECT_EQ(typing, (std::vector<bool>{true, false, true, false, true, false}));
}

// Ordinary pages turn by themselves after 10 s of real time with the game
// frozen; prologue and ending pages wait for the reader and show no footer.
TEST_F(Typewriter, IdleClickerAndFooterByEpisodeType) {
    struct Case {
        EpisodeType type;
        bool turnsAndFooter;
    };
    for (const Case c : {Case{EpisodeType::Tutorial, true}, Case{EpisodeType::Dungeon, true},
                         Case{EpisodeType::Prologue, false}, Case{EpisodeType::Ending, false}}) {
        Episode(c.type);
        // The idle time has to run on while the game stands still, so the frozen clock is a
        // condition of this test and not one of its results.
        ASSERT_EQ(game.clock().timeScale, 0.0f);
        // The counts and the timer carry over from the previous type, so both start again here.
        touches = dismissed = 0;
        clicker->ResetIdleClickerTimer();
        // Slow frames: the typing resets the clicker after every letter, so it never fires mid-page.
        writer->WriteTextOnEpiboard("가나다라마바사아자차카타파하$다음");
        while (writer->IsUnderWriteRoutine()) game.Step(3.0f);
        // The 14 letters at 3 s a frame take about 40 s in all, far beyond the 10 s limit, while
        // the wait for a single letter stays below it. A touch here would mean that the timer was
        // not reset between letters.
        EXPECT_EQ(touches, 0) << ToString(c.type);
        EXPECT_EQ(board.txtFooter->gameObject().ActiveSelf(), c.turnsAndFooter) << ToString(c.type);
        // Steps of 0.5 add up without rounding error, so 20 of them are exactly 10 s. The timer
        // has to pass the limit, not just reach it, and the next step to 10.5 s does.
        for (int i = 0; i < 20; ++i) game.Step(0.5f);  // exactly 10 s: not yet
        EXPECT_EQ(touches, 0) << ToString(c.type);
        game.Step(0.5f);
        EXPECT_EQ(touches, c.turnsAndFooter ? 1 : 0) << ToString(c.type);
        // Waiting pages stay waiting.
        if (!c.turnsAndFooter)
            for (int i = 0; i < 60; ++i) game.Step(0.5f);
        EXPECT_EQ(touches, c.turnsAndFooter ? 1 : 0) << ToString(c.type);
        // Leaves episode mode and hides the board, so the next type starts from a closed board.
        // After the last type this is also the state that the check below the loop needs.
        epi->SetCurGameMode(GameMode_Dragon::CombatMode);
        writer->DeactivateEpiUI();
    }
    // Outside episode mode the clicker does not count.
    clicker->ResetIdleClickerTimer();
    // 30 s is three times the limit, yet the timer has to stay at 0 and not merely hold back its
    // touch.
    for (int i = 0; i < 30; ++i) game.Step(1.0f);
    EXPECT_EQ(clicker->IdleClickerTimer(), 0.0f);
}

// Covers two ways to cut an episode short: hiding the board in the middle of a page, and writing a
// new text while an old one still waits behind its page break.
TEST_F(Typewriter, HidingTheBoardMidPageStopsTypingAndANewTextStartsOver) {
    Episode(EpisodeType::Story);
    writer->WriteTextOnEpiboard("가나다라마바사");
    game.Step();
    writer->DeactivateEpiUI();
    EXPECT_FALSE(board.boardUI->ActiveSelf());
    EXPECT_FALSE(writer->IsUnderWriteRoutine());
    // Hiding has to report the stop itself, because the page never reaches its last letter.
    // Without it the listener would go on believing that typing is under way.
    EXPECT_EQ(typing, (std::vector<bool>{true, false}));
    const std::string shown = board.txtEpiBoard->text;
    for (int i = 0; i < 10; ++i) game.Step();
    EXPECT_EQ(board.txtEpiBoard->text, shown) << "the stopped page types no further";
    // An episode cut short behind a page break leaves nothing for the next one's first touch.
    writer->WriteTextOnEpiboard("첫 장$남은 장");
    while (writer->IsUnderWriteRoutine()) game.Step();
    // "남은 장" is still waiting at this point. The new text has to drop it, or the first touch on "새
    // 글" would turn to a page of the old episode.
    writer->WriteTextOnEpiboard("새 글");
    while (writer->IsUnderWriteRoutine()) game.Step();
    EXPECT_FALSE(writer->IsThereRemainingTextToWrite());
    EXPECT_EQ(board.txtEpiBoard->text, "새 글");
    // An empty page has nothing to type, so it takes a touch at once, with no frame in between.
    writer->WriteEmptyPage();
    EXPECT_EQ(board.txtEpiBoard->text, "");
    EXPECT_TRUE(board.btnBoard->Press()) << "the reader can dismiss it";
}

// Follows the lookup from no answer to a full one: the same request fails while no one answers for
// the player's skin and succeeds once both answers are in place.
TEST_F(Typewriter, EvolutionTextIsTheNewSkinsNameAndEffects) {
    std::string error;
    auto db = UnitDB::LoadFromTexts(UnitFixture(), &error);
    ASSERT_TRUE(db) << error;
    game.CreateObject("Tables").AddComponent<DBLocator>(std::move(db));
    auto* table = host->GetComponent<TxtSelector_Episode>();
    // An empty text is still an answer, an episode without pages, whereas the failed requests
    // below give no text at all.
    EXPECT_EQ(table->GetText(EpisodeType::Evolution, 1111), "");
    // Nobody to say which dragon shows: no text, and the reason in the log.
    EXPECT_FALSE(table->GetText(EpisodeType::Evolution, static_cast<int>(CharSkinName::Dra_Red)));
    if constexpr (kTraceEnabled) {  // the release build keeps no trace
        EXPECT_NE(log.back().find("There is no epiTxt that you requested. : Evolution : "), std::string::npos);
    }
    auto& requests = GameRequests::Of(game);
    // The text is put together from the skin's name, "!", a blank line, the answered effects and
    // "!!". The skin answered here is also the one asked for in the loop below.
    requests.playerCurSkin.Answer(*host, [] { return CharSkinName::Dra_Red; });
    requests.playerSkinSocketDesc.Answer(*host, [] { return std::string("코인 획득량 +10%"); });
    for (EpisodeType type : {EpisodeType::Evolution, EpisodeType::GetSkin})
        EXPECT_EQ(table->GetText(type, static_cast<int>(CharSkinName::Dra_Red)), "드래곤!\n\n코인 획득량 +10%!!");
    // The child dragon has words of its own.
    EXPECT_NE(table->GetText(EpisodeType::Evolution, 2)->find("어린 드래곤"), std::string::npos);
    // 14 is one of the two numbers the dungeon table leaves out, so this lookup fails for want of
    // a record, even with the player's answers in place.
    EXPECT_FALSE(table->GetText(EpisodeType::Dungeon, 14));
    if constexpr (kTraceEnabled) {
        EXPECT_NE(log.back().find("There is no epiTxt that you requested. : Dungeon : 14"), std::string::npos);
    }
}

// With the time scale at 0 scaled time does not advance, so the breath can end only if it runs on
// real time. The 80 frames have to cover both the blow, which must come exactly once, and the
// hiding after it.
TEST(EpiBreathTest, BlowsThePlayerAwayOnRealTimeAndHidesAgain) {
    Game game;
    auto& host = game.CreateObject("EpiBreath");
    EpiBreath::Place(host);
    int blown = 0;
    // Stands in for the player; without a listener the blow could not be counted.
    GameRequests::Of(game).playerBlownBySkeleton.Answer(host, [&] { ++blown; });
    game.SetTimeScale(0);
    EpiBreath::Instance()->PlaySkeletonBreath();
    EXPECT_TRUE(EpiBreath::Instance()->IsBreathShown());
    for (int i = 0; i < 80; ++i) game.Step();
    EXPECT_EQ(blown, 1);
    EXPECT_FALSE(EpiBreath::Instance()->IsBreathShown());
}

// The real playground: the board is placed, the game's texts are there and
// the player's dragon answers for its evolution text.
TEST(EpisodeBoardInGame, ThePrologueTypesOnTheBoardAndEvolutionNamesTheDragon) {
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    HeadlessSession::Options o;
    o.prefs = MakeMemoryPrefStore();
    // Names the episode to be shown, type and sub-number, so the first page on the board is known
    // beforehand.
    o.overrides.episodeText = std::make_pair(EpisodeType::Prologue, 0);
    HeadlessSession session(std::move(o));
    ASSERT_EQ(session.StartError(), "");
    Game& game = session.game();
    // The wait is limited to 200 frames, so a board that never appears fails the check below
    // instead of hanging the test.
    for (int i = 0; i < 200 && !Controller_EpiText::Instance(); ++i) session.StepFrame();
    auto* writer = Controller_EpiText::Instance();
    ASSERT_TRUE(writer);
    EXPECT_EQ(EpisodeTexts::ShippedLoadError(game), "");
    for (int i = 0; i < 200 && writer->IsUnderWriteRoutine(); ++i) session.StepFrame();
    const auto& board = writer->Board();
    EXPECT_TRUE(board.boardUI->ActiveInHierarchy());
    EXPECT_EQ(board.txtEpiBoard->text, "<size=60>쾅! 쾅! 쾅!</size>\n\n엄마: 일어나! 지금이 몇 시인 줄 알아?!");
    // Prologue 0 has three pages, so after the first one is typed there must still be text to
    // come.
    EXPECT_TRUE(writer->IsThereRemainingTextToWrite());

    auto* table = game.FindObjectOfType<TxtSelector_Episode>(true);
    ASSERT_TRUE(table);
    // The dragon is born on the prologue's fifth page; this reader has not got there.
    GameRequests::Of(game).playerSkin.Raise(CharSkinName::Dra_Basic_Baby);
    // The request names the same skin that was just raised, so the table can take name and effects
    // from the player's present dragon.
    const auto text = table->GetText(EpisodeType::Evolution, static_cast<int>(CharSkinName::Dra_Basic_Baby));
    ASSERT_TRUE(text);
    // Only the beginning and the end are fixed. The effects between them come from the game's own
    // data, and checking them here would break the test whenever that data changes.
    EXPECT_EQ(text->rfind("아기 드래곤!\n\n", 0), 0u) << *text;
    EXPECT_EQ(text->substr(text->size() - 2), "!!");
    ResetLogSink();
}

}  // namespace
}  // namespace ew
