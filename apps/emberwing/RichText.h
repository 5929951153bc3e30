#pragma once
// Rich-text parsing and line wrapping for UIText, kept free of SDL so the
// layout rules can be tested without a font or a window. Sizes and widths are
// in reference-canvas pixels; the caller supplies the font metrics.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace ew {

struct RichStyle {
    float size = 32;
    Color color = Color::Black();
    bool bold = false;
    bool operator==(const RichStyle&) const = default;
};

struct RichRun {
    std::string text;
    RichStyle style;
};

// One source line ("\n" ends a line). `style` is the style in force where the
// line starts, so an empty line still knows how tall it is.
struct RichLine {
    std::vector<RichRun> runs;
    RichStyle style;
};

// Splits `text` into lines of styled runs. Understands <size=N>, <color=#rrggbb>,
// <color=#rrggbbaa> (and a few colour names), <b>, with their closing tags.
// Tags it does not know stay in the text as written; a recognised tag with a
// bad value is dropped without changing the style.
std::vector<RichLine> ParseRichText(std::string_view text, const RichStyle& base);

struct FontMetrics {
    std::function<float(std::string_view text, float size, bool bold)> width;
    std::function<float(float size)> ascent;      // baseline below the line top
    std::function<float(float size)> lineHeight;  // distance between baselines
};

struct LaidRun {
    std::string text;
    RichStyle style;
    float x = 0;  // from the line's left edge
    float width = 0;
};

struct LaidLine {
    std::vector<LaidRun> runs;
    float width = 0;  // without trailing spaces, for alignment
    float ascent = 0;
    float height = 0;
};

// Breaks lines wider than `maxWidth` at spaces, and inside a word only when the
// word alone is wider than the line. A non-positive `maxWidth` means no limit.
std::vector<LaidLine> WrapRichText(const std::vector<RichLine>& lines, float maxWidth, const FontMetrics& metrics);

// Parses a "#rrggbb" / "#rrggbbaa" value or a colour name; false when it is neither.
bool ParseRichColor(std::string_view value, Color& out);

}  // namespace ew
