/*
 * Adjusts two process-wide settings, a signal's handling and the log sink, which stay in force
 * after the calls return.
 */
#include "HostProcess.h"

#include <csignal>
#include <cstdio>

#include "platform/Trace.h"

namespace ew {

void HostProcess::IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

void HostProcess::ShowLog(bool verbose) {
    if (verbose) return;
    SetLogSink([](LogLevel level, std::string_view channel, std::string_view line) {
        if (level == LogLevel::Info) return;
        // The views need not end in a null byte, so their lengths are passed.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(channel.size()), channel.data(),
                     static_cast<int>(line.size()), line.data());
    });
}

}  // namespace ew
