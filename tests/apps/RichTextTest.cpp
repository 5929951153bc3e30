#include <gtest/gtest.h>

#include <string>
#include <vector>

// The desktop app's sources are not part of the core library; its rich-text
// rules are pure (no SDL), so they are compiled into the tests directly.
#include "../../apps/emberwing/RichText.cpp"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {
namespace {

constexpr RichStyle kBase{36, Color::Black(), false};

struct RunSpec {
    std::string text;
    float size;
    Color color;
    bool bold;
};

std::vector<std::vector<RunSpec>> Flatten(const std::vector<RichLine>& lines) {
    std::vector<std::vector<RunSpec>> out;
    for (const auto& l : lines) {
        out.emplace_back();
        for (const auto& r : l.runs) out.back().push_back({r.text, r.style.size, r.style.color, r.style.bold});
    }
    return out;
}

void ExpectRuns(const std::vector<std::vector<RunSpec>>& got, const std::vector<std::vector<RunSpec>>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), want[i].size()) << "line " << i;
        for (std::size_t j = 0; j < got[i].size(); ++j) {
            SCOPED_TRACE(testing::Message() << "line " << i << " run " << j);
            EXPECT_EQ(got[i][j].text, want[i][j].text);
            EXPECT_FLOAT_EQ(got[i][j].size, want[i][j].size);
            EXPECT_EQ(got[i][j].color, want[i][j].color);
            EXPECT_EQ(got[i][j].bold, want[i][j].bold);
        }
    }
}

