/*
 * Turns tagged text into positioned runs in two passes. ParseRichText walks the characters once,
 * holding stacks of sizes and colours and a depth for bold, and emits lines of runs that each
 * carry a complete style. WrapRichText then cuts those runs into words, measures them through the
 * caller's FontMetrics and fills lines up to the width limit, copying the text so that its result
 * owns everything it holds. Neither pass keeps state between calls.
 */
#include "RichText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace ew {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips one pair of matching quotes, so a quoted 40 and a bare 40 read alike. A lone or
// mismatched quote stays in and makes the later parse fail.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

bool ParseSize(std::string_view v, float& out) {
    v = Unquote(v);
    if (v.ends_with("px")) v.remove_suffix(2);
    float f = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The whole text must be consumed, so 32 and 32px pass but 32pt fails. `out` is written on
    // success alone, which lets callers preset it with a fallback.
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(f) || f <= 0) return false;
    out = f;
    return true;
}

// The value after "name=", or nullopt-like empty with ok=false when the tag is bare.
bool TagValue(std::string_view tag, std::string_view name, std::string_view& value) {
    // For "size=40" and the name "size" the value is 40. The length test comes first so that the
    // index stays in range for a bare "size".
    if (tag.size() <= name.size() || tag[name.size()] != '=') return false;
    value = tag.substr(name.size() + 1);
    return true;
}

// Same rule as UIText::PlainText, so the drawn text and the text tests read agree.
bool IsKnownTag(std::string_view tag) {
    return tag.starts_with("size") || tag.starts_with("/size") || tag.starts_with("color") ||
           tag.starts_with("/color") || tag == "b" || tag == "/b";
}

// Reads the length of a UTF-8 sequence from its first byte: 0xED has the form 1110xxxx and gives
// 3. The bytes after it are not looked at, so the caller clamps the result to what is left.
std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;  // a stray continuation byte: step over it alone
}

std::string_view TrimTrailingSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

bool ParseRichColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        if (value.size() != 6 && value.size() != 8) return false;
        // Alpha starts at 255, so six digits give an opaque colour: #ff8000 becomes 255, 128, 0,
        // 255. Eight digits overwrite it.
        std::array<std::uint8_t, 4> c{0, 0, 0, 255};
        for (std::size_t i = 0; i < value.size(); i += 2) {
            int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
            if (hi < 0 || lo < 0) return false;
            c[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"aqua", {0, 255, 255, 255}},     {"black", {0, 0, 0, 255}},        {"blue", {0, 0, 255, 255}},
        {"brown", {165, 42, 42, 255}},    {"cyan", {0, 255, 255, 255}},     {"darkblue", {0, 0, 160, 255}},
        {"fuchsia", {255, 0, 255, 255}},  {"green", {0, 128, 0, 255}},      {"grey", {128, 128, 128, 255}},
        {"gray", {128, 128, 128, 255}},   {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},
        {"magenta", {255, 0, 255, 255}},  {"maroon", {128, 0, 0, 255}},     {"navy", {0, 0, 128, 255}},
        {"olive", {128, 128, 0, 255}},    {"orange", {255, 165, 0, 255}},   {"purple", {128, 0, 128, 255}},
        {"red", {255, 0, 0, 255}},        {"silver", {192, 192, 192, 255}}, {"teal", {0, 128, 128, 255}},
        {"white", {255, 255, 255, 255}},  {"yellow", {255, 255, 0, 255}},
    };
    // Names match exactly, case included. An unknown one leaves `out` alone.
    for (const auto& n : kNames)
        if (n.name == value) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<RichLine> ParseRichText(std::string_view text, const RichStyle& base) {
    std::vector<float> sizes;
    std::vector<Color> colors;
    int boldDepth = 0;
    // Size, colour and bold are tracked apart, so tags of different sorts may close in any order.
    auto current = [&] {
        RichStyle s = base;
        if (!sizes.empty()) s.size = sizes.back();
        if (!colors.empty()) s.color = colors.back();
        s.bold = base.bold || boldDepth > 0;
        return s;
    };

    std::vector<RichLine> lines(1);
    lines.back().style = base;
    std::string pending;
    // Takes the style in force at the moment of the call, so it has to run before a tag changes a
    // stack; otherwise the text already read would get the new style.
    auto flush = [&] {
        if (pending.empty()) return;
        RichStyle s = current();
        auto& runs = lines.back().runs;
        // Equal neighbours are joined: "a<b></b>c" gives one run, not two.
        if (!runs.empty() && runs.back().style == s) runs.back().text += pending;
        else runs.push_back({pending, s});
        pending.clear();
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') continue;
        if (c == '\n') {
            flush();
            // Open tags carry over the line break, hence the current style and not `base`.
            lines.push_back({{}, current()});
            continue;
        }
        if (c == '<') {
            // An unclosed or unknown tag contributes just its '<' as text, and scanning goes on
            // right behind it, so a real tag further along is still found.
            auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (IsKnownTag(tag)) {
                    flush();
                    std::string_view value;
                    if (tag == "b") {
                        ++boldDepth;
                    } else if (tag == "/b") {
                        if (boldDepth > 0) --boldDepth;
                    } else if (tag.starts_with("/size")) {
                        if (!sizes.empty()) sizes.pop_back();
                    } else if (tag.starts_with("/color")) {
                        if (!colors.empty()) colors.pop_back();
                    } else if (tag.starts_with("size")) {
                        // A bad value still opens a level, so its closing tag pops the right one.
                        float size = current().size;
                        // `size` already holds the current size, so a missing or bad value pushes
                        // that again.
                        if (TagValue(tag, "size", value)) ParseSize(value, size);
                        sizes.push_back(size);
                    } else {
                        Color color = current().color;
                        if (TagValue(tag, "color", value)) ParseRichColor(value, color);
                        colors.push_back(color);
                    }
                    i = close;
                    continue;
                }
            }
        }
        pending += c;
    }
    flush();
    return lines;
}

