#pragma once
// Debug logging. Trace::Msg / Trace::Warning are the game's own log lines; in a
// release build they compile to nothing, so their text must never carry meaning.
// EngineLog is the engine's own channel and is always on.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ew {

enum class LogLevel { Info, Warning, Error };

// Where log lines go. The default sink writes to standard error; tests install
// a capture so they can assert on what was logged.
using LogSink = std::function<void(LogLevel, std::string_view channel, std::string_view line)>;
void SetLogSink(LogSink sink);
void ResetLogSink();
void EmitLog(LogLevel level, std::string_view channel, std::string_view line);

inline constexpr bool kTraceEnabled = EW_TRACE_ENABLED;

namespace detail {
// A line without arguments or braces is its own text: it goes out without
// being formatted into a new string.
template <typename... Args>
void EmitFormatted(LogLevel level, std::string_view channel, fmt::format_string<Args...> f, Args&&... args) {
    if constexpr (sizeof...(Args) == 0) {
        const fmt::string_view raw = f;
        const std::string_view text(raw.data(), raw.size());
        if (text.find_first_of("{}") == std::string_view::npos) {
            EmitLog(level, channel, text);
            return;
        }
    }
    EmitLog(level, channel, fmt::format(f, std::forward<Args>(args)...));
}
}  // namespace detail

struct Trace {
    template <typename... Args>
    static void Msg(fmt::format_string<Args...> f, Args&&... args) {
        if constexpr (kTraceEnabled) detail::EmitFormatted(LogLevel::Info, "trace", f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        if constexpr (kTraceEnabled) detail::EmitFormatted(LogLevel::Warning, "trace", f, std::forward<Args>(args)...);
    }
};

struct EngineLog {
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        detail::EmitFormatted(LogLevel::Info, "engine", f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        detail::EmitFormatted(LogLevel::Warning, "engine", f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        detail::EmitFormatted(LogLevel::Error, "engine", f, std::forward<Args>(args)...);
    }
};

// Collects every log line while alive; restores the previous sink on exit.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string channel;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    LogSink _previous;
};

}  // namespace ew