TEST(RichText, ParsesTagsIntoStyledRunsAndLines) {
    constexpr Color kBlack = Color::Black();
    constexpr Color kRed{255, 0, 0, 255};
    constexpr Color kSeeThrough{0x11, 0x22, 0x33, 0x80};
    struct Case {
        const char* text;
        std::vector<std::vector<RunSpec>> want;
    };
    const Case cases[] = {
        // The quit question: the small note sits on its own line.
        {"게임을 나갈겁니까?\n<size=24>(5~10초 정도 걸릴 수 있습니다.)</size>",
         {{{"게임을 나갈겁니까?", 36, kBlack, false}}, {{"(5~10초 정도 걸릴 수 있습니다.)", 24, kBlack, false}}}},
        {"a<color=#ff0000>b<b>c</b></color>d",
         {{{"a", 36, kBlack, false}, {"b", 36, kRed, false}, {"c", 36, kRed, true}, {"d", 36, kBlack, false}}}},
        {"<color=#11223380>x</color>", {{{"x", 36, kSeeThrough, false}}}},
        {"<color=red>x</color>", {{{"x", 36, kRed, false}}}},
        // Nested sizes close one level at a time.
        {"<size=50>a<size=20>b</size>c</size>d",
         {{{"a", 50, kBlack, false}, {"b", 20, kBlack, false}, {"c", 50, kBlack, false}, {"d", 36, kBlack, false}}}},
        // A style carries across a line break until its closing tag.
        {"<size=24>a\nb</size>c", {{{"a", 24, kBlack, false}}, {{"b", 24, kBlack, false}, {"c", 36, kBlack, false}}}},
        // Tags the game does not know are shown as written.
        {"<i>x</i> 1<2", {{{"<i>x</i> 1<2", 36, kBlack, false}}}},
        // A known tag with a bad value changes nothing, and its closing tag
        // does not close the outer level.
        {"<size=30>a<size=big>b</size>c</size>",
         {{{"abc", 30, kBlack, false}}}},
        {"<color=#zzzzzz>a</color>", {{{"a", 36, kBlack, false}}}},
        // A misspelt colour name, as one socket line has it, keeps the colour around it.
        {"<color=red>a<color=whie>b</color>c</color>", {{{"abc", 36, kRed, false}}}},
        // Stray closing tags and an unclosed tag.
        {"</b></size>a<b>b", {{{"a", 36, kBlack, false}, {"b", 36, kBlack, true}}}},
        {"a\n\nb", {{{"a", 36, kBlack, false}}, {}, {{"b", 36, kBlack, false}}}},
        {"a\r\nb", {{{"a", 36, kBlack, false}}, {{"b", 36, kBlack, false}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectRuns(Flatten(ParseRichText(c.text, kBase)), c.want);
    }
}

// What is drawn and what the game's tests read through PlainText must be the same text.
TEST(RichText, DrawnTextMatchesPlainText) {
    Game game;
    auto& text = game.CreateObject("t").AddComponent<UIText>();
    for (const char* s : {"plain", "<size=24>작게</size> 크게", "<color=#00ff00ff>g</color><b>b</b>", "<sizeX>a",
                          "<colour=red>a", "a<b", "<size=abc>x</size>", "<>a</>", "<b>unclosed"}) {
        text.SetText(s);
        std::string drawn;
        for (const auto& line : ParseRichText(s, kBase))
            for (const auto& run : line.runs) drawn += run.text;
        EXPECT_EQ(drawn, text.PlainText()) << s;
    }
}

// Every code point is half its size wide; lines are 1.25 sizes apart.
FontMetrics FakeMetrics() {
    auto codePoints = [](std::string_view s) {
        int n = 0;
        for (unsigned char ch : s)
            if ((ch & 0xC0) != 0x80) ++n;
        return n;
    };
    return {[=](std::string_view t, float size, bool) { return static_cast<float>(codePoints(t)) * size * 0.5f; },
            [](float size) { return size * 0.8f; }, [](float size) { return size * 1.25f; }};
}

std::vector<std::string> LineTexts(const std::vector<LaidLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        out.emplace_back();
        for (const auto& r : l.runs) out.back() += r.text;
    }
    return out;
}

TEST(RichText, WrapsAtSpacesAndBreaksOnlyOverlongWords) {
    const RichStyle base{20, Color::Black(), false};  // 10 px per character
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 75, {"aaa bbb ", "ccc"}},
        {"aaa bbb", 0, {"aaa bbb"}},  // no limit
        // A trailing space may overhang the edge: "aaa " is 40 wide in 30.
        {"aaa bbb", 30, {"aaa ", "bbb"}},
        // Spaces a wrap carries to the next line would only indent it.
        {"aaa    bbb", 35, {"aaa    ", "bbb"}},
        // A word too long for any line is broken between whole code points.
        {"가나다라마바", 35, {"가나다", "라마바"}},
        {"ab 가나다라마바", 35, {"ab ", "가나다", "라마바"}},
        // A word split across styles is still one word.
        {"aa <b>bb</b>cc", 45, {"aa ", "bbcc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto laid = WrapRichText(ParseRichText(c.text, base), c.maxWidth, FakeMetrics());
        EXPECT_EQ(LineTexts(laid), c.lines);
        if (c.maxWidth > 0) {
            for (const auto& l : laid) EXPECT_LE(l.width, c.maxWidth);
        }
    }
}

TEST(RichText, LaidLinesCarryPositionsWidthsAndHeights) {
    auto laid = WrapRichText(ParseRichText("ab <size=40>cd</size> \n\n<size=10>x", {20, Color::Black(), false}), 0,
                             FakeMetrics());
    ASSERT_EQ(laid.size(), 3u);
    // Runs sit side by side; the trailing space does not count for alignment.
    ASSERT_EQ(laid[0].runs.size(), 3u);
    EXPECT_FLOAT_EQ(laid[0].runs[1].x, 30);
    EXPECT_FLOAT_EQ(laid[0].runs[2].x, 70);
    EXPECT_FLOAT_EQ(laid[0].width, 70);
    // The tallest run sets the line; an empty line keeps its style's height.
    EXPECT_FLOAT_EQ(laid[0].height, 50);
    EXPECT_FLOAT_EQ(laid[0].ascent, 32);
    EXPECT_TRUE(laid[1].runs.empty());
    EXPECT_FLOAT_EQ(laid[1].height, 25);
    EXPECT_FLOAT_EQ(laid[2].height, 12.5f);
}

}  // namespace
}  // namespace ew
