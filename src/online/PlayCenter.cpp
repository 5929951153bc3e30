/*
 * Runs the sign-in and writes its outcome to an identity shared through the game's singletons.
 * Awake marks that identity unsettled, Start activates the services and connects, and an answer,
 * an exception or a timeout settles it. Settled means only that waiting is over; whether an
 * account answered is a separate flag.
 */
#include "online/PlayCenter.h"

#include <exception>

#include "core/GameServicesIdentity.h"
#include "core/Mng_Game.h"
#include "platform/Trace.h"

namespace ew {

namespace {
GameServicesIdentity& Identity() { return Game::Current().Singleton<GameServicesIdentity>(); }
}  // namespace

PlayCenter* PlayCenter::Instance() { return InstanceOf<PlayCenter>(); }

void PlayCenter::Awake() {
    auto& id = Identity();
    id = GameServicesIdentity{};
    id.isSettled = false;
}

void PlayCenter::Start() {
    try {
        const bool dev = Mng_Game::Instance() && Mng_Game::Instance()->isDevMode;
        game().gameServices().Activate(dev);
        Connect();
    } catch (const std::exception& e) {
        // An exception also settles the sign-in, since otherwise whoever waits on it would wait
        // on. The flag makes a success that still arrives count as a failure.
        EngineLog::Warning("UnknownError to Connect GooglePlay: {}", e.what());
        _unknownErrorTryingConnect = true;
        SetReady();
    }
}

bool PlayCenter::IsPlayCenterConnected() const {
    if (_unknownErrorTryingConnect) return false;
    return game().gameServices().IsAuthenticated();
}

void PlayCenter::Connect() {
    EngineLog::Info("I will connect to Googlplay");
    // The fallback starts first: a backend that answers inside the call has
    // then already settled the sign-in when the fallback looks.
    StartRoutine(NoAnswerFallback());
    // The answer may come after this component is gone, so the callback tests the reference before
    // it touches any member.
    Ref<Component> self(this);
    game().gameServices().Authenticate([this, self](bool success) {
        if (!self) return;
        auto& id = Identity();
        if (success && !_unknownErrorTryingConnect) {
            EngineLog::Info("Connected to GooglePlay");
            id.playerId = game().gameServices().UserId();
            id.alias = game().gameServices().UserName();
            id.isConnected = true;
        } else {
            EngineLog::Info("Failed to Connect GooglePlay");
            SetTestIdentityInEditor();
        }
        SetReady();
    });
}

Routine PlayCenter::NoAnswerFallback() {
    co_await WaitSeconds(kNoAnswerSeconds);
    // The timer is not cancelled by an answer; it runs its 15 seconds and then finds nothing to
    // do.
    if (IsPlayCenterRdy()) co_return;
    Trace::Msg("no answer from the game services in {} s: going on without them", kNoAnswerSeconds);
    SetTestIdentityInEditor();
    SetReady();
}

void PlayCenter::SetTestIdentityInEditor() {
    if (!Mng_Game::InEditor()) return;
    auto& id = Identity();
    id.playerId = kEditorTestId;
    id.alias = kEditorTestAlias;
}

void PlayCenter::SetReady() { Identity().isSettled = true; }
bool PlayCenter::IsPlayCenterRdy() const { return Identity().isSettled; }
const std::string& PlayCenter::Id() const { return Identity().playerId; }
const std::string& PlayCenter::Alias() const { return Identity().alias; }

}  // namespace ew
