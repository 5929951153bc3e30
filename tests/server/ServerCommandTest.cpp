// The operator's side: the server's command line and its commands on a store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ServerClient.h"
#include "Store.h"
#include "apps/RunApp.h"
#include "apps/ScratchDirTest.h"

namespace ew::test {
namespace {

using testing_apps::RunApp;

class ServerCommandTest : public testing_apps::ScratchDirTest {
protected:
    // Only names the path. The file does not exist until a command or OpenSqliteStore creates it,
    // which the missing-store check relies on.
    std::string Db() const { return (_dir / "ops.db").string(); }
};

TEST_F(ServerCommandTest, ExitCodesFollowTheCommandLineConventions) {
    // A read-only command on a missing store fails without creating one.
    const auto readOnly = RunApp(EW_SERVER_BINARY, {"show-save", "--db", Db(), "--id", "x"});
    EXPECT_EQ(readOnly.exitCode, 1);
    EXPECT_TRUE(Entries().empty());
    // Exit 0 is for help and version, 2 for a command line that is refused, and 1 for a
    // well-formed command that fails when it runs, such as a setting file that is not there.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* inOutput;
    } cases[] = {
        {{"--help"}, 0, "serve"},
        {{"serve", "--help"}, 0, "--postgres"},
        {{"--version"}, 0, "emberwing-server"},
        {{"serve", "--port", "70000"}, 2, "--port"},
        {{"serve", "--db", "a.db", "--postgres", "host=x"}, 2, "--db"},
        {{"maintenance", "sideways", "--db", "x.db"}, 2, "state"},
        {{"show-save", "--db", "x.db"}, 2, "--id"},
        {{"launch"}, 2, "launch"},
        {{"serve", "--port", "0", "--db", Db(), "--setting", Db() + ".missing.json"}, 1, "setting file"},
    };
    for (const auto& c : cases) {
        const auto run = RunApp(EW_SERVER_BINARY, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.front() << ": " << run.err;
        // Both streams are joined, so a case does not fix which one carries the text.
        EXPECT_NE((run.out + run.err).find(c.inOutput), std::string::npos) << run.out << run.err;
    }
}

TEST_F(ServerCommandTest, ShowSaveCsCopyAndMaintenanceWorkOnTheStore) {
    // Uneven spaces and a bare word make this invalid JSON, so a command that parsed or
    // reformatted the save would fail the exact comparison below.
    const std::string save = "{ \"gold\":1 , odd }";
    {
        // The block destroys this store before the binary opens the same file.
        auto store = server::OpenSqliteStore(Db());
        store->CreateAccount({"acc1", "용사"}, {"s", "h"}, "c");
        store->PutCloudSave("acc1", save, "now");
    }
    const auto shown = RunApp(EW_SERVER_BINARY, {"show-save", "--db", Db(), "--id", "acc1"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, save);
    EXPECT_EQ(RunApp(EW_SERVER_BINARY, {"show-save", "--db", Db(), "--id", "nobody"}).exitCode, 1);

    const auto copied = RunApp(EW_SERVER_BINARY, {"cs-copy", "--db", Db(), "--id", "acc1"});
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    // rfind with position 0 matches only at the start, so this is a prefix test.
    ASSERT_EQ(copied.out.rfind("mqpLatch", 0), 0u) << copied.out;
    const std::string docId = copied.out.substr(0, copied.out.find('\n'));
    // The prefix is 8 characters long, so the id must have something after it.
    EXPECT_GT(docId.size(), 8u);

    EXPECT_EQ(RunApp(EW_SERVER_BINARY, {"maintenance", "on", "--db", Db()}).exitCode, 0);
    // This store stays open while the next command switches maintenance off, so the last check
    // shows that it sees a change made by another process.
    auto store = server::OpenSqliteStore(Db());
    EXPECT_TRUE(store->Maintenance());
    EXPECT_EQ(store->DcSave(docId), save);
    EXPECT_EQ(RunApp(EW_SERVER_BINARY, {"maintenance", "off", "--db", Db()}).exitCode, 0);
    EXPECT_FALSE(store->Maintenance());
}

// The real binary on a free port: it says where it listens, logs one line
// per request without secrets or saves, and stops on SIGTERM with exit 0.
TEST_F(ServerCommandTest, ServeOnAnyPortPrintsItsAddressLogsRequestsAndStopsOnTerm) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const std::string db = Db();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child's standard error becomes the pipe, which the parent reads as the log.
        dup2(err[1], 2);
        close(err[0]);
        close(err[1]);
        execl(EW_SERVER_BINARY, EW_SERVER_BINARY, "serve", "--port", "0", "--db", db.c_str(), nullptr);
        // Reached only if execl fails; _exit leaves without running the test process's exit
        // handlers.
        _exit(127);
    }
    // While the parent held this end open, the read loop after SIGTERM would never see end of
    // file.
    close(err[1]);
    std::string line;
    char c;
    while (line.find('\n') == std::string::npos && read(err[0], &c, 1) == 1) line.push_back(c);
    const auto at = line.find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << line;
    // The address runs up to the next space or newline, and its port is the one the system picked
    // for port 0.
    const std::string url = line.substr(at, line.find_first_of(" \n", at) - at);
    ServerClient client(url);
    auto res = client.Get("/ekp_andr_kr");
    ASSERT_TRUE(res);
    EXPECT_NE(res->body.find(url + "/api/gateway"), std::string::npos);
    const Player p = client.Register("용사");
    ASSERT_FALSE(p.secret.empty());
    const std::string save = "{\"secretSaveBody\":1}";
    ASSERT_EQ(client.Gateway("{\"opCode\":101,\"_id\":\"" + p.id + "\",\"data\":" + save + "}", p.secret)->status, 200);
    kill(pid, SIGTERM);
    // Reading to end of file before waitpid collects the whole log and keeps the server from
    // blocking on a full pipe.
    std::string log;
    while (read(err[0], &c, 1) == 1) log.push_back(c);
    int status = 0;
    waitpid(pid, &status, 0);
    close(err[0]);
    // WIFEXITED is false for a process killed by the signal, so the server has to handle SIGTERM
    // and exit by itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(log.find("GET /ekp_andr_kr op=- 200"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /api/gateway op=101 200"), std::string::npos) << log;
    // Looks for the real secret and code, a marker from inside the save, and the scheme word of
    // the Authorization header.
    for (const std::string& secret : {p.secret, p.code, std::string("secretSaveBody"), std::string("Bearer")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in the log:\n" << log;
}

}  // namespace
}  // namespace ew::test
