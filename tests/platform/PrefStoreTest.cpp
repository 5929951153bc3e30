/*
 * Holds the preference stores to one contract: reads see unsaved writes at once, Save makes them
 * last, and a restart brings back just what was saved. The contract tests run once for the memory
 * store and once for the SQLite store, through small backend types that know how to open, restart
 * and make a save fail. The rest is for SQLite alone: refused files, paths, read-only opening, two
 * processes at once, a writer killed in mid-save and commits in the background. Those tests work
 * on real files in a scratch directory, and several open a second store on the same file to see
 * what truly reached it.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/MemoryPrefStore.h"
#include "platform/PrefStore.h"
#include "platform/sqlite/SqlitePrefStore.h"
#include "platform/Trace.h"

namespace ew {
namespace {

namespace fs = std::filesystem;

// A directory of its own per test, so parallel runs never share a file.
class ScratchDir {
public:
    // The process id separates parallel runs and the counter separates directories within one run.
    // A slash in the test name would add a directory level, so it becomes an underscore. A
    // directory left by an earlier process with the same id is cleared first.
    ScratchDir() {
        static int counter = 0;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = fmt::format("ew_prefs_{}_{}_{}", getpid(), counter++, info ? info->name() : "test");
        for (char& c : name)
            if (c == '/') c = '_';
        _path = fs::path(testing::TempDir()) / name;
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~ScratchDir() {
        // The overload with an error code does not throw when removal fails; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    // A copy would delete the directory while the original still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Storage that cannot grow: every write past `bytes` fails with EFBIG, as on a
// full disk. The signal the kernel sends for it is ignored meanwhile.
class FileSizeLimit {
public:
    // Only the soft limit is lowered; with the hard limit left alone, an unprivileged process can
    // raise it again afterwards. The signal is ignored before the limit drops, because its default
    // action kills the process. Both settings cover the whole process, so an object of this type
    // should live no longer than the save it is meant to break.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit lowered = _old;
        lowered.rlim_cur = bytes;
        _oldHandler = signal(SIGXFSZ, SIG_IGN);
        _ok = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Undone in reverse: the limit goes up first, so there is no moment when a write over it meets
    // the default signal action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_old);
        signal(SIGXFSZ, _oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Ok() const { return _ok; }

private:
    rlimit _old{};
    sighandler_t _oldHandler = SIG_DFL;
    bool _ok = false;
};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Bare names, in whatever order the directory iterator gives them.
std::vector<std::string> DirEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

// A megabyte in which any truncated, shifted or re-encoded byte shows.
std::string MegabyteValue() {
    // The running number makes each piece differ from the one before, and the Korean text and
    // quotes bring in multi-byte characters and SQL-sensitive ones. The loop ends with the first
    // piece that reaches 1,048,576 bytes, so the value is slightly longer than that.
    std::string v;
    for (int i = 0; v.size() < (1u << 20); ++i) v += fmt::format("드래곤 \"{}\" 'x' ", i);
    return v;
}

size_t ErrorLines(const LogCapture& cap) {
    size_t n = 0;
    for (const auto& l : cap.Lines()) n += l.level == LogLevel::Error;
    return n;
}

// ---- the contract every backend keeps --------------------------------------

struct MemoryBackend {
    std::unique_ptr<MemoryPrefStore> mem;
    void Open() { mem = MakeMemoryPrefStore(); }
    PrefStore& Store() { return *mem; }
    // What a restart of the game would find.
    void Restart() { mem->SimulateCrash(); }
    // The failure is armed for one save only, which is used up here, so the caller's next Save can
    // succeed.
    bool FailingSave() {
        mem->FailNextSave();
        return mem->Save();
    }
};

struct SqliteBackend {
    // Declared before the store, so the store is closed before its directory is deleted.
    ScratchDir dir;
    std::unique_ptr<PrefStore> db;
    std::string File() const { return (dir.Path() / "prefs.db").string(); }
    void Open() {
        std::string error;
        db = OpenSqlitePrefStore(File(), &error);
        // A fatal assertion needs a function returning void and leaves only this function; callers
        // must check for the failure themselves.
        ASSERT_NE(db, nullptr) << error;
    }
    PrefStore& Store() { return *db; }
    // Closing drops unsaved writes exactly as a killed process would.
    void Restart() {
        // The old store must be closed before the new one opens. Assigning the new one straight
        // over it would open the file a second time while the first connection was still there.
        db.reset();
        Open();
    }
    // Needs more than 64 KB of pending writes to hit the limit.
    bool FailingSave() {
        // The limit lasts until the return, after Save has given its result, so a later retry can
        // write freely. The failed-save fixture has over 1,048,576 bytes pending against the
        // 65,536 allowed here.
        FileSizeLimit full(64 * 1024);
        EXPECT_TRUE(full.Ok());
        return db->Save();
    }
};

template <typename Backend>
class PrefStoreContract : public testing::Test {
protected:
    // Open can fail with a fatal assertion that returns only from Open. The wrapper stops here as
    // well, before a test reaches through a null store.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(backend.Open()); }
    // Ask for the store again after a restart: the SQLite backend replaces the object, so a
    // reference taken earlier no longer points to a live one.
    PrefStore& Store() { return backend.Store(); }
    void Restart() { ASSERT_NO_FATAL_FAILURE(backend.Restart()); }

    Backend backend;
};

struct BackendNames {
    template <typename T>
    static std::string GetName(int) {
        // Puts a readable name in the test output instead of a type index. Whatever is not the
        // memory backend is called Sqlite, so a third backend needs a case of its own.
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};

using Backends = testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PrefStoreContract, Backends, BackendNames);

TYPED_TEST(PrefStoreContract, AnyTextRoundTripsThroughSaveAndRestart) {
    // The two strings with zero bytes carry explicit lengths, 10 and 5, because building them from
    // a plain literal would stop at the first zero and test only "nul" and "a". The SQL-like texts
    // show whether a key or value is ever run as part of a statement.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"plain", "value"},
        {"", "the empty key"},
        {"empty value", ""},
        {"it's a \"key\"", "it's a \"quoted\" value'); DROP TABLE prefs; --"},
        {"'); DELETE FROM prefs; --", "a key that looks like SQL"},
        {"한국어 키", "용사의 드래곤 🐉"},
        {"multi\nline", "line1\nline2\r\n\ttab"},
        {std::string("nul\0inside", 10), std::string("a\0b\0c", 5)},
        {std::string(4096, 'k'), "a long key"},
        {"hr_MainSaveKey", MegabyteValue()},
    };
    for (const auto& [k, v] : entries) this->Store().SetString(k, v);
    this->Store().SetString("overwritten", "first");
    this->Store().SetString("overwritten", "second");
    // A default view has a null data pointer. It must still count as a written, empty value, not
    // as a missing one.
    this->Store().SetString("from an empty view", std::string_view{});

    auto expectAll = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const auto& [k, v] : entries) {
            // Cut to 40 bytes so the 4096-byte key does not flood a failure message.
            EXPECT_TRUE(this->Store().HasKey(k)) << k.substr(0, 40);
            EXPECT_EQ(this->Store().GetString(k), v) << k.substr(0, 40);
        }
        EXPECT_EQ(this->Store().GetString("overwritten"), "second");
        EXPECT_EQ(this->Store().GetString("from an empty view"), "");
        EXPECT_FALSE(this->Store().HasKey("never written"));
        // Without a fallback the answer is an optional, which tells a missing key from one holding
        // empty text.
        EXPECT_EQ(this->Store().GetString("never written"), std::nullopt);
        EXPECT_EQ(this->Store().GetString("never written", "fallback"), "fallback");
    };
    expectAll("before saving");
    ASSERT_TRUE(this->Store().Save());
    ASSERT_TRUE(this->Store().Save());  // nothing pending is still a successful flush
    this->Restart();
    expectAll("after restart");
}

TYPED_TEST(PrefStoreContract, ReadsSeeUnsavedChangesAndSaveKeepsThem) {
    auto& s = this->Store();
    s.SetString("changed", "old");
    s.SetString("deleted", "old");
    ASSERT_TRUE(s.Save());

    // One batch with each kind of change: overwrite, delete, add, delete of a missing key, and
    // both orders of set and delete on one key. The last operation on a key decides, so "set then
    // deleted" ends absent and "deleted then set" ends as "back".
    s.SetString("changed", "new");
    s.DeleteKey("deleted");
    s.SetString("added", "new");
    s.DeleteKey("never existed");
    s.SetString("set then deleted", "x");
    s.DeleteKey("set then deleted");
    s.DeleteKey("deleted then set");
    s.SetString("deleted then set", "back");

    auto expectView = [&](const char* when) {
        SCOPED_TRACE(when);
        // Fetched here and not taken from s, since this also runs after the restart, when s may
        // refer to a store that is gone.
        auto& st = this->Store();
        EXPECT_EQ(st.GetString("changed"), "new");
        EXPECT_FALSE(st.HasKey("deleted"));
        EXPECT_EQ(st.GetString("deleted", "gone"), "gone");
        EXPECT_EQ(st.GetString("added"), "new");
        EXPECT_FALSE(st.HasKey("never existed"));
        EXPECT_FALSE(st.HasKey("set then deleted"));
        EXPECT_EQ(st.GetString("deleted then set"), "back");
    };
    expectView("unsaved");
    ASSERT_TRUE(s.Save());
    this->Restart();
    expectView("saved and restarted");
}

TYPED_TEST(PrefStoreContract, UnsavedChangesAreLostOnRestart) {
    auto& s = this->Store();
    s.SetString("a", "saved");
    s.SetString("b", "saved");
    ASSERT_TRUE(s.Save());
    // An overwrite, a deletion and a new key: a restart has to undo all three, so the deleted b
    // comes back.
    s.SetString("a", "unsaved");
    s.DeleteKey("b");
    s.SetString("c", "unsaved");

    this->Restart();
    EXPECT_EQ(this->Store().GetString("a"), "saved");
    EXPECT_EQ(this->Store().GetString("b"), "saved");
    EXPECT_FALSE(this->Store().HasKey("c"));
}

// A refused flush: the baseline is saved, then a batch of changes is pending
// when storage says no.
template <typename Backend>
class PrefStoreFailedSave : public PrefStoreContract<Backend> {
protected:
    // Leaves every test with two saved keys and four refused changes. The large value is what
    // pushes the SQLite batch over its size limit; without it the save could succeed and the
    // fixture would prove nothing.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PrefStoreContract<Backend>::SetUp());
        auto& s = this->Store();
        s.SetString("kept", "base");
        s.SetString("deleted", "base");
        ASSERT_TRUE(s.Save());
        s.SetString("kept", "new");
        s.DeleteKey("deleted");
        s.SetString("big", big);
        s.SetString("added", "new");

        // Set up before the save so that the error line is caught.
        LogCapture cap;
        EXPECT_FALSE(this->backend.FailingSave());
        EXPECT_GE(ErrorLines(cap), 1u) << "a refused save must reach the engine log";
    }
    // Used both before the retry and after the restart that follows it, so the same four facts are
    // checked first as pending and then as saved.
    void ExpectPendingView() {
        EXPECT_EQ(this->Store().GetString("kept"), "new");
        EXPECT_FALSE(this->Store().HasKey("deleted"));
        EXPECT_EQ(this->Store().GetString("big"), big);
        EXPECT_EQ(this->Store().GetString("added"), "new");
    }

    const std::string big = MegabyteValue();
};

TYPED_TEST_SUITE(PrefStoreFailedSave, Backends, BackendNames);

// The cause of the failure is gone by now, so the second Save should write the whole batch without
// the caller setting anything again.
TYPED_TEST(PrefStoreFailedSave, KeepsTheWritesPendingForTheRetry) {
    this->ExpectPendingView();
    ASSERT_TRUE(this->Store().Save());
    this->Restart();
    this->ExpectPendingView();
}

// No retry here. The refused batch has to vanish as a whole: a new "kept" beside a missing "big"
// would mean that part of it had been written.
TYPED_TEST(PrefStoreFailedSave, LeavesThePreviousSaveWholeOnRestart) {
    this->Restart();
    EXPECT_EQ(this->Store().GetString("kept"), "base");
    EXPECT_EQ(this->Store().GetString("deleted"), "base");
    EXPECT_FALSE(this->Store().HasKey("big"));
    EXPECT_FALSE(this->Store().HasKey("added"));
}

// ---- memory backend --------------------------------------------------------

TEST(MemoryPrefStoreTest, CountsOnlySuccessfulSavesAndFailsJustTheNextOne) {
    auto s = MakeMemoryPrefStore();
    EXPECT_EQ(s->GetString("k", "fallback"), "fallback");
    s->SetString("k", "v");
    EXPECT_TRUE(s->HasUnsavedChanges());
    s->FailNextSave();
    EXPECT_FALSE(s->Save());
    EXPECT_EQ(s->SaveCount(), 0u);
    EXPECT_TRUE(s->HasUnsavedChanges());
    EXPECT_TRUE(s->Save());
    EXPECT_EQ(s->SaveCount(), 1u);
    EXPECT_FALSE(s->HasUnsavedChanges());
    // A save with nothing pending is still a success and is counted, so the count goes from 1 to
    // 2.
    EXPECT_TRUE(s->Save());
    EXPECT_EQ(s->SaveCount(), 2u);
}

// ---- SQLite backend --------------------------------------------------------

class SqlitePrefStoreTest : public testing::Test {
protected:
    ScratchDir dir;
};

// A sound database that another program has stamped as its own.
std::string ForeignDatabaseBytes(const fs::path& scratch) {
    // Built in a subdirectory that is removed again, because the caller later expects to find only
    // the file under test in the scratch directory.
    const fs::path file = scratch / "foreign-source" / "prefs.db";
    auto s = OpenSqlitePrefStore(file.string());
    if (!s) return {};
    s->SetString("k", "v");
    s->Save();
    // Closed before the file is read: SQLite moves the write-ahead log into the main file when the
    // last connection closes, and only the main file is copied here.
    s.reset();
    std::string bytes = ReadFile(file);
    fs::remove_all(file.parent_path());
    // The application id is the big-endian word at offset 68 of the header.
    if (bytes.size() >= 72) bytes.replace(68, 4, "\x12\x34\x56\x78");
    return bytes;
}

TEST_F(SqlitePrefStoreTest, RefusesFilesThatAreNotItsDatabaseAndLeavesThemUntouched) {
    // A fixed seed gives the same noise on each run.
    std::mt19937 rng(7);
    std::string noise(10000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    const std::string foreign = ForeignDatabaseBytes(dir.Path());
    // Also catches the empty string returned when the source database could not be created.
    ASSERT_GE(foreign.size(), 4096u);
    // The forged file starts with the real 16-byte SQLite signature, its closing zero included,
    // followed by 4080 bytes of noise, 4096 in all. It gets past a check of the signature alone,
    // so the refusal must come from looking further.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"text", "player notes, not a database\n"},
        {"noise", noise},
        {"forged header", std::string("SQLite format 3\0", 16) + noise.substr(0, 4080)},
        {"another program's database", foreign},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const fs::path file = dir.Path() / (name + ".db");
        WriteFile(file, bytes);

        LogCapture cap;
        std::string error;
        EXPECT_EQ(OpenSqlitePrefStore(file.string(), &error), nullptr);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_GE(ErrorLines(cap), 1u);
        EXPECT_EQ(ReadFile(file), bytes);
        EXPECT_EQ(DirEntries(dir.Path()), std::vector<std::string>{file.filename().string()})
            << "no journal may be left beside a refused file";
        // Removed so that the next case again finds a single entry in the directory.
        fs::remove(file);
    }
}

TEST_F(SqlitePrefStoreTest, ReportsPathsItCannotOpen) {
    // A plain file standing where a parent directory is needed: the directory cannot be created,
    // and the file must not be replaced to make room.
    WriteFile(dir.Path() / "a file", "x");
    fs::create_directories(dir.Path() / "a directory.db");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"parent is a file", (dir.Path() / "a file" / "prefs.db").string()},
        {"path is a directory", (dir.Path() / "a directory.db").string()},
        {"empty path", ""},
    };
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_EQ(OpenSqlitePrefStore(path, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(ReadFile(dir.Path() / "a file"), "x");
}

TEST_F(SqlitePrefStoreTest, CreatesMissingParentDirectories) {
    const fs::path file = dir.Path() / "data" / "emberwing" / "deeper" / "prefs.db";
    std::string error;
    auto s = OpenSqlitePrefStore(file.string(), &error);
    ASSERT_NE(s, nullptr) << error;
    s->SetString("k", "v");
    ASSERT_TRUE(s->Save());
    // Closed and opened again, so the value is read from the file and not from the memory of the
    // store that wrote it.
    s.reset();
    s = OpenSqlitePrefStore(file.string(), &error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->GetString("k"), "v");
}

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    // The old value is copied, since the pointer from getenv may not outlive the setenv below. An
    // empty optional unsets the variable, which is a different case from setting it to empty text.
    // The name is kept as a pointer and must outlive the object, as a string literal does.
    EnvVar(const char* name, const std::optional<std::string>& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as empty text.
    ~EnvVar() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(SqlitePrefStorePathTest, DefaultPathHonoursXdgDataHomeAndFallsBackToHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const std::string fromHome = "/home/ann/.local/share/emberwing/prefs.db";
    // A trailing slash must not be doubled. An empty or relative XDG_DATA_HOME counts as unset, as
    // the last two cases expect.
    const std::vector<Case> cases = {
        {"/xdg/data", "/xdg/data/emberwing/prefs.db"},
        {"/xdg/data/", "/xdg/data/emberwing/prefs.db"},
        {std::nullopt, fromHome},
        {"", fromHome},
        {"relative/data", fromHome},
    };
    EnvVar home("HOME", "/home/ann");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        // Lives for one pass of the loop, so each case starts from the surrounding environment.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultPrefStorePath(), c.expected);
    }
}

// Support tools look at a player's file without changing it in any way.
TEST_F(SqlitePrefStoreTest, ReadOnlyOpenOfAMissingFileFailsAndCreatesNothing) {
    // In the second case the parent is missing too. A read-write open would create it, so the
    // empty listing shows that read-only access skips that step.
    for (const fs::path& file : {dir.Path() / "prefs.db", dir.Path() / "no-such-dir" / "prefs.db"}) {
        SCOPED_TRACE(file.string());
        LogCapture cap;
        std::string error;
        EXPECT_EQ(OpenSqlitePrefStore(file.string(), &error, PrefAccess::ReadOnly), nullptr);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_GE(ErrorLines(cap), 1u);
        EXPECT_TRUE(DirEntries(dir.Path()).empty());
    }
}

TEST_F(SqlitePrefStoreTest, ReadOnlyStoreReadsButRefusesToSaveAndLeavesTheFileAsItWas) {
    const fs::path file = dir.Path() / "prefs.db";
    {
        auto writer = OpenSqlitePrefStore(file.string());
        ASSERT_NE(writer, nullptr);
        writer->SetString("kept", "saved");
        ASSERT_TRUE(writer->Save());
    }
    // Taken once the writer has closed, so this is the file at rest, with which the state after
    // the reader is compared.
    const std::string bytes = ReadFile(file);
    const auto entries = DirEntries(dir.Path());

    std::string error;
    auto reader = OpenSqlitePrefStore(file.string(), &error, PrefAccess::ReadOnly);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_EQ(reader->GetString("kept"), "saved");
    // A read-only store still accepts changes in memory; it is Save that refuses them.
    reader->SetString("kept", "changed");
    reader->SetString("added", "new");
    {
        LogCapture cap;
        EXPECT_FALSE(reader->Save());
        EXPECT_GE(ErrorLines(cap), 1u);
    }
    // Closed before comparing, so anything written or left behind on closing would show as well.
    reader.reset();
    EXPECT_EQ(ReadFile(file), bytes);
    EXPECT_EQ(DirEntries(dir.Path()), entries) << "a reader leaves no journal or log behind";

    // While the game runs, its newest save sits in the write-ahead log: a
    // reader sees it there.
    auto writer = OpenSqlitePrefStore(file.string());
    ASSERT_NE(writer, nullptr);
    writer->SetString("kept", "newer");
    ASSERT_TRUE(writer->Save());
    reader = OpenSqlitePrefStore(file.string(), &error, PrefAccess::ReadOnly);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_EQ(reader->GetString("kept"), "newer");
    // The change made through the first reader was dropped with it and did not reach the file.
    EXPECT_FALSE(reader->HasKey("added"));
}

// A hand-edited file may hold a row with a NULL key (SQLite allows one in a
// text primary key): that row is skipped, the rest of the player's file reads.
TEST_F(SqlitePrefStoreTest, RowWithoutAKeyIsSkippedWithAWarning) {
    const fs::path file = dir.Path() / "prefs.db";
    {
        auto s = OpenSqlitePrefStore(file.string());
        ASSERT_NE(s, nullptr);
        s->SetString("before", "1");
        s->SetString("zafter", "2");
        ASSERT_TRUE(s->Save());
    }
    // The row goes in through SQLite directly, because SetString takes text for a key and has no
    // way to pass NULL.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO prefs(key, value) VALUES(NULL, 'orphan')", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);

    // Read-only comes first, so that pass sees the row exactly as it was inserted, before a
    // read-write open has touched the file.
    for (PrefAccess access : {PrefAccess::ReadOnly, PrefAccess::ReadWrite}) {
        SCOPED_TRACE(access == PrefAccess::ReadOnly ? "read-only" : "read-write");
        LogCapture cap;
        std::string error;
        auto s = OpenSqlitePrefStore(file.string(), &error, access);
        ASSERT_NE(s, nullptr) << error;
        EXPECT_EQ(s->GetString("before"), "1");
        EXPECT_EQ(s->GetString("zafter"), "2");
        EXPECT_TRUE(cap.Contains("without a key")) << "the skipped row must be reported";
    }
}

// Two copies of the game started at once on a new file: both must get a
// working store, neither a "database is locked" from setting it up.
TEST_F(SqlitePrefStoreTest, TwoProcessesCreatingTheSameNewFileBothOpenIt) {
    // The two processes meet only briefly while the file is being set up, so one round proves
    // little; each of the 60 rounds uses a new file.
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        const std::string path = (dir.Path() / fmt::format("new-{}.db", round)).string();
        // The pipe is a starting gate and carries no data. Both children block in read until the
        // last write end is closed, which gives them end of file at nearly the same moment.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t pids[2];
        for (pid_t& pid : pids) {
            pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // The child's own copy of the write end would keep the pipe open, and its read
                // would then wait for itself.
                close(go[1]);
                // A stuck child is ended by the alarm signal, so the parent's waitpid returns and
                // the exit check fails instead of hanging.
                alarm(30);
                // Sends the child's log to stderr, where the reason for a failed open can be read
                // beside the exit code.
                SetLogSink([](LogLevel, std::string_view, std::string_view line) {
                    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
                });
                char c;
                if (read(go[0], &c, 1) != 0) _exit(5);  // both start when the pipe closes
                auto store = OpenSqlitePrefStore(path);
                // Exit code 3 means the open failed, 4 the save, 5 the starting gate. _exit leaves
                // at once, without closing the store or running the exit handlers inherited from
                // the test program, so the saved row must already be on file.
                if (!store) _exit(3);
                store->SetString(fmt::format("writer {}", getpid()), "here");
                _exit(store->Save() ? 0 : 4);
            }
        }
        close(go[0]);
        close(go[1]);
        for (pid_t pid : pids) {
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "a copy failed to open or save (status " << status << ")";
        }
        std::string error;
        auto store = OpenSqlitePrefStore(path, &error);
        ASSERT_NE(store, nullptr) << error;
        // Each child wrote under its own process id, the number fork returned here. Finding both
        // rows shows that neither copy's save replaced the other's.
        for (pid_t pid : pids) EXPECT_EQ(store->GetString(fmt::format("writer {}", pid)), "here");
    }
}

// ---- crash safety ----------------------------------------------------------

constexpr int kCrashKeys = 4;
// Four values of 204,800 bytes or more make each save over 800 KB, which gives a kill a fair
// chance of landing in the middle of one.
constexpr size_t kCrashValueSize = 200 * 1024;

std::string CrashKey(int k) { return fmt::format("crash/{}", k); }

// Which save wrote a value is readable from every part of it.
std::string CrashValue(int key, long round) {
    // For key 0 and round 7 the value is "k0#7|" followed by "000000000007;" over and over, until
    // the size is reached.
    std::string v = fmt::format("k{}#{}|", key, round);
    const std::string unit = fmt::format("{:012d};", round);
    while (v.size() < kCrashValueSize) v += unit;
    return v;
}

// The round of a whole CrashValue, or -1 for anything else (torn, mixed, absent).
long RoundOf(int key, const std::optional<std::string>& v) {
    // Reads the number between the hash and the bar, then rebuilds the whole value for that number
    // and compares. A value cut short after "k0#7|" still parses as 7 but does not match the
    // rebuilt one, so it gives -1. So does "k0#7x|", where the parser stops before the bar.
    if (!v) return -1;
    const auto hash = v->find('#');
    const auto bar = v->find('|');
    if (hash == std::string::npos || bar == std::string::npos || bar < hash) return -1;
    long round = -1;
    const auto [end, ec] = std::from_chars(v->data() + hash + 1, v->data() + bar, round);
    if (ec != std::errc() || end != v->data() + bar) return -1;
    return CrashValue(key, round) == *v ? round : -1;
}

// Saves round after round until killed, reporting each round Save() confirmed.
[[noreturn]] void RunCrashWriter(const std::string& path, int reportFd) {
    // Asks Linux to kill this process when its parent dies, so an aborted test leaves no endless
    // writer behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(60);  // never outlive a stuck parent
    auto store = OpenSqlitePrefStore(path);
    if (!store) _exit(3);
    // Carries on from the round in the file, so numbers keep rising from one attempt to the next.
    // On a new file RoundOf gives -1, which becomes 0, and the first save is round 1.
    long round = std::max(0L, RoundOf(0, store->GetString(CrashKey(0))));
    for (;;) {
        ++round;
        for (int k = 0; k < kCrashKeys; ++k) store->SetString(CrashKey(k), CrashValue(k, round));
        if (!store->Save()) _exit(4);
        // Sent only after Save has returned true, so a number the parent reads stands for a
        // finished save.
        if (write(reportFd, &round, sizeof round) != sizeof round) _exit(5);
    }
}

TEST_F(SqlitePrefStoreTest, KilledWriterLeavesOneWholeSave) {
    const std::string path = (dir.Path() / "prefs.db").string();
    // A new seed for each run tries other moments to kill; the trace prints it with a failure so
    // that the same delays can be drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 60000);

    // The round found after the previous attempt. Each new writer has to confirm a higher one.
    long onDisk = 0;
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE(fmt::format("attempt {}", attempt));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunCrashWriter(path, fds[1]);
        }
        // With this copy still open, the draining loop below would wait forever instead of
        // reaching end of file.
        close(fds[1]);

        // Kill only once this writer has saved, then at a random moment.
        long confirmed = -1;
        // Waits at most 20 seconds for the first report. If none comes, confirmed stays at -1 and
        // the check after the kill fails.
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 20000) == 1 && read(fds[0], &confirmed, sizeof confirmed) == sizeof confirmed)
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Reads the reports still in the pipe, now that the writer is dead and can add no more.
        // The last one is the newest save it confirmed.
        for (long r; read(fds[0], &r, sizeof r) == sizeof r;) confirmed = r;
        close(fds[0]);
        // A writer that left by itself, through one of its exit codes, was not killed in mid-save,
        // so the attempt would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer gave up with exit code " << WEXITSTATUS(status);
        ASSERT_GT(confirmed, onDisk) << "the writer never confirmed a save";

        std::string error;
        auto store = OpenSqlitePrefStore(path, &error);
        ASSERT_NE(store, nullptr) << error;
        // Key 0 sets the round the other keys must share. If its own value is damaged this is -1,
        // and the comparison with confirmed fails.
        const long round = RoundOf(0, store->GetString(CrashKey(0)));
        for (int k = 0; k < kCrashKeys; ++k)
            EXPECT_EQ(RoundOf(k, store->GetString(CrashKey(k))), round)
                << CrashKey(k) << " is torn or from another save than " << CrashKey(0);
        // A confirmed save is on disk; at most the one in flight went further.
        EXPECT_GE(round, confirmed);
        // The kill can fall after a commit but before its report: with 12 confirmed, the file may
        // hold round 12 or 13, and nothing else.
        EXPECT_LE(round, confirmed + 1);
        onDisk = round;
    }
}

}  // namespace
}  // namespace ew

namespace ew {
namespace {

// Background commits: the game thread never waits on the disk, what it wrote
// reads back meanwhile, and nothing is lost when a commit fails or is cut short
// by closing the file.
std::optional<bool> WaitForBackground(PrefStore& s) {
    // Polls for about four seconds, 400 times 10 milliseconds. An empty answer means that time ran
    // out, which differs from false, a commit that failed. The limit has to be longer than the
    // time a commit waits for a locked file, or the failure expected below would look like a
    // timeout.
    for (int i = 0; i < 400; ++i) {
        if (auto r = s.TakeBackgroundResult()) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST_F(SqlitePrefStoreTest, BackgroundCommitsReachTheFileAndFailedOnesStayPendingUnderNewerWrites) {
    const std::string file = (dir.Path() / "prefs.db").string();
    auto s = OpenSqlitePrefStore(file);
    ASSERT_NE(s, nullptr);
    s->SetString("a", "1");
    s->SetString("b", "1");
    s->SaveInBackground();
    EXPECT_EQ(s->GetString("a", ""), "1");  // readable while the commit runs
    s->SetString("b", "2");                  // newer than the commit under way
    EXPECT_EQ(WaitForBackground(*s), std::optional<bool>(true));
    EXPECT_EQ(s->GetString("b", ""), "2");
    // A second store on the same file sees only what was committed, while s would also show its
    // own pending writes.
    EXPECT_EQ(OpenSqlitePrefStore(file)->GetString("a", ""), "1");
    EXPECT_EQ(OpenSqlitePrefStore(file)->GetString("b", ""), "1");  // "2" is not saved yet
    ASSERT_TRUE(s->Save());

    // Another program holds the write lock: the commit fails after its wait.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // Takes the write lock at once, without having to change anything; a plain BEGIN would leave
    // it free until the first write.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->SetString("a", "3");
    s->SetString("c", "3");
    s->SaveInBackground();
    // Set after the batch holding "3" was handed over. When that batch fails and returns to
    // pending, it must bring back a as "3" but leave this newer value in place.
    s->SetString("c", "4");
    EXPECT_EQ(WaitForBackground(*s), std::optional<bool>(false));
    EXPECT_EQ(s->GetString("a", ""), "3");
    EXPECT_EQ(s->GetString("c", ""), "4");
    // The lock has to be released first, or the Save below would run into it too.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_TRUE(s->Save());  // the failed batch went back to pending, under the newer write
    auto reopened = OpenSqlitePrefStore(file);
    EXPECT_EQ(reopened->GetString("a", ""), "3");
    EXPECT_EQ(reopened->GetString("c", ""), "4");

    // Closing waits for a commit under way: it was a save already made.
    s->SetString("d", "5");
    s->SaveInBackground();
    // No result is collected before closing, so the value can be in the file only if the close let
    // the commit finish.
    s.reset();
    EXPECT_EQ(OpenSqlitePrefStore(file)->GetString("d", ""), "5");
}

}  // namespace
}  // namespace ew
