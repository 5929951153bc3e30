#include <gtest/gtest.h>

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
    EXPECT_FALSE(_store->CreateAccount({"a2", "다른"}, {"s2", "h2"}, "code-1"));
    EXPECT_FALSE(_store->FindAccount("a2")) << "a refused account leaves nothing behind";

    _store->AddSecret("a1", {"s3", "h3"});
    const auto secrets = _store->Secrets("a1");
    ASSERT_EQ(secrets.size(), 2u);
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
    EXPECT_EQ(_store->CloudSave("a1"), odd);
    EXPECT_FALSE(_store->CloudSave("a2"));

    _store->PutDcSave("a1", "용사", odd, "t3");
    EXPECT_EQ(_store->DcSave("a1"), odd);
    EXPECT_TRUE(_store->MarkDcTaken("a1"));
    EXPECT_FALSE(_store->DcSave("a1"));
    EXPECT_FALSE(_store->MarkDcTaken("a2"));
    _store->PutDcSave("a1", "용사", "again", "t4");
    EXPECT_EQ(_store->DcSave("a1"), "again") << "a new device-change save is not taken";

    _store->AddCorruptionReport("a1", "deserialization", odd, "t5");
    _store->AddCheckpoint("a1", "A", "t6");
    _store->AddCheckpoint("a1", "B", "t7");
    EXPECT_EQ(_store->CorruptionReportCount("a1"), 1);
    EXPECT_EQ(_store->Checkpoints("a1"), (std::vector<std::string>{"A", "B"}));
}

TEST_P(StoreTest, ResumesTakeTheNearestFreeRankAndMoveOnUpload) {
    const int board = 10;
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
    EXPECT_EQ(a->CombatPower(), 200 * 1000 + 40 * 5 + 500);
    ASSERT_TRUE(_store->ResumeAtRank(4));
    EXPECT_EQ(_store->ResumeAtRank(4)->id, "b");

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
                stores[t % 2]->PutResume(ResumeOf(id, 50), 500, 80000);
            }
        });
    }
    for (auto& th : threads) th.join();
    std::set<int> ranks;
    int held = 0;
    for (int r = 400; r <= 600; ++r) {
        if (auto res = _store->ResumeAtRank(r)) {
            ++held;
            ranks.insert(res->rank);
        }
    }
    EXPECT_EQ(held, 4 * kEach) << "one rank per player, however often it uploaded";
    EXPECT_EQ(static_cast<int>(ranks.size()), held);
}

TEST_P(StoreTest, MaintenanceIsSharedByEveryProcessOnTheStore) {
    auto second = _backend->Open();
    EXPECT_FALSE(second->Maintenance());
    _store->SetMaintenance(true);
    EXPECT_TRUE(second->Maintenance());
    _store->SetMaintenance(false);
    EXPECT_FALSE(second->Maintenance());
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace ew::test
