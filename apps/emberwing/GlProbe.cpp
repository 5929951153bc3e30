#include "GlProbe.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>

#include "RendererChoice.h"

namespace ew {
namespace {

// A GL driver starts in well under a second; one that takes longer than this
// is no driver to play on.
constexpr int kAnswerMillis = 4000;
constexpr std::string_view kDraws = "draws ";

[[noreturn]] void AnswerInChild(int fd) {
    std::string answer = "none\n";
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN)) {
            if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED)) {
                std::string gl = RendererChoice::GlRendererName(r);
                if (gl.empty()) {
                    SDL_RendererInfo info{};
                    SDL_GetRendererInfo(r, &info);
                    gl = info.name ? info.name : "?";
                }
                answer = std::string(kDraws) + gl + "\n";
            }
        }
    }
    for (std::size_t done = 0; done < answer.size();) {
        const ssize_t n = write(fd, answer.data() + done, answer.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Nothing of the game's own teardown runs here: this is a copy of it.
    _exit(0);
}

}  // namespace

std::unique_ptr<GlProbe> GlProbe::Start() {
    int fds[2];
    if (pipe(fds) != 0) return nullptr;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
        close(fds[0]);
        AnswerInChild(fds[1]);
    }
    close(fds[1]);
    return std::unique_ptr<GlProbe>(new GlProbe(pid, fds[0]));
}

GlProbe::~GlProbe() { Reap(true); }

void GlProbe::Reap(bool kill) {
    if (_done) return;
    _done = true;
    if (kill) ::kill(_pid, SIGKILL);
    int status = 0;
    waitpid(_pid, &status, 0);
    close(_fd);
}

std::optional<std::string> GlProbe::Answer() {
    if (_done) return _answer;
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMillis);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            Reap(true);
            return _answer;  // no answer
        }
        pollfd p{_fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        if (ready < 0) break;
        char buf[256];
        const ssize_t n = read(_fd, buf, sizeof buf);
        if (n > 0) {
            got.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // the child closed its end
    }
    Reap(false);
    // A child that died before answering found no driver it could start.
    _answer = got.starts_with(kDraws) ? got.substr(kDraws.size(), got.find('\n') - kDraws.size()) : std::string();
    return _answer;
}

}  // namespace ew
