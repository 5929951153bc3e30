/*
 * Reads a sweep's CSV back into rows and draws them as two charts side by side in one PNG. ReadCsv
 * refuses the whole text at the first bad line. WritePng has Bands turn the rows into quantiles
 * per hour, one field at a time, and Panel scales and paints them. Nothing is kept between calls;
 * failure is an empty vector or false, with the reason in `error` when the caller passes one.
 */
#include "ProgressionPlot.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace ew {
namespace {

// Splits one line, so a quoted field cannot span lines. `a,"b,""c"""` gives a and b,"c"; n
// separating commas give n + 1 fields, empty ones included. A carriage return outside quotes is
// dropped, so CRLF files read the same.
std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.push_back(std::move(field));
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    out.push_back(std::move(field));
    return out;
}

// True only when the whole text is the number: "12x" and "" fail. Floating values must also be
// finite, since strtod accepts "nan" and "inf".
template <typename T>
bool Number(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        out = static_cast<T>(std::strtod(s.c_str(), &end));
        return !s.empty() && end == s.c_str() + s.size() && std::isfinite(static_cast<double>(out));
    } else {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}

// Interpolates between the two nearest sorted values; `v` must not be empty. For {10, 20, 30, 40}
// and q = 0.9, `at` is 2.7 and the result is 30 + 10 * 0.7 = 37. The copy is sorted, not the
// caller's data.
double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    const auto hi = static_cast<std::size_t>(std::ceil(at));
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

struct Band {
    double hour, min, p10, median, p90, max;
};

// Across seeds, at each hour every seed reached.
std::vector<Band> Bands(const std::vector<BalanceSweep::Row>& rows, int BalanceSweep::Row::*field) {
    // The map sorts by hour, an order Panel's outlines rely on. An hour that some seeds lack is
    // summed up from those that have it.
    std::map<double, std::vector<double>> byHour;
    for (const auto& r : rows) byHour[r.hour].push_back(static_cast<double>(r.*field));
    std::vector<Band> out;
    for (const auto& [hour, v] : byHour)
        out.push_back({hour, Quantile(v, 0), Quantile(v, 0.1), Quantile(v, 0.5), Quantile(v, 0.9), Quantile(v, 1)});
    return out;
}

// Rounds a fifth of the range up to 1, 2, 5 or 10 times a power of ten, so an axis gets at most
// about five steps. A range of 130 gives raw 26, mag 10 and a step of 50. The range must be above
// zero for the logarithm.
double NiceStep(double range) {
    const double raw = range / 5;
    const double mag = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    return 10 * mag;
}

void Text(cairo_t* cr, double x, double y, const std::string& s, double size, double alignX) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // alignX is the share of the text's width that lies left of x: 0 starts there, 0.5 centres, 1
    // ends there.
    cairo_move_to(cr, x - alignX * e.x_advance, y);
    cairo_show_text(cr, s.c_str());
}