std::vector<LaidLine> WrapRichText(const std::vector<RichLine>& lines, float maxWidth, const FontMetrics& metrics) {
    const bool limited = maxWidth > 0;
    std::vector<LaidLine> out;

    for (const RichLine& line : lines) {
        // Segments are a word with its trailing spaces; one that follows the
        // previous segment without a space belongs to the same word.
        struct Seg {
            std::size_t run;
            std::string_view text;
            bool breakBefore;
            float width, inkWidth;
        };
        std::vector<Seg> segs;
        // Carried across runs, so "un<b>do</b>" stays one word although its halves differ in
        // style.
        bool afterSpace = true;
        for (std::size_t r = 0; r < line.runs.size(); ++r) {
            std::string_view t = line.runs[r].text;
            const RichStyle& st = line.runs[r].style;
            std::size_t i = 0;
            while (i < t.size()) {
                std::size_t start = i;
                while (i < t.size() && t[i] != ' ') ++i;
                while (i < t.size() && t[i] == ' ') ++i;
                std::string_view piece = t.substr(start, i - start);
                std::string_view ink = TrimTrailingSpaces(piece);
                float w = metrics.width(piece, st.size, st.bold);
                // The ink width leaves out trailing spaces. A segment of spaces alone has none,
                // and the metrics are not asked.
                float iw = ink.size() == piece.size() ? w : (ink.empty() ? 0 : metrics.width(ink, st.size, st.bold));
                segs.push_back({r, piece, afterSpace, w, iw});
                afterSpace = piece.back() == ' ';
            }
        }

        LaidLine cur;
        float x = 0, inkEnd = 0;
        bool wrapped = false;
        // Lines are as tall as their tallest run; an empty one as the style it started in.
        auto measure = [&](LaidLine& l) {
            l.ascent = l.height = 0;
            if (l.runs.empty()) {
                l.ascent = metrics.ascent(line.style.size);
                l.height = metrics.lineHeight(line.style.size);
            }
            for (const auto& r : l.runs) {
                l.ascent = std::max(l.ascent, metrics.ascent(r.style.size));
                l.height = std::max(l.height, metrics.lineHeight(r.style.size));
            }
        };
        // Closes the line being filled and starts the next at x = 0. `wrapped` stays set for the
        // rest of this source line, so spaces that open the source line itself are kept.
        auto finishLine = [&] {
            cur.width = inkEnd;
            measure(cur);
            out.push_back(std::move(cur));
            cur = LaidLine{};
            x = inkEnd = 0;
            wrapped = true;
        };
        auto place = [&](std::size_t run, std::string_view text, float w, float inkW) {
            // Joins text of equal style, which also puts a word broken into characters back into
            // one run.
            if (!cur.runs.empty() && cur.runs.back().style == line.runs[run].style) {
                cur.runs.back().text += text;
                cur.runs.back().width += w;
            } else {
                cur.runs.push_back({std::string(text), line.runs[run].style, x, w});
            }
            // Must precede the advance of `x`. Spaces move `x` but not `inkEnd`, so they never
            // count in the line's width.
            if (inkW > 0) inkEnd = x + inkW;
            x += w;
        };

        for (std::size_t s = 0; s < segs.size();) {
            std::size_t e = s + 1;
            while (e < segs.size() && !segs[e].breakBefore) ++e;
            float wordInk = 0;
            // Inner segments count in full and the last by its ink: segments of 30 and 35, the
            // second with 5 of trailing space, make 60.
            for (std::size_t k = s; k < e; ++k) wordInk = (k + 1 == e) ? wordInk + segs[k].inkWidth : wordInk + segs[k].width;

            // With a limit of 100 and `x` at 60, a word of 40 stays and one of 45 wraps. Its
            // trailing spaces may hang over the limit.
            if (limited && x > 0 && x + wordInk > maxWidth) finishLine();
            // Spaces that a wrap moved to the start of a line would only indent it.
            if (wrapped && x == 0 && wordInk == 0) {
                s = e;
                continue;
            }
            if (limited && x == 0 && wordInk > maxWidth) {
                // Too long for any line: break it between characters.
                for (std::size_t k = s; k < e; ++k) {
                    const Seg& seg = segs[k];
                    const RichStyle& st = line.runs[seg.run].style;
                    for (std::size_t i = 0; i < seg.text.size();) {
                        std::size_t n = std::min(CodePointLength(static_cast<unsigned char>(seg.text[i])),
                                                 seg.text.size() - i);
                        std::string_view cp = seg.text.substr(i, n);
                        float w = metrics.width(cp, st.size, st.bold);
                        bool space = cp == " ";
                        // The test on `x` lets a character wider than the whole line be placed on
                        // a line of its own, so the loop cannot wrap forever.
                        if (!space && x > 0 && x + w > maxWidth) finishLine();
                        if (!(space && x == 0 && wrapped)) place(seg.run, cp, w, space ? 0 : w);
                        i += n;
                    }
                }
            } else {
                for (std::size_t k = s; k < e; ++k) place(segs[k].run, segs[k].text, segs[k].width, segs[k].inkWidth);
            }
            s = e;
        }

        // The last line is pushed even when it has no runs, so an empty source line still takes up
        // its height.
        cur.width = inkEnd;
        measure(cur);
        out.push_back(std::move(cur));
    }

    return out;
}

}  // namespace ew
