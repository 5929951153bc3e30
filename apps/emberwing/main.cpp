// Emberwing on the desktop: the window, mouse as touch, Esc as the back key.
#include <utility>

#include "DesktopApp.h"
#include "DesktopOptions.h"
#include "HostProcess.h"

int main(int argc, char** argv) {
    ew::HostProcess::IgnoreFileSizeSignal();
    ew::DesktopOptions options;
    if (auto rc = ew::DesktopOptions::Parse(argc, argv, options)) return *rc;
    ew::DesktopApp app(std::move(options));
    return app.Run();
}
