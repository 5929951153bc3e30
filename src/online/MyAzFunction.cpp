/*
 * Builds the JSON requests for the game's server operations and posts them to one of two gateways.
 * Each operation checks its conditions, writes a body with its op code and starts Transport
 * through ConnectGateway or, for the device-change codes 201 to 203, ConnectGateway2. Transport
 * waits for the reply as a routine and then runs the operation's handler, for failures too, so
 * handlers test Succeeded first. Operations that send the player's own data need a signed-in
 * account or the editor, while the two loads need a user id outside the editor.
 */
#include "online/MyAzFunction.h"

#include <optional>

#include "combat/Player.h"
#include "core/GameServicesIdentity.h"
#include "core/JsonText.h"
#include "core/Mng_Game.h"
#include "online/RemoteSetting.h"
#include "platform/Trace.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
const GameServicesIdentity* Identity() { return Game::Current().FindSingleton<GameServicesIdentity>(); }
}  // namespace

MyAzFunction* MyAzFunction::Instance() { return InstanceOf<MyAzFunction>(); }

// The editor passes without an identity, so code behind this check can still get an empty
// AccountId.
bool MyAzFunction::IsSignedInOrEditor() {
    if (Mng_Game::InEditor()) return true;
    const auto* id = Identity();
    return id && id->isConnected;
}

// Gives the stored id whether or not the account is connected; callers that need a live sign-in
// check IsSignedInOrEditor themselves.
std::string MyAzFunction::AccountId() {
    const auto* id = Identity();
    return id ? id->playerId : std::string();
}

// The whole trimmed body must equal the mark. A longer text that merely contains it counts as an
// ordinary failure.
bool MyAzFunction::IsMaintenanceMark(const std::string& body) { return uibuild::TrimBlanks(body) == kMaintenanceMark; }

// ---- transport --------------------------------------------------------------

void MyAzFunction::ConnectGateway(int opCode, std::string strToPost, ReplyHandler handler) {
    // The address is read from the setting at each call, so a changed setting applies from the
    // next request on.
    StartRoutine(Transport(opCode, RemoteSetting::Current().gatewayFunc, kGatewayTimeout, std::move(strToPost), std::move(handler)));
}

void MyAzFunction::ConnectGateway2(int opCode, std::string strToPost, ReplyHandler handler) {
    StartRoutine(Transport(opCode, RemoteSetting::Current().gateway2Func, kGateway2Timeout, std::move(strToPost), std::move(handler)));
}

// Strings and handler are taken by value because the routine outlives the call that started it,
// and references could dangle across the wait. The op code is used here only for counting; the
// gateway reads the one written in the body, so each operation must give the same number in both
// places.
Routine MyAzFunction::Transport(int opCode, std::string address, double timeout, std::string strToPost, ReplyHandler handler) {
    ++_requestsByOpcode[opCode];
    ++_inFlight;
    // Taken before the wait, so the handler gets the time from sending to reply on the game's
    // clock.
    const double sentAt = game().clock().time;
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = std::move(address);
    request.body = std::move(strToPost);
    request.timeoutSeconds = timeout;
    request.headers.emplace_back("Content-Type", "application/json");
    // Our gateway checks that a request touching an account comes from that
    // account; the credential travels only in the header, never in a log.
    if (const std::string auth = game().gameServices().GatewayAuthorization(); !auth.empty() && IsSignedInOrEditor())
        request.headers.emplace_back("Authorization", auth);
    HttpResponse reply;
    co_await AwaitReply(game().http(), std::move(request), reply);
    // The request leaves the in-flight count before its handler runs, so a handler that sends a
    // follow-up does not find its own finished request still counted.
    --_inFlight;
    if (!reply.Succeeded()) ++_failures;
    if (handler) handler(reply, game().clock().time - sentAt);
}

void MyAzFunction::LogFailure(const char* label, const HttpResponse& reply) {
    EngineLog::Info("{} Post ERROR: [{}] {} : {}", label, reply.status, reply.body, reply.error);
}

// ---- operations -------------------------------------------------------------

