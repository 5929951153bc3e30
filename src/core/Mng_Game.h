#pragma once
#include <memory>

#include "core/AntiTamperGuard.h"
#include "core/BuildConfig.h"
#include "core/IObserver.h"
#include "core/Version.h"
#include "data/Enums.h"
#include "persistence/Loader.h"
#include "persistence/Saver.h"
#include "platform/Object.h"

namespace ew {

class Container_SaveData;

// Lives for the whole run: owns the saver and the loader, carries the build
// switches and the version, and writes its flags into every save.
class Mng_Game : public Component, public IObserver<Container_SaveData> {
public:
    static constexpr const char* DEVICE_TRANSFERRED = "device_transferred";

    explicit Mng_Game(BuildSwitches switches = BuildSwitches::FromBuild());
    static Mng_Game* Instance();

    Version m_version;
    bool isDevMode, doYouWantSkipPrologue, isSuperPowerMode, isFastForwardMode, isAutoSaveOn;
    bool IsRateUsClicked = false;
    bool IsTermAgreed = false;
    bool _isAutoHuntBossRetrialOn = true;

    Saver& M_saver() { return *_m_Saver; }
    Loader& M_loader() { return *_m_Loader; }
    AntiTamperGuard& Guard() { return *_guard; }

    RunningEnv GetCurEnv() const;

    void Awake() override;
    void OnNotify(Container_SaveData& containerToSave, ObservableState state) override;
    void OnLoad(const Container_SaveData& containerLoaded);

private:
    std::unique_ptr<Saver> _m_Saver;
    std::unique_ptr<Loader> _m_Loader;
    std::unique_ptr<AntiTamperGuard> _guard;
};

}  // namespace ew
