/*
 * Runs hand-written matchers side by side with RE2 on random text. A seeded generator builds each
 * text, a search start is drawn, and the matcher's answer is held against the group RE2 reports
 * from the same start. Both answers are views into one text, so agreement means the same place and
 * length, not merely equal characters. Each text goes through the value kinds, then objects, then
 * entries, and the first mismatch ends the test.
 */
#include <gtest/gtest.h>
#include <re2/re2.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "savedata/DialectMatch.h"

namespace ew {
namespace {

// The hand matchers against the expressions they stand for, on texts built
// from the very characters the dialect turns on, so every edge (a line feed
// inside a value, a key that occurs twice, a sign without digits, a brace that
// never closes) comes up thousands of times.
std::string RandomText(std::mt19937& rng) {
    // The quoted key is listed twice to raise its odds. The vertical tab is a near miss: RE2's \s
    // takes space, tab, line feed, form feed and carriage return, but not that one.
    static const std::string_view pieces[] = {
        "\"",  ":",  " ",  "\n", "\t", "\r", "{",  "}",  "[",     "]",     ",",     "0",    "7",    "42", "+",
        "-",   ".",  "k",  "kk", "null", "true", "false", "\"k\"", "\"k\"", "\"r_", "r_3", "\"12\"", "\v", "\f", "x"};
    static const std::string_view values[] = {
        "\"abc\"", "\"a\nb\"", "\"\"", "null", "nul", "true", "false", "-12", "+", "+-1", "3.5", "..", "[1,2]",
        "[1\n]", "[]", "{}", "{ \n }", "{\"a\":1}", "{\"a\n\"}", "{\"r_0\":[1,2],\"r_12\" : [3]}",
        "{\"5\":true,\"-2\" :false,\"+\":true}", "{\"7\":8,\"9\":-1}", "[\"a\",null,\"b\nc\"]", "\"r_x\":[1]"};
    std::uniform_int_distribution<std::size_t> len(0, 8), pick(0, std::size(pieces) - 1), value(0, std::size(values) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    auto noise = [&](std::size_t n) {
        std::string t;
        for (; n > 0; --n) t += pieces[pick(rng)];
        return t;
    };
    // About three texts in ten are pure noise of 0 to 24 pieces, so a match there comes from
    // chance and not from a key put in on purpose.
    if (percent(rng) < 30) return noise(3 * len(rng));
    // Mostly a key, a colon and a value-like run between bits of noise.
    std::string t = noise(len(rng) / 2);
    t += "\"k\"";
    t += std::string(percent(rng) % 3, " \n\t"[percent(rng) % 3]);
    if (percent(rng) < 90) t += ":";
    t += std::string(percent(rng) % 3, " \n\r"[percent(rng) % 3]);
    t += values[value(rng)];
    if (percent(rng) < 50) t += values[value(rng)];
    return t + noise(len(rng));
}

// The view returned points into text, which must outlive it. A group that took no part in the
// match comes back as an empty view with a null pointer, not as nullopt.
std::optional<std::string_view> Oracle(const std::string& pattern, std::string_view text, std::size_t from, int group) {
    // Patterns are compiled on first use and kept, since the same few are run on 20000 texts.
    static std::map<std::string, std::unique_ptr<RE2>> compiled;
    auto& slot = compiled[pattern];
    if (!slot) {
        RE2::Options options;
        options.set_encoding(RE2::Options::EncodingLatin1);
        slot = std::make_unique<RE2>(pattern, options);
    }
    const RE2& re = *slot;
    EXPECT_TRUE(re.ok()) << pattern;
    // Slot 0 holds the whole match and the others the groups; the object pattern needs the most,
    // with groups 1 to 4.
    re2::StringPiece g[6];
    if (!re.Match(re2::StringPiece(text.data(), text.size()), from, text.size(), RE2::UNANCHORED, g, 6)) return std::nullopt;
    return std::string_view(g[group].data(), g[group].size());
}

bool SameSpan(std::optional<std::string_view> a, std::optional<std::string_view> b) {
    return a.has_value() == b.has_value() && (!a || (a->data() == b->data() && a->size() == b->size()));
}

TEST(DialectMatch, AnswersExactlyWhatTheExpressionsAnswer) {
    using V = DialectMatch::Value;
    // RE2's dot does not cross a line feed by default, so a quoted value broken by one is no
    // String, while \s* still lets line feeds stand around the colon.
    const std::pair<V, const char*> values[] = {
        {V::String, R"re("k"\s*:\s*(".*?"|null))re"},   {V::Bool, R"re("k"\s*:\s*(true|false))re"},
        {V::Int, R"re("k"\s*:\s*([+-]?[0-9]+))re"},     {V::Float, R"re("k"\s*:\s*([+-]?[0-9\.]+))re"},
        {V::IntArray, R"re("k"\s*:\s*(\[.*?\]|null))re"}, {V::FloatArray, R"re("k"\s*:\s*(\[.*?\]))re"},
        {V::StringList, R"re("k"\s*:\s*\[(.*?)\])re"},   {V::Null, R"re("k"\s*:\s*(null))re"}};
    std::mt19937 rng(7);
    int matched = 0;  // the texts must make the expressions match often, not only fail
    for (int n = 0; n < 20000; ++n) {
        const std::string text = RandomText(rng);
        // About half the searches start at 0; the others start anywhere up to and including the
        // end of the text, where nothing is left to match.
        const std::size_t from = text.empty() || rng() % 2 ? 0 : rng() % (text.size() + 1);
        for (const auto& [kind, pattern] : values) {
            matched += DialectMatch::KeyValue(text, from, "k", kind).has_value();
            ASSERT_TRUE(SameSpan(DialectMatch::KeyValue(text, from, "k", kind), Oracle(pattern, text, from, 1)))
                << pattern << " on [" << text << "] from " << from;
        }

        const auto object = DialectMatch::KeyObject(text, from, "k");
        const char* objectPattern = R"re("k"\s*:\s*((\{\s*\})|(\{.*?\})|(null)))re";
        ASSERT_TRUE(SameSpan(object ? std::optional(object->text) : std::nullopt, Oracle(objectPattern, text, from, 1)))
            << "object on [" << text << "]";
        if (object) {
            // The alternatives are groups 2, 3 and 4, and the one that matched spans the same text
            // as group 1. A wrong kind would pick a group with a null pointer and fail the
            // comparison.
            const int group = object->kind == DialectMatch::Object::Kind::Empty  ? 2
                              : object->kind == DialectMatch::Object::Kind::Body ? 3
                                                                                 : 4;
            ASSERT_TRUE(SameSpan(object->text, Oracle(objectPattern, text, from, group))) << "object kind on [" << text << "]";
        }

        const std::pair<std::optional<DialectMatch::Entry> (*)(std::string_view, std::size_t), const char*> entries[] = {
            {&DialectMatch::StringEntry, R"re(".*?"|null)re"},
            {&DialectMatch::GridRow, R"re("r_\d+"\s*:\s*(\[.*?\]))re"},
            {&DialectMatch::IntBoolEntry, R"re("([+-]?\d+)"\s*:\s*(true|false))re"},
            {&DialectMatch::IntIntEntry, R"re("([+-]?\d+)"\s*:\s*([+-]?\d+))re"}};
        for (const auto& [match, pattern] : entries) {
            const auto e = match(text, from);
            const auto whole = Oracle(pattern, text, from, 0);
            ASSERT_EQ(e.has_value(), whole.has_value()) << pattern << " on [" << text << "]";
            if (!e) continue;
            ASSERT_TRUE(SameSpan(std::string_view(text).substr(e->begin, e->end - e->begin), whole)) << pattern << " [" << text << "]";
            if (match == &DialectMatch::StringEntry) continue;
            ASSERT_TRUE(SameSpan(e->first, Oracle(pattern, text, from, 1))) << pattern << " [" << text << "]";
            if (match != &DialectMatch::GridRow) {
                ASSERT_TRUE(SameSpan(e->second, Oracle(pattern, text, from, 2))) << pattern << " [" << text << "]";
            }
        }
    }
    EXPECT_GT(matched, 3000);
}

}  // namespace
}  // namespace ew
