#include "platform/Trace.h"

#include <cstdio>

namespace ew {
namespace {

void DefaultSink(LogLevel level, std::string_view channel, std::string_view line) {
    const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    std::fprintf(stderr, "[%.*s] %s%.*s\n", static_cast<int>(channel.size()), channel.data(), tag,
                 static_cast<int>(line.size()), line.data());
}

// One sink per thread: runs on several threads (the balance sweeps) each
// keep their own log, and a capture sees only its own thread's lines.
LogSink& Sink() {
    thread_local LogSink sink = DefaultSink;
    return sink;
}

}  // namespace

void SetLogSink(LogSink sink) { Sink() = sink ? std::move(sink) : LogSink(DefaultSink); }
void ResetLogSink() { Sink() = DefaultSink; }
void EmitLog(LogLevel level, std::string_view channel, std::string_view line) { Sink()(level, channel, line); }

LogCapture::LogCapture() : _previous(Sink()) {
    SetLogSink([this](LogLevel level, std::string_view channel, std::string_view line) {
        _lines.push_back({level, std::string(channel), std::string(line)});
    });
}

LogCapture::~LogCapture() { Sink() = std::move(_previous); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : _lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace ew
