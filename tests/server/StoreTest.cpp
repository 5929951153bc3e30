/*
 * Pins down what a store promises about accounts, saves, ranked resumes, score boards,
 * achievements and the maintenance flag. The StoreTest bodies run once for each backend listed at
 * the bottom, on a fresh database reached through _store. Where several server processes matter, a
 * test opens a second store with _backend->Open() and works on both, so the database is all they
 * share. The schema test stands apart: it drops tables directly in a SQLite file and then reopens
 * it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "StoreBackends.h"

namespace ew::test {
namespace {

using server::Account;
using server::Resume;
using server::SecretHash;

// Only the id and grwB vary. The other stats are fixed so that the combat power checked below has
// a known value, and the rank is left unset because PutResume chooses it.
Resume ResumeOf(const std::string& id, int grwB) {
    Resume r;
    r.id = id;
    r.alias = "용사";
    r.dt = "2026-01-01T00:00:00.000Z";
    r.grwB = grwB;
    r.hp = 40;
    r.pen = 3;
    r.resi = 2;
    r.skinID = 9;
    return r;
}

TEST_P(StoreTest, AccountsAreFoundByIdAndCodeAndKeepEverySecret) {
    ASSERT_TRUE(_store->CreateAccount({"a1", "첫째"}, {"s1", "h1"}, "code-1"));
    // The id and the code are each one account's only.
    EXPECT_FALSE(_store->CreateAccount({"a1", "다른"}, {"s2", "h2"}, "code-2"));
    // The id is new here and only the code repeats, so this refusal comes from the code alone.
    EXPECT_FALSE(_store->CreateAccount({"a2", "다른"}, {"s2", "h2"}, "code-1"));
    EXPECT_FALSE(_store->FindAccount("a2")) << "a refused account leaves nothing behind";

    _store->AddSecret("a1", {"s3", "h3"});
    const auto secrets = _store->Secrets("a1");
    ASSERT_EQ(secrets.size(), 2u);
    // Joining the hashes checks the order too: the secret given at creation comes first, then the
    // added one.
    EXPECT_EQ(secrets[0].hash + secrets[1].hash, "h1h3");

    ASSERT_TRUE(_store->SetAlias("a1", "새이름"));
    EXPECT_FALSE(_store->SetAlias("nobody", "x"));
    const auto byCode = _store->FindAccountByCode("code-1");
    ASSERT_TRUE(byCode);
    EXPECT_EQ(byCode->id, "a1");
    EXPECT_EQ(byCode->alias, "새이름");
    EXPECT_FALSE(_store->FindAccountByCode("code-9"));
    EXPECT_EQ(_store->CodeSalt(), _backend->Open()->CodeSalt()) << "every process hashes codes alike";
}

TEST_P(StoreTest, SavesComeBackByteForByteAndDeviceChangeSavesAreTakenOnce) {
    // Not JSON, not UTF-8, with a NUL: saves are bytes.
    const std::string odd = std::string("{\"a\" : 1,  b:[}\"\xff\xfe", 10) + std::string(1, '\0') + "끝 }";
    _store->PutCloudSave("a1", "first", "t1");
    _store->PutCloudSave("a1", odd, "t2");
    // Comparing std::string values covers the bytes after the NUL, so a store that handled the
    // save as a C string would fail here.
    EXPECT_EQ(_store->CloudSave("a1"), odd);
    EXPECT_FALSE(_store->CloudSave("a2"));

    _store->PutDcSave("a1", "용사", odd, "t3");
    EXPECT_EQ(_store->DcSave("a1"), odd);
    // Reading the save does not take it; only this call does. It returns true when there was a
    // save to take, and false below for an account without one.
    EXPECT_TRUE(_store->MarkDcTaken("a1"));
    EXPECT_FALSE(_store->DcSave("a1"));
    EXPECT_FALSE(_store->MarkDcTaken("a2"));
    _store->PutDcSave("a1", "용사", "again", "t4");
    EXPECT_EQ(_store->DcSave("a1"), "again") << "a new device-change save is not taken";

    _store->AddCorruptionReport("a1", "deserialization", odd, "t5");
    _store->AddCheckpoint("a1", "A", "t6");
    _store->AddCheckpoint("a1", "B", "t7");
    EXPECT_EQ(_store->CorruptionReportCount("a1"), 1);
    // Checkpoints come back in the order they were added.
    EXPECT_EQ(_store->Checkpoints("a1"), (std::vector<std::string>{"A", "B"}));
}

TEST_P(StoreTest, ResumesTakeTheNearestFreeRankAndMoveOnUpload) {
    const int board = 10;
    // With rank 5 taken by a, ranks 4 and 6 are equally near for b, and the lower number wins.
    // That leaves 6 for c. A wish of 99 becomes 10, the last rank of this board.
    EXPECT_EQ(_store->PutResume(ResumeOf("a", 100), 5, board), 5);
    EXPECT_EQ(_store->PutResume(ResumeOf("b", 100), 5, board), 4) << "ties go to the stronger side";
    EXPECT_EQ(_store->PutResume(ResumeOf("c", 100), 5, board), 6);
    EXPECT_EQ(_store->PutResume(ResumeOf("d", 100), 99, board), 10) << "clamped to the board";

    // Re-uploading gives up the old rank first.
    EXPECT_EQ(_store->PutResume(ResumeOf("a", 200), 1, board), 1);
    EXPECT_FALSE(_store->ResumeAtRank(5));
    const auto a = _store->ResumeById("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->rank, 1);
    EXPECT_EQ(a->grwB, 200);
    // For grwB 200 and hp 40 this is 200000 + 200 + 500 = 200700.
    EXPECT_EQ(a->CombatPower(), 200 * 1000 + 40 * 5 + 500);
    ASSERT_TRUE(_store->ResumeAtRank(4));
    EXPECT_EQ(_store->ResumeAtRank(4)->id, "b");

    // Ranks 1, 4, 6 and 10 are held by now, so these six uploads fill 2, 3, 5, 7, 8 and 9, and the
    // next player finds no free rank.
    for (int i = 0; i < 6; ++i) _store->PutResume(ResumeOf("f" + std::to_string(i), 1), 1, board);
    EXPECT_EQ(_store->PutResume(ResumeOf("late", 1), 1, board), 0) << "a full board keeps the resume without a rank";
    ASSERT_TRUE(_store->ResumeById("late"));
    EXPECT_EQ(_store->ResumeById("late")->rank, 0);
}

// Two server processes placing players at the same moment: each on its own
// store object (its own connections) on one database.
TEST_P(StoreTest, ConcurrentPlacementFromTwoProcessesNeverSharesARank) {
    auto second = _backend->Open();
    server::Store* stores[] = {_store.get(), second.get()};
    constexpr int kThreads = 6, kEach = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Some players upload twice, racing their own first upload.
                const std::string id = "p" + std::to_string(t % 4) + "-" + std::to_string(i);
                // Threads 4 and 5 reuse the ids of threads 0 and 1, so 90 uploads come from 60
                // players. They all ask for rank 500 to force them to compete for the same places.
                stores[t % 2]->PutResume(ResumeOf(id, 50), 500, 80000);
            }
        });
    }
    for (auto& th : threads) th.join();
    std::set<int> ranks;
    int held = 0;
    // Sixty players placed as near as possible to 500 reach about 30 ranks to either side, so this
    // window finds them all with room to spare.
    for (int r = 400; r <= 600; ++r) {
        if (auto res = _store->ResumeAtRank(r)) {
            ++held;
            ranks.insert(res->rank);
        }
    }
    // A player left on two ranks would push the count above 60, and two players on one rank would
    // bring it below, since a lookup returns one resume.
    EXPECT_EQ(held, 4 * kEach) << "one rank per player, however often it uploaded";
    EXPECT_EQ(static_cast<int>(ranks.size()), held);
}

// A board keeps each account's best; ranks count the accounts above, so ties
// share one, and rows list ties by who reached the score first.
TEST_P(StoreTest, BoardsKeepTheBestScoreAndRankOverAllAccounts) {
    for (const char* id : {"a", "b", "c", "d", "e"}) ASSERT_TRUE(_store->CreateAccount({id, std::string("용") + id}, {"s", "h"}, id));
    const std::string board = "leaderboard_lvl_scores";
    EXPECT_TRUE(_store->PutScore(board, "a", 50, 1));
    EXPECT_TRUE(_store->PutScore(board, "a", 70, 2));
    EXPECT_FALSE(_store->PutScore(board, "a", 60, 3)) << "a lower report keeps the best";
    EXPECT_FALSE(_store->PutScore(board, "a", 70, 4)) << "an equal one keeps the time it was first reached";
    EXPECT_EQ(_store->BestScore(board, "a"), 70);
    EXPECT_TRUE(_store->PutScore(board, "b", 90, 5));
    EXPECT_TRUE(_store->PutScore(board, "c", 70, 6));  // ties with a, reached later
    EXPECT_TRUE(_store->PutScore(board, "d", -5, 7));
    EXPECT_TRUE(_store->PutScore("other", "e", 1'000'000'000'000, 8)) << "another board is apart";
    EXPECT_EQ(_store->PutScore(board, "e", INT64_MAX, 9), true);
    // The largest 64-bit value must come back unchanged, so no step may narrow the score or pass
    // it through a double.
    EXPECT_EQ(_store->BestScore(board, "e"), INT64_MAX);

    struct Row {
        std::int64_t rank;
        std::string id;
        std::int64_t score;
        // The defaulted comparison lets whole pages be compared as vectors. Row leaves out the
        // alias, which is checked separately.
        bool operator==(const Row&) const = default;
    };
    auto rows = [](const server::BoardPage& p) {
        std::vector<Row> out;
        for (const auto& r : p.rows) out.push_back({r.rank, r.accountId, r.score});
        return out;
    };
    const auto top = _store->ReadBoard(board, "c", false, 10);
    // Four accounts stand above d, so its rank is 5 and rank 4 goes unused after the tie at 3.
    // Account a is listed before c because it reached 70 at time 2, and c at time 6.
    EXPECT_EQ(rows(top), (std::vector<Row>{{1, "e", INT64_MAX}, {2, "b", 90}, {3, "a", 70}, {3, "c", 70}, {5, "d", -5}}));
    ASSERT_TRUE(top.player);
    EXPECT_EQ(top.player->rank, 3);
    EXPECT_EQ(top.player->alias, "용c");
    EXPECT_EQ(top.rows[1].alias, "용b");

    EXPECT_EQ(rows(_store->ReadBoard(board, "c", false, 2)), (std::vector<Row>{{1, "e", INT64_MAX}, {2, "b", 90}}));
    // Centred on the player; a page at the end of the board is still full.
    EXPECT_EQ(rows(_store->ReadBoard(board, "a", true, 3)), (std::vector<Row>{{2, "b", 90}, {3, "a", 70}, {3, "c", 70}}));
    EXPECT_EQ(rows(_store->ReadBoard(board, "c", true, 1)), (std::vector<Row>{{3, "c", 70}}));
    // Nobody is below d, so the page of three moves up and takes both rows above it.
    EXPECT_EQ(rows(_store->ReadBoard(board, "d", true, 3)), (std::vector<Row>{{3, "a", 70}, {3, "c", 70}, {5, "d", -5}}));
    EXPECT_EQ(_store->ReadBoard(board, "d", true, 1).player->rank, 5);

    const auto stranger = _store->ReadBoard(board, "nobody", true, 2);
    EXPECT_FALSE(stranger.player);
    EXPECT_EQ(rows(stranger), (std::vector<Row>{{1, "e", INT64_MAX}, {2, "b", 90}})) << "no entry yet: from the top";
    EXPECT_TRUE(_store->ReadBoard("empty", "a", true, 5).rows.empty());
}

// One account reporting from two machines through two server processes at
// once: whatever the order, the board ends on the highest report.
TEST_P(StoreTest, RacingReportsOfOneAccountKeepTheHighest) {
    auto second = _backend->Open();
    server::Store* stores[] = {_store.get(), second.get()};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // The reports go up and down, and the highest comes early: t = 2 with i = 2 gives (74
            // + 22) % 97 = 96. Lower reports follow it from the same thread, so a store that kept
            // the latest report would not end on 96.
            for (int i = 0; i < 25; ++i) stores[t % 2]->PutScore("b", "a", (i * 37 + t * 11) % 97, t * 100 + i);
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(_store->BestScore("b", "a"), 96);
    // However many reports raced, the account has a single row.
    EXPECT_EQ(_store->ReadBoard("b", "a", true, 5).rows.size(), 1u);
}

TEST_P(StoreTest, AchievementsAreUnlockedOncePerAccount) {
    EXPECT_TRUE(_store->UnlockAchievement("a", "achievement_02", "t1"));
    EXPECT_TRUE(_store->UnlockAchievement("a", "achievement_01", "t2"));
    EXPECT_FALSE(_store->UnlockAchievement("a", "achievement_02", "t3"));
    EXPECT_TRUE(_store->UnlockAchievement("b", "achievement_02", "t4"));
    // The list follows the order of unlocking, not the names, and the refused repeat does not move
    // its entry.
    EXPECT_EQ(_store->Achievements("a"), (std::vector<std::string>{"achievement_02", "achievement_01"}));
    EXPECT_EQ(_backend->Open()->Achievements("b"), (std::vector<std::string>{"achievement_02"}));
    EXPECT_TRUE(_store->Achievements("c").empty());
}

TEST_P(StoreTest, MaintenanceIsSharedByEveryProcessOnTheStore) {
    // Opened before the flag changes, so a store that read the flag only on opening would fail the
    // checks below.
    auto second = _backend->Open();
    EXPECT_FALSE(second->Maintenance());
    _store->SetMaintenance(true);
    EXPECT_TRUE(second->Maintenance());
    _store->SetMaintenance(false);
    EXPECT_FALSE(second->Maintenance());
}

// A database of a server from before the boards: it gains their tables on
// start and keeps everything it had.
TEST(StoreSchema, AnOlderDatabaseGainsTheBoardTablesAndKeepsItsData) {
    StoreBackend sqlite("sqlite");
    ASSERT_TRUE(sqlite.Prepare());
    {
        auto store = sqlite.Open();
        ASSERT_TRUE(store->CreateAccount({"a1", "첫째"}, {"s1", "h1"}, "code-1"));
        store->PutCloudSave("a1", "save", "t1");
    }
    // Dropping the two tables leaves the file as a server without boards would have it. The
    // connection is a temporary that closes at the end of the statement, before the store is
    // opened again.
    for (const char* table : {"board_scores", "achievements"})
        server::OpenSqliteConn(sqlite.SqlitePath())->Query(std::string("DROP TABLE ") + table, {});
    {
        auto store = sqlite.Open();
        EXPECT_EQ(store->FindAccount("a1")->alias, "첫째");
        EXPECT_EQ(store->CloudSave("a1"), "save");
        // Both writes need the dropped tables, so they succeed only if opening the store created
        // them again.
        EXPECT_TRUE(store->PutScore("b", "a1", 5, 1));
        EXPECT_TRUE(store->UnlockAchievement("a1", "x", "t2"));
    }
}

// The lambda uses the backend's name as the test name suffix, so a name added here may hold only
// letters, digits and underscores. The postgres runs are skipped when EMBERWING_TEST_PG is unset
// or empty.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace ew::test