void MyAzFunction::RegisterMe() {
    // Being signed out, having no player or getting an empty resume each ends the call silently.
    // The player's text already carries its op code, so the body is posted as it stands.
    if (!IsSignedInOrEditor()) return;
    auto* player = Player::Instance();
    const std::string body = player ? player->CreateJsonPlayerResumeWithOpCode() : std::string();
    if (body.empty()) return;
    EngineLog::Info("I will post self resume : {}", body);
    ConnectGateway(1, body, [this](const HttpResponse& r, double seconds) {
        if (!r.Succeeded()) {
            LogFailure("Self Resume", r);
            return;
        }
        EngineLog::Info("Self Resume Post Response Time : {}", seconds);
        EngineLog::Info("Self Resume Post Response : {}", r.body);
    });
}

void MyAzFunction::AddTimestampByCheckpoint(const std::string& checkpointID) {
    if (!IsSignedInOrEditor()) return;
    // JsonQuote supplies the surrounding quotes, which is why none are written around the values
    // here.
    const std::string body = "{\"opCode\":21,\"_id\":" + JsonQuote(AccountId()) + ",\"mark\":" + JsonQuote(checkpointID) + "}";
    EngineLog::Info("I will try to add timestamp : {}", body);
    ConnectGateway(21, body, [this](const HttpResponse& r, double seconds) {
        if (!r.Succeeded()) {
            LogFailure("TimeStamp", r);
            return;
        }
        EngineLog::Info("TimeStamp Post Response Time : {}", seconds);
    });
}

void MyAzFunction::GetOpponentResume(int rank) {
    if (rank < 0) {
        EngineLog::Info("Not supposed to be here!");
        return;
    }
    const int boardSize = RemoteSetting::Current().MatchboardSize;
    // Ranks in the last hundred are replaced by a random place near the bottom. With a board of
    // 1000, rank 900 is kept, while 901 is replaced, and a draw of 7 then asks for rank 993.
    if (rank > boardSize - 100) {
        EngineLog::Info("i will find one of lowest!");
        rank = boardSize - game().random().Range(0, 20);
    }
    const std::string body = "{\"opCode\":11,\"rank\": " + std::to_string(rank) + "}";
    EngineLog::Info("I will connect pvp server to find : {}", body);
    ConnectGateway(11, body, [this](const HttpResponse& r, double seconds) {
        // The listener is looked up when the reply arrives, not when the request is sent, so one
        // that was cleared meanwhile is simply skipped.
        auto blocker = [this](const char* text, bool retry) {
            if (_opponentListener) _opponentListener->OnBlockerText(text, retry);
        };
        if (!r.Succeeded()) {
            LogFailure("GetOpponent", r);
            // A failed request passes false for retry in both cases; true is passed only when a
            // reply arrived but its opponent could not be used.
            if (IsMaintenanceMark(r.body))
                blocker("PVP 서버 점검 중입니다.\n잠시 후 다시 시도해 주세요.", false);
            else
                blocker("대전 상대의 기본정보를 불러오지 못했습니다.\n잠시 후 다시 시도해 주세요.", false);
            return;
        }
        EngineLog::Info("Pvp server Response Time : {}", seconds);
        EngineLog::Info("Pvp Server Response : {}", r.body);
        auto resume = RawUserInfoFromServer::CreateFromJson(r.body);
        blocker("대전 상대의 기본 정보를 받았습니다.", false);
        // A successful reply can still hold a body that does not parse or an opponent that fails
        // the check against the player's own id. Both fall through to the last blocker text.
        if (resume && resume->ValidateForOpponentResume(AccountId())) {
            blocker("대전 상대의 세부 정보를 성공적으로 불러왔습니다.", false);
            if (_opponentListener) _opponentListener->OnRetrieveOppoentResume(*resume);
            else Trace::Msg("placeholder arena: nobody takes the opponent {} yet", resume->_id);
            return;
        }
        blocker("인터넷 연결상태 확인 후 다시 시도해 주세요.\n 다운 받은 대전 상대의 정보가 손상되었거나 존재하지 않습니다.", true);
    });
}

