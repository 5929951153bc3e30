/*
 * Supplies the setting text served to the game, together with the board size read from that same
 * text. Without a file it builds one default at construction and keeps it. With a file, both
 * public getters take the mutex and call Refresh, which compares time stamp and size and re-reads
 * only on a difference. New text must parse as an object and pass the coupon check before Adopt
 * replaces the text and board size together. A bad file stops construction, but later on it merely
 * leaves the previous setting in place.
 */
#include "SettingSource.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "Matchboard.h"
#include "core/BuildConfig.h"

namespace ew::server {
namespace {

nlohmann::ordered_json EmptyCoupon() {
    return {{"code", ""},         {"userName", ""},          {"minLvlToUse", 0}, {"numCoin", 0},
            {"numJewel", 0},      {"itemIDs", nlohmann::json::array()},
            {"itemQties", nlohmann::json::array()}, {"draSkinID", 0}};
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    // An empty file counts as read, with empty text; the JSON check in the callers then turns it
    // down.
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

// A coupon or code that is missing or null passes; one of the wrong type is a problem. The first
// problem found is returned, so a second one shows up only after the first is mended.
std::string SettingSource::CouponProblem(const nlohmann::json& setting) {
    for (const char* key : {"dailyCoupon", "individualCoupon"}) {
        auto coupon = setting.find(key);
        if (coupon == setting.end() || coupon->is_null()) continue;
        if (!coupon->is_object()) return std::string(key) + " is not an object";
        auto code = coupon->find("code");
        if (code == coupon->end() || code->is_null()) continue;
        if (!code->is_string()) return std::string(key) + ".code is not a text";
        // The game keeps the codes it has paid out in its save, written
        // without escapes: a quote, a backslash or a control character there
        // would spoil the player's save.
        for (unsigned char c : code->get_ref<const std::string&>())
            if (c == '"' || c == '\\' || c < 0x20 || c == 0x7f)
                return std::string(key) + ".code holds a quote, a backslash or a control character";
    }
    return {};
}

nlohmann::ordered_json SettingSource::Default(const std::string& publicUrl) {
    nlohmann::ordered_json s;
    s["date"] = 201007;
    s["leaderboardSize"] = 5894;
    s["MatchboardSize"] = Matchboard::kDefaultSize;
    s["adsNetworkBRatio"] = 0.1;
    s["adsNetworkARatio"] = 0.4;
    s["adsNetworkCRatio"] = 0.5;
    s["fbSharePostUrl"] = "";
    s["rankTierDistribution"] = {0.02, 0.036, 0.085, 0.145, 0.25, 0.4, 0.6, 0.85, 1.2,
                                 1.55, 1.9,   2.635, 3.635, 5.0,  7.0, 9.0, 12.0, 100.0};
    s["announcement"] = nlohmann::json::array();
    s["minCompatVer"] = BuildSwitches::FromBuild().version;
    s["gatewayFunc"] = publicUrl + "/api/gateway";
    s["gateway2Func"] = publicUrl + "/api/gateway2";
    s["dailyCoupon"] = EmptyCoupon();
    s["individualCoupon"] = EmptyCoupon();
    return s;
}

SettingSource::SettingSource(std::string file, std::string publicUrl)
    : _file(std::move(file)), _boardSize(Matchboard::kDefaultSize) {
    if (_file.empty()) {
        _text = Default(publicUrl).dump();
        return;
    }
    std::string text;
    if (!ReadFile(_file, text)) throw std::runtime_error("cannot read the setting file " + _file);
    // The false turns off parse exceptions; broken JSON comes back as a discarded value, tested
    // next.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw std::runtime_error("the setting file " + _file + " is not a JSON object");
    if (auto problem = CouponProblem(parsed); !problem.empty())
        throw std::runtime_error("the setting file " + _file + ": " + problem);
    std::error_code ec;
    _stamp = std::filesystem::last_write_time(_file, ec);
    _size = std::filesystem::file_size(_file, ec);
    Adopt(std::move(text), parsed);
}

// Keeps the file's own text rather than a re-serialised one, so key order and number spelling
// reach the game untouched.
void SettingSource::Adopt(std::string text, const nlohmann::json& parsed) {
    _text = std::move(text);
    // Reset first, so a size dropped from the file does not linger. With MatchboardSize 500 the
    // board is 500; with 0, or the text "500", it stays at the default. The upper bound keeps the
    // cast to int in range.
    _boardSize = Matchboard::kDefaultSize;
    if (auto it = parsed.find("MatchboardSize"); it != parsed.end() && it->is_number_integer()) {
        const auto n = it->get<std::int64_t>();
        if (n >= 1 && n <= 100'000'000) _boardSize = static_cast<int>(n);
    }
}

// Expects the caller to hold _mutex, and must not lock it itself because std::mutex is not
// recursive.
void SettingSource::Refresh() {
    if (_file.empty()) return;
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(_file, ec);
    if (ec) return;  // being replaced; the last good text stays
    const auto size = std::filesystem::file_size(_file, ec);
    // Size is compared as well, to catch an edit that falls within one tick of the file system's
    // clock.
    if (ec || (stamp == _stamp && size == _size)) return;
    // Noted before the read and the checks: a refused file is then reported once instead of at
    // each request, and an edit landing during the read still shows as a change next time.
    _stamp = stamp;
    _size = size;
    std::string text;
    if (!ReadFile(_file, text)) {
        std::fprintf(stderr, "setting: cannot read %s; serving the last good setting\n", _file.c_str());
        return;
    }
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        std::fprintf(stderr, "setting: %s is no longer a JSON object; serving the last good setting\n", _file.c_str());
        return;
    }
    if (auto problem = CouponProblem(parsed); !problem.empty()) {
        std::fprintf(stderr, "setting: %s refused: %s; serving the last good setting\n", _file.c_str(), problem.c_str());
        return;
    }
    Adopt(std::move(text), parsed);
    std::fprintf(stderr, "setting: re-read %s\n", _file.c_str());
}

std::string SettingSource::Text() {
    std::lock_guard lock(_mutex);
    Refresh();
    return _text;
}

int SettingSource::MatchboardSize() {
    std::lock_guard lock(_mutex);
    Refresh();
    return _boardSize;
}

}  // namespace ew::server
