#pragma once
// The remote setting file the game fetches at start: the operator's file when
// one is given (read again whenever it changes on disk), else a default that
// points the game's gateways at this server. A file whose coupon codes the
// game could not keep safely in its save is refused.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace ew::server {

class SettingSource {
public:
    // `file` empty: the default. Throws std::runtime_error when the file
    // cannot be read, is not a JSON object or has a refused coupon code at start.
    SettingSource(std::string file, std::string publicUrl);

    // The text to serve, after a look at the file's time stamp.
    std::string Text();
    // MatchboardSize of the setting served; the default board's when the
    // file has none that is usable.
    int MatchboardSize();

    static nlohmann::ordered_json Default(const std::string& publicUrl);
    // Why the coupons of a setting cannot be served, or the empty text.
    static std::string CouponProblem(const nlohmann::json& setting);

private:
    // Re-reads the file when its time or size changed; an invalid edit keeps
    // the last good text and is logged once.
    void Refresh();
    void Adopt(std::string text, const nlohmann::json& parsed);

    std::mutex _mutex;
    std::string _file;
    std::string _text;
    int _boardSize;
    std::filesystem::file_time_type _stamp{};
    std::uintmax_t _size = 0;
};

}  // namespace ew::server
