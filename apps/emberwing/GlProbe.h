#pragma once
// Asks a child process which GL the accelerated renderer would draw with. A
// GL driver, once loaded, stays in the process that loaded it (a software
// rasteriser is some 75 MB of it); asking in a child keeps it out of the game
// when the answer is that it would draw on the CPU. Started before SDL, so
// the question runs while the game opens its window.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

namespace ew {

class GlProbe {
public:
    // nullptr where a child cannot be started.
    static std::unique_ptr<GlProbe> Start();
    ~GlProbe();
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    // The GL renderer string ("llvmpipe (LLVM 15...)"), "" when no accelerated
    // renderer could be made, nullopt when the child gave no answer in time.
    std::optional<std::string> Answer();

private:
    GlProbe(pid_t pid, int fd) : _pid(pid), _fd(fd) {}
    void Reap(bool kill);

    pid_t _pid;
    int _fd;
    std::optional<std::string> _answer;
    bool _done = false;
};

}  // namespace ew
