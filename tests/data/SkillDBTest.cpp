/*
 * Verifies the skill database and the table rendered from it. Most tests read one shared instance
 * and compare levels, prices and stats with fixed values, both at the ends of each skill and
 * inside the tables. Growth tests then look at neighbouring levels, where a wrong entry between
 * two checked rows would otherwise go unnoticed. The last tests split the rendered table into
 * lines and check the comma-separated form cell by cell and the aligned form by display width.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "data/SkillDB.h"
#include "data/SkillTableView.h"

namespace ew {
namespace {

// Building the tables is cheap, but one database serves every read-only test.
class SkillDBTest : public ::testing::Test {
protected:
    // The function-local static is built on the first call and kept until the program ends, so
    // references taken from it stay valid across tests. It is const, which keeps one test from
    // changing what the next one reads.
    static const SkillDB& db() {
        static const SkillDB instance;
        return instance;
    }
    // Returns a reference into the shared database, not a copy, so addresses and table storage can
    // be compared as well as values.
    static const SkillInfo& Skill(SkillName name) {
        const SkillInfo* info = db().GetSkillInfo(name);
        EXPECT_NE(info, nullptr) << ToString(name);
        return *info;
    }
    static const SkillInfo& GrowBody() { return Skill(SkillName::GrowBody); }
};

TEST_F(SkillDBTest, GrowBodyTableHitsEveryAuthoredRow) {
    // Marks the row of the last level, which has no next level to buy. Real prices in the table
    // are positive, so -1 cannot be mistaken for one.
    constexpr std::int64_t kNoPrice = -1;
    struct Row {
        int lvl;
        std::int64_t cost, attack, hp;
    };
    // Cost is what the step from this level to the next one costs; attack and hp belong to the
    // level itself. At level 1, paying 3 leads to level 2, where attack rises from 1 to 22. The
    // pairs 1000/1001 and 3000/3001 sit on both sides of a change in the curve.
    const Row rows[] = {
        {1, 3, 1, 100},
        {2, 5, 22, 2157},
        {10, 100, 539, 53920},
        {100, 55342, 53920, 5392000},
        {500, 13581643, 1348000, 438100000},
        {1000, 1318286042, 5392000, 3774400000},
        {1001, 1500000000, 5402789, 5402789392},
        {2000, 120466090538, 38194796, 210071378620},
        {3000, 3789522612589, 196245130, 1471838476502},
        {3001, 5000000000000, 200000000, 1500000000000},
        {4001, 100000000000000, 580000000, 4350000000000},
        {5000, kNoPrice, 1574241639, 11806812292932},
    };
    const SkillInfo& g = GrowBody();
    // Sizes are asserted before the rows are read, so a table of the wrong length ends the test
    // here with one clear message.
    ASSERT_EQ(g.costs.size(), 5000u);
    ASSERT_EQ(g.stats.size(), 5000u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lvl);
        if (r.cost == kNoPrice)
            EXPECT_TRUE(g.IsMaxLvl(r.lvl));
        else
            EXPECT_EQ(g.GetCostOfNextLvl(r.lvl), r.cost);
        EXPECT_EQ(g.GetStatOfLvl(r.lvl), r.attack);
        EXPECT_EQ(db().GetBaseHP(r.lvl), r.hp);
    }
}

TEST_F(SkillDBTest, GrowBodyTablesGrowAtEveryLevel) {
    const SkillInfo& g = GrowBody();
    // Growth is strict, so two equal neighbours fail as well. ASSERT stops at the first bad pair,
    // where EXPECT could print thousands of messages for one shifted table.
    for (std::size_t i = 1; i < g.costs.size(); ++i) ASSERT_LT(g.costs[i - 1], g.costs[i]) << "costs " << i;
    for (std::size_t i = 1; i < g.stats.size(); ++i) ASSERT_LT(g.stats[i - 1], g.stats[i]) << "attack level " << i + 1;
    for (int lvl = 2; lvl <= SkillDB::MAX_LVL_GROWBODY; ++lvl)
        ASSERT_LT(db().GetBaseHP(lvl - 1), db().GetBaseHP(lvl)) << "base HP level " << lvl;
}

// Between 1400 and the anchors at 2000 and 3000 each level must add the same
// percentage, the anchor level included; a miscounted stretch shows as a step there.
TEST_F(SkillDBTest, InterpolatedStretchesGrowEvenlyIntoTheirAnchors) {
    struct Stretch {
        const char* curve;
        int from, to;
    };
    const Stretch stretches[] = {{"attack", 1400, 2000}, {"attack", 2000, 3000}, {"hp", 1400, 2000}, {"hp", 2000, 3000}};
    for (const Stretch& s : stretches) {
        SCOPED_TRACE(testing::Message() << s.curve << " " << s.from << ".." << s.to);
        // The curve is chosen by comparing text content, and the integers become double so that
        // the ratios below keep their fractions.
        auto value = [&](int lvl) {
            return static_cast<double>(std::string(s.curve) == "attack" ? GrowBody().GetStatOfLvl(lvl)
                                                                         : db().GetBaseHP(lvl));
        };
        // Even growth means one constant factor per level, the n-th root of the total ratio over n
        // levels. For attack from 2000 to 3000, 196245130 / 38194796 is about 5.138, and its
        // 1000th root is about 1.00164, or 0.164 percent per level. The tolerance of 1e-6 leaves
        // room for rounding to whole numbers.
        const double expected = std::pow(value(s.to) / value(s.from), 1.0 / (s.to - s.from));
        for (int lvl = s.from + 1; lvl <= s.to; ++lvl)
            ASSERT_NEAR(value(lvl) / value(lvl - 1), expected, 1e-6) << "level " << lvl;
    }
    // Up to 1400 the hit points stay 2500 times the attack point (up to rounding).
    for (int lvl = 1161; lvl <= 1400; ++lvl)
        ASSERT_NEAR(static_cast<double>(db().GetBaseHP(lvl)) / static_cast<double>(GrowBody().GetStatOfLvl(lvl)),
                    2500.0, 2500.0 * 1e-6)
            << lvl;
}

TEST_F(SkillDBTest, RecordsInTableOrderWithTheirTexts) {
    struct Case {
        SkillName name;
        const char* korean;
        const char* description;
        const char* unit;
        StatName stat;
        bool infinite;
    };
    // The row order is part of the check, since the loop pairs row i with record i. Moving a skill
    // in the database means moving its row here.
    const Case cases[] = {
        {SkillName::GrowBody, "공격력", "기본 공격력을 강화 시킵니다.", "", StatName::AttackPoint, false},
        {SkillName::Anger, "치명타 확률", "치명타 발동 확률을 올립니다.", "%", StatName::CriRate, false},
        {SkillName::CriDmg, "치명타 공격력", "치명타 공격의 데미지를 강화시킵니다.", "%", StatName::CriDmgMin, false},
        {SkillName::BerserkerPool, "폭주", "폭주에 필요한 분노 수치를 줄여 줍니다.\n(1분노 = 1터치)", "",
         StatName::BerserkerPool, false},
        {SkillName::BerserkerDur, "폭주 강화", "드래곤의 폭주 지속 시간을 늘립니다.", "초", StatName::DurBerserker, false},
        {SkillName::AttackSpd, "공격 속도", "드래곤의 자동 공격 속도를 높여 줍니다.\n(100초당 자동 공격 횟수)", "",
         StatName::AttackSpd, false},
        {SkillName::HitPoint, "추가 체력", "투기장 체력을 올려줍니다.", "", StatName::HitPoint, true},
        {SkillName::Penetration, "관통력", "상대의 방어력을 뚫고 공격합니다.", "", StatName::Penetration, true},
        {SkillName::Resist, "방어력", "대미지를 줄여 줍니다.", "", StatName::Resist, true},
    };
    const auto& infos = db().SkillInfos();
    // Must stay an ASSERT: the loop below indexes the cases by the record count and would run past
    // them if the database held more.
    ASSERT_EQ(infos.size(), std::size(cases));
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(ToString(c.name));
        EXPECT_EQ(infos[i].name, c.name);
        // Comparing addresses proves that lookup by name hands out the very record in the list,
        // not a copy.
        EXPECT_EQ(&infos[i], db().GetSkillInfo(c.name));
        EXPECT_EQ(infos[i].nameInKorean, c.korean);
        EXPECT_EQ(infos[i].description, c.description);
        EXPECT_EQ(infos[i].unitExpression, c.unit);
        EXPECT_EQ(infos[i].theStatName, c.stat);
        EXPECT_EQ(infos[i].isInfiniteLvl, c.infinite);
    }
    EXPECT_EQ(db().GetSkillInfo(SkillName::Unknown), nullptr);
    // A number that belongs to no record is answered with null, just like Unknown, so callers have
    // to check the pointer before using it.
    EXPECT_EQ(db().GetSkillInfo(static_cast<SkillName>(15)), nullptr);
}

TEST_F(SkillDBTest, LevelRulesAtBothEndsOfEverySkill) {
    struct Case {
        SkillName name;
        int maxLvl;
        std::int64_t statAt1, priceAt1, priceBeforeMax, statAtMax;
    };
    // The last three skills follow formulas with a cap of 100000 levels. HitPoint adds 100000 per
    // level above the first, so its top stat is 100000 * 99999; the LL suffix keeps that product
    // out of 32-bit overflow. Resist costs twice the current level, so the last step, bought at
    // level 99999, costs 2 * 99999.
    const Case cases[] = {
        {SkillName::GrowBody, 5000, 1, 3, 446325522770755, 1574241639},
        {SkillName::Anger, 10, 5, 5000, 400000000, 15},
        {SkillName::CriDmg, 10, 250, 55000, 650000000, 350},
        {SkillName::BerserkerPool, 5, 800, 75000, 3500000, 600},
        {SkillName::BerserkerDur, 20, 3000, 3500, 981000000, 5000},
        {SkillName::AttackSpd, 90, 11, 200, 10561361535, 100},
        {SkillName::HitPoint, 100000, 0, 5, 5, 100000LL * 99999},
        {SkillName::Penetration, 100000, 0, 1, 99999, 99999},
        {SkillName::Resist, 100000, 0, 2, 2 * 99999, 99999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.name));
        const SkillInfo& s = Skill(c.name);
        EXPECT_EQ(s.MaxLvl(), c.maxLvl);
        // Tested one level below and exactly at the cap, which catches a limit that is off by one
        // in either direction.
        EXPECT_FALSE(s.IsMaxLvl(c.maxLvl - 1));
        EXPECT_TRUE(s.IsMaxLvl(c.maxLvl));
        EXPECT_EQ(s.GetStatOfLvl(1), c.statAt1);
        EXPECT_EQ(s.GetCostOfNextLvl(1), c.priceAt1);
        EXPECT_EQ(s.GetCostOfNextLvl(c.maxLvl - 1), c.priceBeforeMax);
        EXPECT_EQ(s.GetStatOfLvl(c.maxLvl), c.statAtMax);
        // Asking for the next stat one level below the cap must agree with asking for the cap
        // directly.
        EXPECT_EQ(s.GetStatOfNextLvl(c.maxLvl - 1), c.statAtMax);
    }
    // The authored steps inside the short tables.
    EXPECT_EQ(Skill(SkillName::BerserkerDur).GetStatOfLvl(19), 4800);
    // Anger's last step is larger than its average before: 13 at level 9, then 15 at level 10.
    // From 5 at level 1 to 13 at level 9 is one point per level, so a straight line would end at
    // 14.
    EXPECT_EQ(Skill(SkillName::Anger).GetStatOfLvl(9), 13);
    // 55 at level 45 is the level plus 10, which also fits 11 at level 1 and 100 at level 90.
    EXPECT_EQ(Skill(SkillName::AttackSpd).GetStatOfLvl(45), 55);
}

TEST_F(SkillDBTest, InfiniteSkillRules) {
    const SkillInfo& pen = Skill(SkillName::Penetration);
    // The stat trails the level by one because level 1 starts at 0. The price equals the current
    // level, so at level 10 the stat is 9, and paying 10 brings it to 10.
    EXPECT_EQ(pen.GetStatOfLvl(10), 9);
    EXPECT_EQ(pen.GetCostOfNextLvl(10), 10);
    EXPECT_EQ(pen.GetStatOfNextLvl(10), 10);
    const SkillInfo& resist = Skill(SkillName::Resist);
    EXPECT_EQ(resist.GetStatOfLvl(1), 0);
    EXPECT_EQ(resist.GetCostOfNextLvl(1), 2);
    const SkillInfo& hp = Skill(SkillName::HitPoint);
    EXPECT_EQ(hp.eachCost, 1);  // stored as authored, never charged
    EXPECT_EQ(hp.GetStatOfLvl(3), 200000);
    EXPECT_EQ(hp.GetCostOfNextLvl(3), 5);
    // The price stays at 5 however high the level, unlike the other two infinite skills, whose
    // price rises with it.
    EXPECT_EQ(hp.GetCostOfNextLvl(50000), 5);
}

// Nothing is asked beyond the ends in normal play; if it is, the answer stays
// inside the tables.
TEST_F(SkillDBTest, AskingBeyondTheEndsStaysInTheTables) {
    const SkillInfo& anger = Skill(SkillName::Anger);
    // Past the last level the price is 0, not the last real price. A 0 here means that nothing is
    // left to buy, so IsMaxLvl has to be asked before a price is treated as an offer.
    EXPECT_EQ(anger.GetCostOfNextLvl(10), 0);
    EXPECT_EQ(anger.GetStatOfNextLvl(10), 15);
    EXPECT_EQ(GrowBody().GetCostOfNextLvl(5000), 0);
    EXPECT_EQ(Skill(SkillName::Resist).GetCostOfNextLvl(100000), 0);
    // Levels below 1 read as level 1 and levels above the cap read as the cap, so 0 gives 5 and 11
    // gives 15.
    EXPECT_EQ(anger.GetStatOfLvl(0), 5);
    EXPECT_EQ(anger.GetStatOfLvl(11), 15);
    EXPECT_EQ(db().GetBaseHP(0), 100);
    EXPECT_EQ(db().GetBaseHP(5001), 11806812292932);
}

TEST_F(SkillDBTest, StatNamesInKorean) {
    struct Case {
        StatName stat;
        const char* text;
    };
    // These texts are separate from the skill names and may differ in spacing: the stat reads
    // 추가체력, the skill 추가 체력. The minimum and maximum critical damage share one text, so the text
    // cannot be mapped back to a stat.
    const Case cases[] = {
        {StatName::HitPoint, "추가체력"},         {StatName::AttackPoint, "공격력"},
        {StatName::AttackSpd, "공격속도"},        {StatName::Penetration, "관통력"},
        {StatName::CriRate, "치명타 확률"},       {StatName::CriDmgMin, "치명타 데미지"},
        {StatName::CriDmgMax, "치명타 데미지"},   {StatName::Resist, "방어력"},
        {StatName::BerserkerPool, "필요 터치 수"}, {StatName::DurBerserker, "폭주 지속 시간"},
        {StatName::Coin, "not named"},            {StatName::NotIdentified, "not named"},
        {StatName::SoulPiece, "not named"},       {static_cast<StatName>(12345), "not named"},
    };
    for (const Case& c : cases) EXPECT_EQ(SkillDB::GetStatNameInKorean(c.stat), c.text) << ToString(c.stat);
}

TEST_F(SkillDBTest, EveryInstanceBuildsTheSameTablesOfItsOwn) {
    const SkillDB other;
    EXPECT_EQ(other.GetSkillInfo(SkillName::GrowBody)->costs, GrowBody().costs);
    EXPECT_EQ(other.GetSkillInfo(SkillName::GrowBody)->stats, GrowBody().stats);
    // Equal contents at different addresses show that each instance owns its tables, so destroying
    // one leaves the other intact.
    EXPECT_NE(other.GetSkillInfo(SkillName::GrowBody)->costs.data(), GrowBody().costs.data());
    EXPECT_EQ(other.GetBaseHP(2500), db().GetBaseHP(2500));
}

// ---- designer view -----------------------------------------------------------

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line break and adds no empty line after a final one, so the line counts
    // below do not depend on whether the text ends with a break.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Matches whole lines exactly, so "Anger,10,10,,,15" is not satisfied by a longer line that
// contains it.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(SkillDBTest, SkillTableCsvListsEveryLevel) {
    // The flag selects the comma-separated form; false gives the aligned text checked in the next
    // test.
    const auto lines = Lines(FormatSkillTable(db(), true));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "skill,level_from,level_to,price,price_text,stat");
    // Header, every finite level, and 100 levels plus one continuation row per infinite skill.
    EXPECT_EQ(lines.size(), 1u + 5000 + 10 + 10 + 5 + 20 + 90 + 3 * 101);
    // At a skill's last level both price cells are empty but the stat stays. Infinite skills list
    // levels 1 to 100 singly, then one row spanning 101 to 100000 with price and stat empty. The
    // price text is the shortened form, so 1318286042 shows as 13억1828만.. beside the full number.
    const char* expected[] = {
        "GrowBody,1,1,3,3,1",
        "GrowBody,1000,1000,1318286042,13억1828만..,5392000",
        "GrowBody,5000,5000,,,1574241639",
        "Anger,10,10,,,15",
        "BerserkerDur,1,1,3500,3500,3000",
        "AttackSpd,89,89,10561361535,105억6136만..,99",
        "HitPoint,3,3,5,5,200000",
        "HitPoint,100,100,5,5,9900000",
        "HitPoint,101,100000,,,",
        "Resist,10,10,20,20,9",
    };
    for (const char* line : expected) EXPECT_TRUE(HasLine(lines, line)) << line;
    // Nothing here needs quoting, so a plain split shows the columns; the
    // numeric ones hold digits or nothing.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells;
        std::istringstream row(lines[i]);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        // getline yields no cell after a trailing comma. "HitPoint,101,100000,,," would split into
        // five cells, so the empty sixth is added by hand.
        if (lines[i].back() == ',') cells.emplace_back();
        ASSERT_EQ(cells.size(), 6u) << lines[i];
        // Column 0 holds the skill name and column 4 the price text with Hangul units, so both are
        // left out. An empty cell passes, because all_of is true for an empty range.
        for (std::size_t c : {1u, 2u, 3u, 5u})
            ASSERT_TRUE(std::all_of(cells[c].begin(), cells[c].end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
                << lines[i];
    }
}

TEST_F(SkillDBTest, SkillTableTextIsAligned) {
    const auto lines = Lines(FormatSkillTable(db(), false));
    ASSERT_GT(lines.size(), 5000u);
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind("skill", 0), 0u);
    // Hangul takes two terminal columns; the right-aligned stat column ends in the same place on every row.
    auto width = [](const std::string& s) {
        std::size_t w = 0;
        for (std::size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c < 0x80) {
                w += 1, i += 1;
            } else {
                w += 2, i += 3;  // only Hangul is outside ASCII here
            }
        }
        return w;
    };
    const std::size_t w = width(lines[0]);
    for (const auto& line : lines) {
        // Matching "..1" instead of ".." matters, since shortened prices also end in two dots and
        // their rows must still be measured.
        if (line.find("..1") != std::string::npos) continue;  // continuation rows have no stat
        ASSERT_EQ(width(line), w) << line;
    }
}

}  // namespace
}  // namespace ew