// The callback runs only with a resume that parsed and passed its check. Other outcomes end
// without it, so a caller must not wait on it as it can with the save and load operations below.
void MyAzFunction::GetOtherUserResume(const std::string& userID, ResumeCallback callback) {
    const std::string body = "{\"opCode\":12,\"_id\": " + JsonQuote(userID) + "}";
    EngineLog::Info("I will connect pvp server to find : {}", body);
    ConnectGateway(12, body, [this, callback = std::move(callback)](const HttpResponse& r, double seconds) {
        if (!r.Succeeded()) {
            LogFailure("GetOpponent", r);
            return;
        }
        EngineLog::Info("Pvp server Response Time : {}", seconds);
        EngineLog::Info("Pvp Server Response : {}", r.body);
        auto resume = RawUserInfoFromServer::CreateFromJson(r.body);
        if (resume && resume->ValidateForTopUserResume() && callback) callback(*resume);
    });
}

// The return value tells only whether a request was started. A refusal runs the callback before
// this method returns, so the caller must be ready for it during the call.
bool MyAzFunction::PostMySaveDataToGateway(const std::string& saveStr, std::function<void()> callback) {
    if (!IsSignedInOrEditor() || saveStr.empty()) {
        if (callback) callback();
        return false;
    }
    // The save text is the save format's own object, inserted as it stands.
    const std::string body = "{\"opCode\":101,\"_id\":" + JsonQuote(AccountId()) + ",\"data\":" + saveStr + "}";
    EngineLog::Info("I will try cloud save : {}", body);
    ConnectGateway(101, body, [this, callback = std::move(callback)](const HttpResponse& r, double seconds) {
        if (!r.Succeeded()) {
            LogFailure("game process", r);
        } else {
            EngineLog::Info("game process Post Response Time : {}", seconds);
            EngineLog::Info("game process Post Response : {}", r.body);
        }
        // Placed after both branches, so the callback marks the end of the attempt and says
        // nothing about its success.
        if (callback) callback();
    });
    return true;
}

void MyAzFunction::GetUserSaveDataFromGateway(const std::string& userID, LoadCallback callback) {
    // The editor may ask with an empty id; elsewhere the refusal reaches the callback at once,
    // without a request.
    if (!Mng_Game::InEditor() && userID.empty()) {
        if (callback) callback(false, "cannot request emppty or null ID doucment");
        return;
    }
    const std::string body = "{\"opCode\":102,\"_id\": " + JsonQuote(userID) + "}";
    EngineLog::Info("I will request load_data_gateway1 : {}", body);
    ConnectGateway(102, body, [this, callback = std::move(callback)](const HttpResponse& r, double seconds) {
        if (!r.Succeeded()) {
            LogFailure("GetOpponent", r);
            // On failure the second argument carries a reason instead of save data, so callers
            // must look at the flag before using the text.
            if (callback) callback(false, IsMaintenanceMark(r.body) ? "server maintenance" : "failed to get load data");
            return;
        }
        EngineLog::Info("load_data_gateway_1 Response Time : {}", seconds);
        EngineLog::Info("load_data_gateway_1 Response Code : {} / body : {}", r.status, r.body);
        if (callback) callback(true, r.body);
    });
}

