/*
 * Checks CSV output in two ways: each field's written form against an expected string, and a whole
 * table read back to the fields it was made from. ReadCsv is a small state machine, independent of
 * the writer, whose quoted flag decides whether a comma or newline is data or a separator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CsvWriter.h"

namespace ew {
namespace {

// A reader of the quoting rules the writer promises, as a spreadsheet applies them.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside quotes is one literal quote, and ++i skips its twin so that
            // it cannot close the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            field.clear();
        } else if (c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            field += c;
        }
    }
    EXPECT_TRUE(field.empty() && row.empty() && !quoted) << "the text must end with a whole row";
    return rows;
}

TEST(CsvWriterTest, QuotesOnlyWhatWouldShiftTheColumns) {
    struct Case {
        std::string field, written;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"", ""},
        {"12.5", "12.5"},
        {"드래곤", "드래곤"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {" spaced ", " spaced "},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvWriter::Field(c.field), c.written) << c.field;

    std::vector<std::string> all;
    for (const auto& c : cases) all.push_back(c.field);
    CsvWriter w;
    w.Row({"name", "note"});
    w.Row(all);
    // Two empty fields must come back as two, not as an empty row.
    w.Row({"", ""});
    const auto rows = ReadCsv(w.Text());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"name", "note"}));
    EXPECT_EQ(rows[1], all);
    EXPECT_EQ(rows[2], (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace ew
