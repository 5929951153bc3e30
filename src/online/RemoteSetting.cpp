/*
 * Fetches the setting file over HTTP and keeps the one in force, starting from built-in defaults
 * so that readers have a setting before any answer. One fetch runs at a time as a coroutine that
 * tries several addresses in turn. It ends in one of three ways: a valid file is adopted, the game
 * is found obsolete, or the fetch fails and the setting already in force stays. Each of these ends
 * must clear the waiting flag, or later requests would be ignored.
 */
#include "online/RemoteSetting.h"

#include <optional>

#include "core/BuildConfig.h"
#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/Version.h"
#include "online/OnlineConfig.h"
#include "platform/HttpClient.h"
#include "platform/Trace.h"
#include "savedata/LoadDataJsonUtility.h"

namespace ew {

namespace {

// The setting file's lookups are the save reader's: the version must be
// readable even from a file that fails to parse as a whole.
std::optional<std::string> FindStringValue(const std::string& body, const char* key) {
    // A format error counts as a missing key, so callers have just one failure to handle.
    std::optional<std::string> value;
    try {
        LoadDataJsonUtility::TryFindSimpleStringValue(body, key, value);
    } catch (const SaveFormatError&) {
        return std::nullopt;
    }
    return value;
}

// The manager's version wins; the build's own is used when no manager exists yet.
Version GameVersion() {
    if (auto* mng = Mng_Game::Instance()) return mng->m_version;
    return Version(BuildSwitches::FromBuild().version);
}

}  // namespace

RemoteSetting* RemoteSetting::Instance() { return InstanceOf<RemoteSetting>(); }

// Without an instance, callers share one default setting, built on first use, so the returned
// reference stays valid in both cases.
const Setting& RemoteSetting::Current() {
    if (auto* rs = Instance()) return rs->CurSetting();
    static const Setting builtIn = [] {
        Setting s;
        s.SetAsDefaultValue("", "");
        return s;
    }();
    return builtIn;
}

void RemoteSetting::Awake() {
    // A duplicate leaves before it registers answers or starts a fetch, so the first instance
    // keeps both roles.
    if (game().FindObjectOfType<RemoteSetting>(true, [this](RemoteSetting* r) { return r != this; })) {
        Trace::Warning("Second singleton is created!!! Something wrong happened.");
        // Only this component goes: it shares its object with the other managers.
        game().Destroy(*this);
        return;
    }
    const auto& cfg = game().Singleton<OnlineConfig>();
    // The defaults must be in place before the fetch starts, because the gateway address is needed
    // even when no setting file ever arrives.
    _curSetting.SetAsDefaultValue(cfg.DefaultGatewayAddress(), "");
    auto& req = GameRequests::Of(game());
    // The answers read the members when asked, so they follow a setting that arrives later.
    req.liveAnnouncements.Answer(*this, [this] { return _curSetting.announcement; });
    req.isGameVersionObsolete.Answer(*this, [this] { return _loadResult == LoadResult::Obsolete; });
    // Two tries of up to 12 seconds with a pause of 1.2 between them: a silent main server holds
    // the fetch for about 25.2 seconds before the next address is tried.
    RequestRemoteSetting(12, 1.2f, 2);
}

void RemoteSetting::RequestRemoteSetting(int timeout, float trialInterval, int maxTrialPerAddr) {
    if (isWaitingForSetting) return;
    ++_fetchesRequested;
    // Set before the routine's first step so a second call in the same frame is ignored.
    isWaitingForSetting = true;
    StartRoutine(GetSetting(timeout, trialInterval, maxTrialPerAddr));
}

// A GET of `address`; a failed request is logged under `errorLabel`, an
// answer with its time and body.
Routine RemoteSetting::RequestAddress(std::string address, int timeout, const char* errorLabel, HttpResponse& out) {
    // The address is taken by value because the coroutine outlives the call, while `out` refers to
    // the caller's variable, which must live until this routine has finished. GetSetting awaits
    // it, so its local reply does.
    HttpRequest request;
    request.method = HttpRequest::Method::Get;
    request.url = std::move(address);
    request.timeoutSeconds = timeout;
    const double sentAt = game().clock().realTime;
    co_await AwaitReply(game().http(), std::move(request), out);
    if (!out.Succeeded()) {
        EngineLog::Info("{}{}", errorLabel, out.error);
        co_return;
    }
    EngineLog::Info("Remote Setting Response Time : {}", game().clock().realTime - sentAt);
    EngineLog::Info("Remote Setting Response : {}", out.body);
}

// The setting in force is replaced only after the new one has passed validation, so a bad body
// changes nothing and the caller can go on to its next address.
bool RemoteSetting::Accept(const std::string& body, const char* successLog) {
    auto setting = Setting::Create(body);
    if (!Setting::Validate(setting)) return false;
    _curSetting = std::move(*setting);
    _loadResult = LoadResult::OK;
    // The arena's rank tiers read the boundaries from the setting in force
    // whenever they are asked, so there is nothing to hand over here.
    EngineLog::Info("{}", successLog);
    isWaitingForSetting = false;
    return true;
}

// The remembered address is forgotten too, so the next fetch skips that step unless an alternative
// address has worked in between. The setting in force is left as it is.
void RemoteSetting::EndAsFailed(bool withFinalWarning) {
    if (withFinalWarning) EngineLog::Warning("I finally failed to get remote setting.");
    // Written only when there was something to forget: an offline start
    // would otherwise flush the store for nothing.
    if (!game().prefs().GetString(LATEST_USED_ALT_ADDR_KEY, "").empty()) {
        game().prefs().SetString(LATEST_USED_ALT_ADDR_KEY, "");
        game().prefs().Save();
    }
    _loadResult = LoadResult::Fail;
    isWaitingForSetting = false;
}

// Main server (with the version check), the address that last worked, then
// a new address from the address service; the first valid file wins.
Routine RemoteSetting::GetSetting(int timeout, float trialInterval, int maxTrialPerAddr) {
    const auto& cfg = game().Singleton<OnlineConfig>();
    const std::string mainAddress = cfg.MainSettingAddress();
    EngineLog::Info("I will try to connet Remote Setting!");
    EngineLog::Info("I will try to connect main setting server address: {}", mainAddress);

    for (int attempt = 1; attempt <= maxTrialPerAddr; ++attempt) {
        // The pause comes before each retry but not before the first try, so no time is lost after
        // the last one.
        if (attempt > 1) co_await WaitRealSeconds(trialInterval);
        EngineLog::Info("Remote Seeting Connect Trial {} : I will try to connect {}", attempt, mainAddress);
        HttpResponse reply;
        co_await RequestAddress(mainAddress, timeout, "RemoteSetting Web request ERROR: ", reply);
        // A failed request, a missing version and a body that does not validate each use up one
        // attempt.
        if (!reply.Succeeded()) continue;
        // The version is looked up in the raw text before the file is parsed as a setting, so an
        // outdated game is told so even if it cannot read the newer file.
        auto minVer = FindStringValue(reply.body, "minCompatVer");
        if (!minVer) continue;
        EngineLog::Info("MinCompatVersionForRemoteSetting: {}", *minVer);
        const Version required(*minVer);
        if (!GameVersion().IsGTE(required.major, required.minor, required.patch)) {
            EngineLog::Warning("You have obsolete version of game. Require at least {}.", *minVer);
            // This ends the whole fetch: no other address is tried once the main server has called
            // the game too old.
            _loadResult = LoadResult::Obsolete;
            isWaitingForSetting = false;
            co_return;
        }
        if (Accept(reply.body, "Successfully Loaded RemoteSetting From Main Setting Server")) co_return;
    }

    const std::string remembered = game().prefs().GetString(LATEST_USED_ALT_ADDR_KEY, "");
    if (remembered.empty()) {
        EngineLog::Info("latest used setting server addr is not valid. i will skip this addr.");
    } else {
        EngineLog::Info("I will try to connect latest used setting server address: {}", remembered);
        HttpResponse reply;
        // The remembered address gets a single try, unlike the main and alternative ones.
        co_await RequestAddress(remembered, timeout, "RemoteSetting Web request ERROR: ", reply);
        if (reply.Succeeded() && Accept(reply.body, "Successfully Loaded RemoteSetting From Latest Used Server Address"))
            co_return;
    }

    const std::string service = cfg.AltSettingAddressService();
    EngineLog::Info("I will try to get the address of AltSettingServer: {}", service);
    HttpResponse serviceReply;
    co_await RequestAddress(service, timeout, "AltSettingAddrServer Web request ERROR: ", serviceReply);
    if (!serviceReply.Succeeded()) {
        EndAsFailed(false);
        co_return;
    }
    auto alt = FindStringValue(serviceReply.body, "andr_kr");
    if (!alt) {
        EngineLog::Info("Failed to resolve alt setting server addr from {}", serviceReply.body);
        EndAsFailed(false);
        co_return;
    }
    // The three checks below avoid spending more tries on an address that is empty or has just
    // failed in this same fetch.
    if (alt->empty()) {
        EngineLog::Info("alt setting server addr is empty. i will skip this.");
        EndAsFailed(false);
        co_return;
    }
    if (*alt == mainAddress) {
        EngineLog::Info("alt setting server addr is same with main setting server. i will skip this.");
        EndAsFailed(false);
        co_return;
    }
    if (*alt == remembered) {
        EngineLog::Info("alt setting server addr is same with latest used setting server. i will skip this.");
        EndAsFailed(false);
        co_return;
    }
    EngineLog::Info("I will try to connect alt setting server address: {}", *alt);
    for (int attempt = 1; attempt <= maxTrialPerAddr; ++attempt) {
        if (attempt > 1) co_await WaitRealSeconds(trialInterval);
        EngineLog::Info("Remote Seeting Connect Trial {} : I will try to connect {}", attempt, *alt);
        HttpResponse reply;
        co_await RequestAddress(*alt, timeout, "RemoteSetting Web request ERROR: ", reply);
        if (reply.Succeeded() && Accept(reply.body, "Successfully Loaded RemoteSetting From Alt Setting Server")) {
            // Stored only after its file was accepted, so what is remembered has worked at least
            // once.
            game().prefs().SetString(LATEST_USED_ALT_ADDR_KEY, *alt);
            game().prefs().Save();
            co_return;
        }
    }
    // Reached only when the alternative address has used up its attempts, which is why this end
    // alone logs the final warning.
    EndAsFailed(true);
}

}  // namespace ew
