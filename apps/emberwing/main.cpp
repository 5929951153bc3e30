// Emberwing on the desktop: the window, mouse as touch, Esc as the back key.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "DesktopApp.h"
#include "DesktopOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    auto options = ew::DesktopOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "emberwing: %s\n%s", error.c_str(), ew::DesktopOptions::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(ew::DesktopOptions::Usage().c_str(), stdout);
        return 0;
    }
    ew::DesktopApp app(std::move(*options));
    return app.Run();
}
