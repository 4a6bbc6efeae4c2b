// Two copies of the game on one save folder: the second is told and keeps its progress in memory, and even
// without the lock an addition made by one copy is never overwritten by the other.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StoreTestDir.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteKeyValueBackend.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::SqliteKeyValueBackend;

class SharedFolder : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override {
        KeyValueStore::Close();
        engine::Log::SetStderrEnabled(true);
    }
    store_test::TempDir dir_;
};

TEST_F(SharedFolder, ASecondCopySaysSoAndKeepsItsProgressInMemory) {
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first copy: holds the folder until told to stop.
        close(ready[0]);
        close(done[1]);
        const bool opened = KeyValueStore::OpenFile(dir_.path());
        KeyValueStore::AddInt("Currency", 4);
        char c = opened ? 1 : 0;
        if (write(ready[1], &c, 1) != 1) _exit(3);
        if (read(done[0], &c, 1) != 1) _exit(4);
        KeyValueStore::Close();
        _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    char opened = 0;
    ASSERT_EQ(read(ready[0], &opened, 1), 1);
    ASSERT_EQ(opened, 1);

    {
        LogCapture log;
        EXPECT_FALSE(KeyValueStore::OpenFile(dir_.path()));
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_NE(log.entries()[0].text.find("Another copy of the game is using the save folder"), std::string::npos)
            << log.entries()[0].text;
        EXPECT_FALSE(KeyValueStore::IsPersistent());
        KeyValueStore::AddInt("Currency", 100);  // kept in memory only
    }

    char c = 1;
    ASSERT_EQ(write(done[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Once the first copy has closed, the folder is free and holds what that copy saved.
    ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
    EXPECT_EQ(KeyValueStore::GetInt("Currency"), 4);
}

TEST_F(SharedFolder, AdditionsFromTwoStoresOnOneFileAllCount) {
    // Two open stores on one file, as two copies without the lock would have: each has read "Currency" = 4
    // when it started.
    ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
    KeyValueStore::SetInt("Currency", 4);
    KeyValueStore::Close();
    auto first = SqliteKeyValueBackend::Open(dir_.path());
    auto second = SqliteKeyValueBackend::Open(dir_.path());
    ASSERT_TRUE(first && second);
    for (int i = 0; i < 3; ++i) {
        first->AddInt("Currency", 2, 0, 0, 1000);
        second->AddInt("Currency", 2, 0, 0, 1000);
    }
    EXPECT_EQ(second->AddInt("Currency", 0, 0, 0, 1000), 16);
    first.reset();
    second.reset();
    ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
    EXPECT_EQ(KeyValueStore::GetInt("Currency"), 16);
}

TEST_F(SharedFolder, AdditionsSaturateAtTheirLimits) {
    struct Case {
        std::int32_t start, delta, lo, hi, expected;
    };
    const Case cases[] = {
        {2147483647, 500, 0, 2147483647, 2147483647},
        {999999990, 500, 0, 999999999, 999999999},
        {-2147483647, -500, std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::min()},
        {10, -20, 0, 100, 0},
        {10, 5, 0, 100, 15},
    };
    ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
    for (const Case& c : cases) {
        KeyValueStore::SetInt("n", c.start);
        EXPECT_EQ(KeyValueStore::AddInt("n", c.delta, 0, c.lo, c.hi), c.expected) << c.start << " + " << c.delta;
        EXPECT_EQ(KeyValueStore::GetInt("n"), c.expected);
    }
}

// Writes made under one Batch reach the file together: a copy of the file taken while the batch is open
// holds none of them, one taken after holds all.
TEST_F(SharedFolder, ABatchReachesTheFileWhole) {
    ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
    KeyValueStore::SetString("BestTimeTrack", "01:02:03");
    KeyValueStore::SetFloat("BestTimeFloatTrack", 62.03f);
    auto onDisk = [&](const char* key) {
        auto reader = SqliteKeyValueBackend::Open(dir_.path());
        const engine::StoredValue* v = reader ? reader->Find(key) : nullptr;
        return v ? *v : engine::StoredValue(std::string("absent"));
    };
    {
        KeyValueStore::Batch batch;
        KeyValueStore::SetString("BestTimeTrack", "00:54:64");
        {
            KeyValueStore::Batch inner;  // nested: only the outer one commits
            KeyValueStore::SetFloat("BestTimeFloatTrack", 54.64f);
        }
        EXPECT_EQ(KeyValueStore::GetString("BestTimeTrack"), "00:54:64");  // reads see it at once
        EXPECT_EQ(std::get<std::string>(onDisk("BestTimeTrack")), "01:02:03");
        EXPECT_EQ(std::get<float>(onDisk("BestTimeFloatTrack")), 62.03f);
    }
    EXPECT_EQ(std::get<std::string>(onDisk("BestTimeTrack")), "00:54:64");
    EXPECT_EQ(std::get<float>(onDisk("BestTimeFloatTrack")), 54.64f);
}

}  // namespace
