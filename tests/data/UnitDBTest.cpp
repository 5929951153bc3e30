/*
 * Checks the unit table: what a loaded table answers, which broken inputs are refused, and whether
 * the shipped data is whole. The first three tests build the table from the in-memory fixture
 * texts, so their expected values hang on the exact wording of that fixture. The loader returns
 * null on bad input and describes the trouble through its error argument, which the refusal tests
 * match against expected text. The last test loads the real assets instead and looks units up by
 * numeric code.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/UnitDB.h"
#include "data/UnitFixture.h"

namespace ew {
namespace {

// The fixture leaves out the price and the breath's radius and speed, so the values expected for
// them here are the loader's defaults. The single socket and the three fire points, by contrast,
// come straight from the fixture text.
TEST(UnitDBTest, LookupsAndMandatoryLists) {
    std::string error;
    auto db = UnitDB::LoadFromTexts(UnitFixture(), &error);
    ASSERT_NE(db, nullptr) << error;
    const UnitInfo* red = db->GetDragonDBSlot(CharSkinName::Dra_Red);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->ThePrice(), 999999);  // the default when omitted
    EXPECT_EQ(red->TheBreathSetting().colRadius, 0.4f);
    EXPECT_EQ(red->TheBreathSetting().spd, 12.0f);
    EXPECT_EQ(red->Sockets().size(), 1u);
    EXPECT_EQ(red->TheVisualTemplate().tmpl->firePoints.size(), 3u);

    // Each lookup searches its own array only.
    EXPECT_NE(db->GetDragonDBSlot(CharSkinName::Pet_Sleep), nullptr);
    // Pet_Sleep has a record both in dragons.json and in pets.json, so the two lookups find it
    // independently. Dra_Red is only in dragons.json and must stay unknown to the other two.
    EXPECT_NE(db->GetPetDBSlot(CharSkinName::Pet_Sleep), nullptr);
    EXPECT_EQ(db->GetPetDBSlot(CharSkinName::Dra_Red), nullptr);
    EXPECT_EQ(db->GetEnemyDBSlot(CharSkinName::Dra_Red), nullptr);
    EXPECT_NE(db->GetEnemyDBSlot(CharSkinName::Slime), nullptr);
    // No fixture record has this code. The cast shows that a code without a record gives null
    // rather than an invalid access.
    EXPECT_EQ(db->GetDragonDBSlot(static_cast<CharSkinName>(161)), nullptr);

    EXPECT_EQ(db->ComposeMandatorySkinNameList(CollectableSkinGrade::Rare),
              std::vector<CharSkinName>{CharSkinName::Dra_Red});  // Dra_Blue is not mandatory
    // The two are Dra_Sleep and Pet_Sleep from dragons.json. The pets.json record of Pet_Sleep is
    // also Normal and mandatory, yet it adds nothing, or the answer would be 3.
    EXPECT_EQ(db->GetTotalNum_MandatorySkin(CollectableSkinGrade::Normal), 2);
    EXPECT_EQ(db->GetTotalNum_MandatorySkin(CollectableSkinGrade::Legend), 0);
    EXPECT_EQ(db->GetTotalNum_MandatorySkin(CollectableSkinGrade::NotCollectableSkin), 0);
    // The fixture's DarkLady record has this grade but is marked not mandatory, so the count stays
    // at zero although the unit exists.
    EXPECT_EQ(db->GetTotalNum_MandatorySkin(CollectableSkinGrade::DarkLady), 0);
    EXPECT_EQ(db->DarkLady().TheSkinName(), CharSkinName::DarkLady);
    EXPECT_TRUE(UnitDB::IsThisTheUnitTypeOfBoss(UnitType::Mob_Boss_Normal));
    EXPECT_TRUE(UnitDB::IsThisTheUnitTypeOfBoss(UnitType::Mob_Boss_Collectable));
    EXPECT_FALSE(UnitDB::IsThisTheUnitTypeOfBoss(UnitType::GoldPig));
}

TEST(UnitDBTest, BadFilesAreRefusedWithFileRecordAndField) {
    // One edit to one fixture file, and the part of the error it must cause. Only the first
    // occurrence of the find text is replaced, so a field shared by all dragons breaks in record
    // 0, Dra_Basic_Baby.
    struct Case {
        const char* file;
        const char* find;
        const char* replace;
        const char* expected;
    };
    // Record numbers count from zero: renaming Dra_Blue to Dra_Red makes record 2 repeat record 1,
    // and the later one is blamed. Errors that concern no single record, such as an unknown key in
    // special.json, name just the file and field. The extra bracket in the pets row leaves the
    // text unbalanced, so parsing itself fails.
    const Case cases[] = {
        {"dragons.json", R"("nameKo": "드래곤", )", "",
         "assets/units/dragons.json: record 0 (Dra_Basic_Baby): field 'nameKo': is missing"},
        {"dragons.json", R"("property": "Linear_VertOffset")", R"("property": "Curvy")",
         "assets/units/dragons.json: record 0 (Dra_Basic_Baby): field 'breath.property': 'Curvy' is not a known name"},
        {"dragons.json", R"("soulPieceDropChance": 1.5)", R"("soulPieceDropChance": 150)",
         "field 'soulPieceDropChance': 150 is out of range"},
        {"dragons.json", R"("skin": "Dra_Red")", R"("skin": "Dra_Reed")", "field 'skin': 'Dra_Reed' is not a known name"},
        {"dragons.json", R"("skin": "Dra_Blue")", R"("skin": "Dra_Red")", "record 2 (Dra_Red): field 'skin': appears twice"},
        {"dragons.json", R"("skin": "Dra_Basic_Baby")", R"("skin": "Dra_Basic_Child")",
         "field 'dragons': Dra_Basic_Baby must be a dragon"},
        {"dragons.json", R"("desc": "")", R"("desc": "", "prise": 5)", "field 'prise': unknown field"},
        {"enemies.json", R"("maxDropFailureCount": 0, )", R"("maxDropFailureCount": 0, "sockets": [], )",
         "assets/units/enemies.json: record 0 (Slime): field 'sockets': monsters carry no sockets"},
        {"templates.json", R"("Die": 0.6)", R"("Dye": 0.6)", "field 'states.Dye': unknown field"},
        {"templates.json", R"("radius": 0.8, )", "", "field 'trigger.radius': is missing"},
        {"special.json", R"("darkLady")", R"("darkLadi")", "assets/units/special.json: field 'darkLadi': unknown field"},
        {"pets.json", R"({"pets": [)", R"({"pets": [[)", "assets/units/pets.json: not a JSON object"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one edit from leaking into the next.
        auto files = UnitFixture();
        // Indexing a map with an unknown file name would add an empty text, and the search below
        // then finds nothing, so a mistyped name stops the test too.
        std::string& text = files[c.file];
        auto at = text.find(c.find);
        // Guards the table against changes in the fixture: without a match there would be no edit,
        // and the load would succeed for the wrong reason.
        ASSERT_NE(at, std::string::npos) << c.find;
        text.replace(at, std::string(c.find).size(), c.replace);
        std::string error;
        EXPECT_EQ(UnitDB::LoadFromTexts(files, &error), nullptr) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
    // A file absent from the map is reported by its full asset path. The whole message is compared
    // here, not just a part, so nothing may be added around it.
    auto files = UnitFixture();
    files.erase("pets.json");
    std::string error;
    EXPECT_EQ(UnitDB::LoadFromTexts(files, &error), nullptr);
    EXPECT_EQ(error, "assets/units/pets.json: file is missing");
}

// A figure outside what its effect can mean, or a second figure nothing
// reads, is an authoring slip the game would otherwise play with.
TEST(UnitDBTest, SocketsAreCheckedAgainstTheirEffect) {
    // The socket list is pasted into the Dra_Red record, which is record 1, and the rest of the
    // fixture stays valid. A refusal can therefore only stem from the sockets.
    struct Case {
        const char* sockets;
        const char* expected;  // empty: accepted
    };
    // Limits differ by effect: 100 is fine for Majesty but too much for EventHorizon, and
    // BerserkerPoolByNormalValue takes -100 but not 100. A spare figure of 0 is refused on an
    // effect that reads none, so its mere presence counts. Where one is needed, leaving it out
    // reads as 0 and fails the range check. Some expected texts stop in the middle of an effect
    // name because they are matched as substrings.
    const Case cases[] = {
        {R"([{"effect": "CriDmgByNormalValue", "figure": 10, "figureSpare": 30}, {"effect": "Sleep", "figure": 40, "figureSpare": 500}])", ""},
        {R"([{"effect": "BerserkerPoolByNormalValue", "figure": -100}, {"effect": "Majesty", "figure": 100}])", ""},
        {R"([{"effect": "None", "figure": 0}])", "field 'sockets[0].effect': None is not an effect"},
        {R"([{"effect": "Shield", "figure": 0}])", "field 'sockets[0].effect': 'Shield' is not a known name"},
        {R"([{"effect": "Tsunami", "figure": 101}])", "field 'sockets[0].figure': 101 for Tsunami is outside 0 … 100"},
        {R"([{"effect": "AttackPointByPercnet", "figure": -5}])", "field 'sockets[0].figure': -5 for AttackPointByPercnet"},
        {R"([{"effect": "BerserkerPoolByNormalValue", "figure": 100}])", "field 'sockets[0].figure': 100 for BerserkerPool"},
        {R"([{"effect": "EventHorizon", "figure": 100}])", "field 'sockets[0].figure': 100 for EventHorizon"},
        {R"([{"effect": "BlackHole", "figure": 1}])", "field 'sockets[0].figure': 1 for BlackHole is outside 0 … 0"},
        {R"([{"effect": "CriRateByPercent", "figure": 5}, {"effect": "AttackPointByPercnet", "figure": 5, "figureSpare": 0}])",
         "field 'sockets[1].figureSpare': AttackPointByPercnet reads no second figure"},
        {R"([{"effect": "CriDmgByNormalValue", "figure": 30, "figureSpare": 10}])",
         "field 'sockets[0].figureSpare': 10 for CriDmgByNormalValue is outside 30 … 10000"},
        {R"([{"effect": "CriDmgByNormalValue", "figure": 30}])", "field 'sockets[0].figureSpare': 0 for CriDmg"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto db = UnitDB::LoadFromTexts(UnitFixture(c.sockets), &error);
        if (std::string(c.expected).empty()) {
            EXPECT_NE(db, nullptr) << c.sockets << ": " << error;
            continue;
        }
        EXPECT_EQ(db, nullptr) << c.sockets;
        // The location is checked apart from the reason, since it is the same for every refused
        // row.
        EXPECT_NE(error.find("assets/units/dragons.json: record 1 (Dra_Red): "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

// The numeric ranges pin which codes belong to which array: dragons hold 1 to 47 and 70 to 160,
// enemies the gap from 48 to 69, and pets 1900 to 1915. A unit removed from the assets or moved to
// another array fails here under its code.
TEST(UnitDBTest, ShippedTableIsCompleteAndValid) {
    std::string error;
    auto db = UnitDB::LoadFromAssets(&error);
    ASSERT_NE(db, nullptr) << error;
    // Looks in the dragon array alone, so a code stored as an enemy or a pet counts as absent.
    auto has = [&](int code) { return db->GetDragonDBSlot(static_cast<CharSkinName>(code)) != nullptr; };
    for (int code = 1; code <= 47; ++code) EXPECT_TRUE(has(code)) << code;
    for (int code = 70; code <= 160; ++code) EXPECT_TRUE(has(code)) << code;
    for (int code = 48; code <= 69; ++code)
        EXPECT_NE(db->GetEnemyDBSlot(static_cast<CharSkinName>(code)), nullptr) << code;
    for (int code = 1900; code <= 1915; ++code)
        EXPECT_NE(db->GetPetDBSlot(static_cast<CharSkinName>(code)), nullptr) << code;
    EXPECT_EQ(db->GetDragonDBSlot(CharSkinName::Dra_Basic_Baby)->TheSkinGrade(), CollectableSkinGrade::DefalutOwned);
    EXPECT_GT(db->GetTotalNum_MandatorySkin(CollectableSkinGrade::Legend), 0);
}

}  // namespace
}  // namespace ew
