#pragma once

namespace ew {

class Container_SaveData;

// Watches for a tampered install on phones. The desktop build never starts it;
// its two flags still travel in every save so a flagged player stays flagged.
class AntiTamperGuard {
public:
    bool isSheHackedBefore = false;
    bool isDeviceRooted = false;
    // The player or the device has been flagged: no cloud saves, a mark on the version.
    bool IsFlagged() const { return isSheHackedBefore || isDeviceRooted; }
    bool Started() const { return _started; }
    void Start() { _started = true; }
    void OnLoad(const Container_SaveData& record);

private:
    bool _started = false;
};

}  // namespace ew
