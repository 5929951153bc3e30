#pragma once
// What both apps set up about their process before the game starts.
namespace ew {

class HostProcess {
public:
    // A file-size limit (ulimit -f) would kill the process with SIGXFSZ in
    // the middle of a save; ignored, the write fails instead and the
    // preference store reports it like a full disk.
    static void IgnoreFileSizeSignal();
    // The game's info lines would swamp a run; warnings and errors still show.
    static void ShowLog(bool verbose);
};

}  // namespace ew