void Panel(cairo_t* cr, double x0, double y0, double w, double h, const std::vector<Band>& bands,
           const std::string& title, double r, double g, double b) {
    const double left = x0 + 70, right = x0 + w - 20, top = y0 + 40, bottom = y0 + h - 50;
    // Starting the values at 1, and replacing a zero maxHour below, keeps px and py from dividing
    // by zero and gives NiceStep a positive range.
    double maxHour = 0, maxValue = 1;
    for (const auto& band : bands) maxHour = std::max(maxHour, band.hour), maxValue = std::max(maxValue, band.max);
    if (maxHour <= 0) maxHour = 1;
    const double yStep = NiceStep(maxValue);
    maxValue = std::ceil(maxValue / yStep) * yStep;
    auto px = [&](double hour) { return left + (right - left) * hour / maxHour; };
    auto py = [&](double v) { return bottom - (bottom - top) * v / maxValue; };

    cairo_set_source_rgb(cr, 0.15, 0.15, 0.18);
    Text(cr, x0 + w / 2, y0 + 26, title, 20, 0.5);
    cairo_set_line_width(cr, 1);
    // The small slack keeps the top line when repeated addition lands a hair above maxValue.
    for (double v = 0; v <= maxValue + 1e-9; v += yStep) {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.9);
        cairo_move_to(cr, left, py(v));
        cairo_line_to(cr, right, py(v));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.35);
        Text(cr, left - 8, py(v) + 5, fmt::format("{:g}", v), 13, 1);
    }
    const double xStep = NiceStep(maxHour);
    for (double hr = 0; hr <= maxHour + 1e-9; hr += xStep) Text(cr, px(hr), bottom + 20, fmt::format("{:g}", hr), 13, 0.5);
    Text(cr, (left + right) / 2, bottom + 42, "game hours", 14, 0.5);

    auto band = [&](double Band::*lo, double Band::*hi, double alpha) {
        if (bands.empty()) return;
        // One closed outline: from the origin along the upper values, then back along the lower
        // ones in reverse.
        cairo_move_to(cr, px(0), py(0));
        for (const auto& bd : bands) cairo_line_to(cr, px(bd.hour), py(bd.*hi));
        for (auto it = bands.rbegin(); it != bands.rend(); ++it) cairo_line_to(cr, px(it->hour), py((*it).*lo));
        cairo_line_to(cr, px(0), py(0));
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, r, g, b, alpha);
        cairo_fill(cr);
    };
    band(&Band::min, &Band::max, 0.15);
    band(&Band::p10, &Band::p90, 0.3);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, px(0), py(0));
    for (const auto& bd : bands) cairo_line_to(cr, px(bd.hour), py(bd.median));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_stroke(cr);
}

}  // namespace

std::vector<BalanceSweep::Row> ProgressionPlot::ReadCsv(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::string line;
    std::vector<BalanceSweep::Row> rows;
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::vector<BalanceSweep::Row>{};
    };
    if (!std::getline(in, line)) return fail("the file is empty");
    const auto header = SplitCsvLine(line);
    std::map<std::string, std::size_t> at;
    // Columns may come in any order and extra ones are ignored; a repeated name keeps its last
    // place.
    for (std::size_t i = 0; i < header.size(); ++i) at[header[i]] = i;
    for (const char* needed : {"seed", "hour", "wave", "growbody_level"})
        if (!at.count(needed)) return fail(fmt::format("the header has no '{}' column", needed));
    // n is the line number in the file: the header is 1, and skipped blank lines count too.
    for (int n = 2; std::getline(in, line); ++n) {
        if (line.empty() || line == "\r") continue;
        const auto f = SplitCsvLine(line);
        // The equal count is what keeps the f[at[...]] lookups below in range.
        if (f.size() != header.size()) return fail(fmt::format("line {}: {} fields, the header has {}", n, f.size(), header.size()));
        BalanceSweep::Row r;
        if (!Number(f[at["seed"]], r.seed) || !Number(f[at["hour"]], r.hour) || !Number(f[at["wave"]], r.wave) ||
            !Number(f[at["growbody_level"]], r.growBody) || r.hour < 0)
            return fail(fmt::format("line {}: seed, hour, wave and growbody_level must be numbers", n));
        rows.push_back(r);
    }
    // Callers can tell failure by the empty result, so a bare header has to be an error too.
    if (rows.empty()) return fail("the file holds no rows");
    return rows;
}

bool ProgressionPlot::WritePng(const std::vector<BalanceSweep::Row>& rows, const std::string& path, std::string* error) {
    constexpr int kWidth = 1400, kHeight = 620;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    std::map<std::uint64_t, int> seeds;
    for (const auto& r : rows) ++seeds[r.seed];
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    Text(cr, kWidth / 2.0, 30,
         fmt::format("{} seeds: median line, 10th-90th percentile band, extremes lightest", seeds.size()), 16, 0.5);
    Panel(cr, 0, 40, kWidth / 2.0, kHeight - 40, Bands(rows, &BalanceSweep::Row::wave), "field wave", 0.85, 0.35, 0.1);
    Panel(cr, kWidth / 2.0, 40, kWidth / 2.0, kHeight - 40, Bands(rows, &BalanceSweep::Row::growBody), "GrowBody level",
          0.15, 0.4, 0.8);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = fmt::format("cannot write {}: {}", path, cairo_status_to_string(status));
        return false;
    }
    return true;
}

}  // namespace ew
