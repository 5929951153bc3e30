/*
 * Checks the adventure menu's JSON content at three points: the shipped file parses and holds the
 * expected pages, cards and unlock rules, a running game loads it once, and damaged copies are
 * refused with a message that names the spot. The parser takes the text, a unit table for checking
 * dragon names, and a string for the error. The bad cases start from the shipped text, so they
 * depend on its order of pages, buttons and cards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "platform/Utf16Text.h"
#include "ui/AdventureContent.h"

namespace ew {
namespace {

using json = nlohmann::json;

// Returns a copy, so callers can cut or edit the text freely. The asset must be present, because
// the lookup result is dereferenced at once.
std::string ShippedText() { return std::string(*FindAsset(AdventureContent::kAsset)); }

const UnitDB& Units() {
    // Loaded on the first call and then shared by the tests in this file. The check inside is an
    // EXPECT because an ASSERT returns without a value, which a lambda returning the table does
    // not allow.
    static const std::unique_ptr<UnitDB> units = [] {
        std::string error;
        auto db = UnitDB::LoadFromAssets(&error);
        EXPECT_TRUE(db) << error;
        return db;
    }();
    return *units;
}


TEST(AdventureContent, TheShippedFileHoldsEveryDestinationWithItsTexts) {
    std::string error;
    auto content = AdventureContent::Parse(ShippedText(), &Units(), &error);
    ASSERT_TRUE(content) << error;
    // Three pages of ten make 30 buttons. The arena takes the last place on the first page, and
    // the other 29 belong to story dungeons.
    ASSERT_EQ(content->pages.size(), 3u);
    for (const auto& page : content->pages) EXPECT_EQ(page.size(), 10u);
    EXPECT_EQ(content->pages[0].back().destination, DungeonName::Arena);
    EXPECT_EQ(content->pages[1].front().destination, DungeonName::Dungeon_Dream);
    EXPECT_EQ(content->pages[2].back().destination, DungeonName::Dungeon_Desert);

    for (DungeonName d : kStoryDungeons) {
        const AdventureCard* card = content->Card(d);
        ASSERT_TRUE(card) << ToString(d);
        EXPECT_FALSE(card->desc.empty()) << ToString(d);
        ASSERT_TRUE(content->Button(d)) << ToString(d);
        // Each teaser line must fit the card's width.
        std::size_t start = 0;
        // Splits the story at line breaks; the last line has none, so its end becomes the text's
        // size and the next start lies past it. For "가\n나다", 10 bytes in UTF-8, the lines are
        // bytes 0 to 2 and 4 to 9, then start is 11 and the loop ends.
        for (std::size_t end; start <= card->story.size(); start = end + 1) {
            end = card->story.find('\n', start);
            if (end == std::string::npos) end = card->story.size();
            // The limit applies to UTF-16 length, not bytes: a Hangul syllable takes three bytes
            // in UTF-8 but counts as one here.
            EXPECT_LE(Utf16Text(card->story.substr(start, end - start)).Length(), 22u) << ToString(d);
        }
        // Progression only looks back: a dungeon waiting for a later one would be out of reach.
        const AdventureRule& rule = content->Button(d)->rule;
        if (rule.kind == AdventureRule::Kind::DungeonCleared) {
            // Compares enum values, so the declaration order of DungeonName has to follow the
            // order of progression. The strict comparison also rules out a dungeon that waits for
            // itself.
            EXPECT_LT(rule.dungeon, d) << ToString(d);
        }
    }
    EXPECT_EQ(content->Card(DungeonName::Dungeon_Ancient)->title, "모험1. 원시 시대의 고대종");
    EXPECT_EQ(content->Card(DungeonName::Dungeon_WW)->title, "모험9.세계 대전?");
    EXPECT_EQ(content->Card(DungeonName::Dungeon_ShowMeTheDragon)->title, "모험 13. 쇼우 미 더 드래곤!");
    EXPECT_EQ(content->Card(DungeonName::Dungeon_EvilOmen)->desc, "수수께끼의 여인은 도대체 누굴까?");
    EXPECT_EQ(content->Card(DungeonName::Dungeon_SurpriseAttack)->story, "왕국을 습격한 적의 정체는?");
    const AdventureCard* arena = content->Card(DungeonName::Arena);
    ASSERT_TRUE(arena);
    EXPECT_EQ(arena->title, "투기장");
    EXPECT_EQ(arena->story + arena->desc, "");
    EXPECT_FALSE(content->Card(DungeonName::Field));
    EXPECT_EQ(content->fieldFromDungeonTitle, "모험에서 복귀 합니다...");
    EXPECT_EQ(content->fieldFromArenaTitle, "투기장에서 복귀합니다");

    const AdventureRule& first = content->Button(DungeonName::Dungeon_Ancient)->rule;
    EXPECT_EQ(first.kind, AdventureRule::Kind::GrowBody);
    EXPECT_EQ(first.lvlRequired, 30);
    EXPECT_EQ(first.text, "") << "the game builds it from the level";
    const AdventureRule& space = content->Button(DungeonName::Dungeon_Space)->rule;
    EXPECT_EQ(space.kind, AdventureRule::Kind::Dragon);
    EXPECT_EQ(space.dragon, CharSkinName::Dra_Job_Napoleon);
    const AdventureRule& judgement = content->Button(DungeonName::Dungeon_Judgement)->rule;
    EXPECT_EQ(judgement.kind, AdventureRule::Kind::Cata);
    EXPECT_EQ(judgement.numSkinRequired, 2);
    EXPECT_EQ(judgement.skinGradeRequired, CollectableSkinGrade::Legend);
}

TEST(AdventureContent, TheGameReadsItOnceWithTheUnitTableOfItsLocator) {
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    Game game;
    // The locator has to be in the game and ready before the content is first asked for, since the
    // unit table comes from it.
    game.CreateObject("Tables").AddComponent<DBLocator>();
    ASSERT_TRUE(DBLocator::Instance() && DBLocator::Instance()->Ready());
    const AdventureContent& content = AdventureContent::Shipped(game);
    EXPECT_EQ(AdventureContent::ShippedLoadError(game), "");
    // The same address on a second call shows that the parsed content is kept, not built again.
    EXPECT_EQ(&AdventureContent::Shipped(game), &content);
    EXPECT_TRUE(content.Button(DungeonName::Arena));
    ResetLogSink();
}

TEST(AdventureContent, ABadFileIsRefusedWithWhereAndWhy) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* message;
    };
    // Page and button count from 0, as in the paths of the error messages.
    auto rule = [](json& j, int page, int button) -> json& { return j["pages"][page][button]["rule"]; };
    // Each message is only a part that the error must contain, so some stop early. The changes
    // rely on the shipped order: button 2 of page 0 is Dungeon_Fish, card 28 is Dungeon_Desert and
    // card 29 is the arena. Writing Dungeon_Ancient over pages[1][0] also removes Dungeon_Dream's
    // button, yet the duplicate is what must be reported.
    const std::vector<Case> cases = {
        {"missing dungeon", [](json& j) { j["pages"][0].erase(2); }, "pages: Dungeon_Fish has no button"},
        {"duplicated dungeon", [](json& j) { j["pages"][1][0]["destination"] = "Dungeon_Ancient"; },
         "pages[1][0].destination: Dungeon_Ancient already has a button at pages[0][0]"},
        {"a place that is no destination", [](json& j) { j["pages"][0][9]["destination"] = "Field"; },
         "pages[0][9].destination: must name a story dungeon or Arena"},
        {"unknown rule kind", [&](json& j) { rule(j, 0, 3)["kind"] = "Level"; }, "pages[0][3].rule.kind: must be GrowBody"},
        {"dragon rule naming a pet", [&](json& j) { rule(j, 1, 2)["dragon"] = "Pet_Asi_Green"; },
         "pages[1][2].rule.dragon: Pet_Asi_Green is not a collectable dragon of the unit table"},
        {"dragon rule naming no skin", [&](json& j) { rule(j, 1, 2)["dragon"] = "Dra_Nobody"; },
         "pages[1][2].rule.dragon: must name a skin"},
        {"level 0", [&](json& j) { rule(j, 0, 0)["level"] = 0; }, "pages[0][0].rule.level: is 0, must be 1 or more"},
        {"grade outside the catalogue", [&](json& j) { rule(j, 1, 0)["grade"] = "DefalutOwned"; },
         "pages[1][0].rule.grade: must be Normal, Rare, Variety or Legend"},
        {"waits for itself", [&](json& j) { rule(j, 0, 1)["dungeon"] = "Dungeon_Wyvern"; },
         "pages[0][1].rule.dungeon: Dungeon_Wyvern cannot wait for itself"},
        {"rule without its text", [&](json& j) { rule(j, 0, 6).erase("text"); }, "pages[0][6].rule.text: is missing"},
        {"field of another kind", [&](json& j) { rule(j, 0, 6)["level"] = 5; },
         "pages[0][6].rule.level: unknown field for a Shrine rule"},
        {"typo key", [](json& j) { j["cards"][3]["tilte"] = "x"; }, "cards[3].tilte: unknown field"},
        {"2 pages", [](json& j) { j["pages"].erase(2); }, "pages: has 2 page(s), the menu has 3"},
        {"missing card", [](json& j) { j["cards"].erase(28); }, "cards: Dungeon_Desert has no card"},
        {"line break in a title", [](json& j) { j["cards"][0]["title"] = "모험1.\n고대종"; },
         "cards[0].title: a control character (code 10)"},
        {"four teaser lines", [](json& j) { j["cards"][0]["story"] = {"가", "나", "다", "라"}; },
         "cards[0].story: has 4 line(s), a card shows 1 to 3"},
        {"blank teaser line", [](json& j) { j["cards"][0]["story"][1] = ""; }, "cards[0].story[1]: is empty"},
        {"arena teaser", [](json& j) { j["cards"][29]["story"] = {"가"}; }, "cards[29].story: the arena's card has no teaser"},
        {"empty field title", [](json& j) { j["fieldFromArenaTitle"] = ""; }, "fieldFromArenaTitle: is empty"},
        {"broken JSON", [](json& j) { j = "nope"; }, "not a JSON object"},
    };
    for (const auto& c : cases) {
        // Parsed afresh for each case, so that one change cannot leak into the next.
        json j = json::parse(ShippedText());
        c.change(j);
        std::string error;
        EXPECT_FALSE(AdventureContent::Parse(j.dump(), &Units(), &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(error.rfind("assets/ui/adventure.json: ", 0), 0u) << c.what << ": " << error;
    }
    // A truncated file is no JSON either.
    std::string error;
    // Cutting at 200 bytes leaves the outer object unclosed, which is a syntax error. The "nope"
    // case above is different: it is well-formed JSON of the wrong type. No unit table is needed
    // to get this far.
    EXPECT_FALSE(AdventureContent::Parse(ShippedText().substr(0, 200), nullptr, &error));
    EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
}

}  // namespace
}  // namespace ew
