/*
 * Sets up the run-wide component and ties it into saving and loading. Awake registers it for save
 * requests; from then on OnNotify writes the version and flags into the record being saved, and
 * OnLoad takes the flags back but leaves the running build's version alone.
 */
#include "core/Mng_Game.h"

#include "core/ObserverLocator.h"
#include "data/WaveDB.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {

Mng_Game::Mng_Game(BuildSwitches s)
    : m_version(s.version),
      isDevMode(s.isDevMode),
      doYouWantSkipPrologue(s.doYouWantSkipPrologue),
      isSuperPowerMode(s.isSuperPowerMode),
      isFastForwardMode(s.isFastForwardMode),
      isAutoSaveOn(s.isAutoSaveOn),
      _guard(std::make_unique<AntiTamperGuard>()) {}

Mng_Game* Mng_Game::Instance() { return InstanceOf<Mng_Game>(); }

void Mng_Game::Awake() {
    game().DontDestroyOnLoad(gameObject());
    game().neverSleep = true;
    game().targetFrameRate = 40;
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
    // The lambda reads the member at each ask, so a later change of the switch is seen.
    game().Singleton<WaveDBContext>().isFastForwardMode.Answer(*this, [this] { return isFastForwardMode; });
    if (GetCurEnv() == RunningEnv::Android_RealDevice) _guard->Start();
}

bool Mng_Game::InEditor() {
    auto* mng = Instance();
    return mng && mng->GetCurEnv() == RunningEnv::Editor;
}

// Fixed at compile time: outside Android the result is Unknown, and Awake then leaves the guard
// unstarted.
RunningEnv Mng_Game::GetCurEnv() const {
#if defined(__ANDROID__)
    return RunningEnv::Android_RealDevice;
#else
    return RunningEnv::Unknown;
#endif
}

void Mng_Game::OnNotify(Container_SaveData& record, ObservableState state) {
    // For another state the record stays untouched, since its fields are meant for a save.
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    record.versionNumber = m_version.ToString();
    record.isTermAgreed = IsTermAgreed;
    record.isRateUsClicked = IsRateUsClicked;
    record.isSheHackedBefore = _guard->isSheHackedBefore;
    record.isDeviceRooted = _guard->isDeviceRooted;
}

void Mng_Game::OnLoad(const Container_SaveData& record) {
    IsTermAgreed = record.isTermAgreed;
    IsRateUsClicked = record.isRateUsClicked;
    _guard->OnLoad(record);
}

}  // namespace ew
