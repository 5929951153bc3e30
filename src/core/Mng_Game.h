#pragma once
#include <memory>

#include "core/AntiTamperGuard.h"
#include "core/BuildConfig.h"
#include "core/IObserver.h"
#include "core/LoadedRecord.h"
#include "core/SaveService.h"
#include "core/Version.h"
#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

class Container_SaveData;
class Loader;
class Saver;

// Lives for the whole run: owns the saver and the loader, carries the build
// switches and the version, and writes its flags into every save. The saver and
// the loader sit above the kernel, so the top floor hands them over; below
// persistence they are reached through the save service and the loaded record.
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

    template <typename S, typename L>
    void InstallSaverAndLoader(std::shared_ptr<S> saver, std::shared_ptr<L> loader) {
        _saveService = saver.get();
        _loadedRecord = loader.get();
        _m_Saver = std::move(saver);
        _m_Loader = std::move(loader);
    }
    Saver& M_saver() { return *_m_Saver; }
    Loader& M_loader() { return *_m_Loader; }
    // Null until the top floor has installed the saver.
    SaveService* Saves() const { return _saveService; }
    const Container_SaveData* ContainerLoaded() const { return _loadedRecord ? _loadedRecord->ContainerLoaded() : nullptr; }
    AntiTamperGuard& Guard() { return *_guard; }

    RunningEnv GetCurEnv() const;
    // The running game's manager says it is the development environment.
    static bool InEditor();

    void Awake() override;
    void OnNotify(Container_SaveData& containerToSave, ObservableState state) override;
    void OnLoad(const Container_SaveData& containerLoaded);

private:
    std::shared_ptr<Saver> _m_Saver;
    std::shared_ptr<Loader> _m_Loader;
    SaveService* _saveService = nullptr;
    const LoadedRecord* _loadedRecord = nullptr;
    std::unique_ptr<AntiTamperGuard> _guard;
};

}  // namespace ew