bool MyAzFunction::PostDCSaveDataToGateway2(const std::string& saveStr, std::function<void(DCSaveResult)> callback) {
    // The sign-in is checked before the save, so a signed-out player with an empty save is told to
    // log in. Both refusals reach the callback before the method returns.
    if (!IsSignedInOrEditor()) {
        if (callback) callback(DCSaveResult::Fail_PlayCenter_Login_Required);
        return false;
    }
    if (saveStr.empty()) {
        if (callback) callback(DCSaveResult::Fail_EmptySaveString);
        return false;
    }
    const auto* id = Identity();
    // The editor can get here without an identity, and then sends an empty alias.
    const std::string alias = id ? id->alias : std::string();
    const std::string body =
        "{\"opCode\":201,\"_id\":" + JsonQuote(AccountId()) + ",\"alias\":" + JsonQuote(alias) + ",\"data\":" + saveStr + "}";
    EngineLog::Info("I will try dc_save : {}", body);
    ConnectGateway2(201, body, [this, callback = std::move(callback)](const HttpResponse& r, double seconds) {
        // The result follows from whether the request succeeded; a successful reply's body is only
        // logged. Of the failure values, this handler gives only maintenance and other reasons.
        DCSaveResult result = DCSaveResult::Success;
        if (!r.Succeeded()) {
            LogFailure("dc_save", r);
            result = IsMaintenanceMark(r.body) ? DCSaveResult::Fail_ServerMaintenance : DCSaveResult::Fail_OthreReasons;
        } else {
            EngineLog::Info("dc_save Post Response Time : {}", seconds);
            EngineLog::Info("dc_save Post Response : {}", r.body);
        }
        if (callback) callback(result);
    });
    return true;
}

void MyAzFunction::GetDCDataFromGateway2(const std::string& userID, LoadCallback callback) {
    // Same rule as for the ordinary load: outside the editor an empty id is answered at once with
    // false and a reason.
    if (!Mng_Game::InEditor() && userID.empty()) {
        if (callback) callback(false, "cannot request null or empty user id data");
        return;
    }
    const std::string body = "{\"opCode\":202,\"_id\": " + JsonQuote(userID) + "}";
    EngineLog::Info("I will request dc_load progress : {}", body);
    ConnectGateway2(202, body, [this, callback = std::move(callback)](const HttpResponse& r, double seconds) {
        if (!r.Succeeded()) {
            LogFailure("GetDCLoad", r);
            if (callback) callback(false, IsMaintenanceMark(r.body) ? "server maintenance" : "failed to get dc_load.");
            return;
        }
        EngineLog::Info("dc_load Post Response Time : {}", seconds);
        EngineLog::Info("dc_load Post Response Code : {} / body : {}", r.status, r.body);
        if (callback) callback(true, r.body);
    });
}

// Takes no callback: the outcome goes to the log and the caller gets no word of it.
void MyAzFunction::PostConfirmDCDataLoadFromGateWay2() {
    if (!IsSignedInOrEditor()) return;
    const std::string body = "{\"opCode\":203,\"_id\": " + JsonQuote(AccountId()) + "}";
    EngineLog::Info("I will request dc_load confirmation : {}", body);
    ConnectGateway2(203, body, [this](const HttpResponse& r, double seconds) {
        if (!r.Succeeded()) {
            LogFailure("GetDCLoad", r);
            return;
        }
        EngineLog::Info("dc_load_confirmation Post Response Time : {}", seconds);
        EngineLog::Info("dc_load_confirmation Post Response Code : {} / body : {}", r.status, r.body);
    });
}

void MyAzFunction::ReportCorruptedSaveData(const std::string& reason, const std::string& data) {
    EngineLog::Warning("I will report corrupted save data to server");
    // An empty text is dropped here, since inserted unquoted it would leave the data field without
    // a value.
    if (data.empty() || !IsSignedInOrEditor()) return;
    // Recorded after the checks, so the list holds only the reasons of reports that are posted.
    _corruptionReasons.push_back(reason);
    // The corrupted text goes in unquoted, as it was found: the gateway keeps
    // it raw, and quoting would hide the very fault being reported.
    const std::string body =
        "{\"opCode\":901,\"_id\":" + JsonQuote(AccountId()) + ",\"reason\":" + JsonQuote(reason) + ",\"data\":" + data + "}";
    EngineLog::Info("I will post corrupted save data : {}", body);
    ConnectGateway(901, body, [this](const HttpResponse& r, double seconds) {
        if (!r.Succeeded()) {
            LogFailure("corrupted data", r);
            return;
        }
        EngineLog::Info("corrupted Post Response Time : {}", seconds);
        EngineLog::Info("corrupted Post Response : {}", r.body);
    });
}

}  // namespace ew
