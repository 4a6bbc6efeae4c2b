// Save files the game cannot trust are moved aside, with one warning, and a fresh store takes their place;
// damage SQLite can still read at least leaves a store that works.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <random>

#include "StoreTestDir.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using store_test::ReadBytes;
using store_test::TempDir;
using store_test::WriteBytes;
namespace fs = std::filesystem;

constexpr int kEntries = 300;  // enough for several pages of rows

std::string RandomBytes(std::mt19937& random, size_t n) {
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class DamagedFile : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
        for (int i = 0; i < kEntries; ++i) {
            const std::string key = "key " + std::to_string(i);
            if (i % 3 == 0) KeyValueStore::SetInt(key, i);
            if (i % 3 == 1) KeyValueStore::SetFloat(key, i * 0.25f);
            if (i % 3 == 2) KeyValueStore::SetString(key, "value " + std::to_string(i));
        }
        KeyValueStore::Close();
        good_ = ReadBytes(file());
        ASSERT_FALSE(fs::exists(file().string() + "-wal"));  // closing folded the journal in
    }
    void TearDown() override {
        KeyValueStore::Close();
        engine::Log::SetStderrEnabled(true);
    }

    fs::path file() const { return dir_.path() / "prefs.db"; }

    // After a reopen that started fresh: the store works and keeps what is written to it.
    void ExpectWorkingStore(int probe) {
        KeyValueStore::SetInt("probe", probe);
        KeyValueStore::Close();
        LogCapture log;
        ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
        EXPECT_EQ(KeyValueStore::GetInt("probe"), probe);
        EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
        KeyValueStore::Close();
    }

    TempDir dir_;
    std::string good_;
};

struct Damage {
    const char* name;
    std::function<void(const fs::path& file, const std::string& good)> apply;
};

TEST_F(DamagedFile, UnreadableOrForeignFilesAreMovedAsideAndAFreshStoreStarts) {
    std::mt19937 random(7);
    const Damage damages[] = {
        {"garbage", [&](const fs::path& f, const std::string&) { WriteBytes(f, RandomBytes(random, 8192)); }},
        {"zero length", [](const fs::path& f, const std::string&) { WriteBytes(f, ""); }},
        {"text file", [](const fs::path& f, const std::string&) { WriteBytes(f, "Currency=500\n"); }},
        {"cut inside the header", [](const fs::path& f, const std::string& g) { WriteBytes(f, g.substr(0, 60)); }},
        {"cut to half", [](const fs::path& f, const std::string& g) { WriteBytes(f, g.substr(0, g.size() / 2)); }},
        {"cut to the first page", [](const fs::path& f, const std::string& g) { WriteBytes(f, g.substr(0, 4096)); }},
        {"another program's database",
         [](const fs::path& f, const std::string&) {
             fs::remove(f);
             RunSql(f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         }},
        {"a later format of ours",
         [](const fs::path& f, const std::string&) { RunSql(f, "UPDATE meta SET value = 2 WHERE name = 'version'"); }},
        {"our tables missing", [](const fs::path& f, const std::string&) { RunSql(f, "DROP TABLE entries"); }},
        {"garbage with journal files",
         [&](const fs::path& f, const std::string&) {
             WriteBytes(f, RandomBytes(random, 4096));
             WriteBytes(f.string() + "-wal", RandomBytes(random, 5000));
             WriteBytes(f.string() + "-shm", RandomBytes(random, 32768));
         }},
    };
    int probe = 0;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        WriteBytes(file(), good_);
        damage.apply(file(), good_);
        const std::string damaged = ReadBytes(file());
        const bool hadWal = fs::exists(file().string() + "-wal");
        const std::string wal = hadWal ? ReadBytes(file().string() + "-wal") : "";

        LogCapture log;
        ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log.entries()[0].text.find("and started a fresh one"), std::string::npos) << log.entries()[0].text;
        EXPECT_FALSE(KeyValueStore::HasKey("key 0"));

        // The damaged file is kept as found, with its journal files (found, or made by the failed open)
        // beside it under the same name.
        auto aside = store_test::FilesStartingWith(dir_.path(), "prefs.corrupt-");
        ASSERT_GE(aside.size(), 1u);
        ASSERT_LE(aside.size(), 3u);
        EXPECT_EQ(ReadBytes(dir_.path() / aside[0]), damaged);
        for (size_t i = 1; i < aside.size(); ++i)
            EXPECT_TRUE(aside[i] == aside[0] + "-shm" || aside[i] == aside[0] + "-wal") << aside[i];
        if (hadWal) {
            EXPECT_EQ(ReadBytes(dir_.path() / (aside[0] + "-wal")), wal);
        }
        EXPECT_NE(log.entries()[0].text.find(aside[0]), std::string::npos);
        ExpectWorkingStore(++probe);
        for (const auto& name : aside) fs::remove(dir_.path() / name);
    }
}

TEST_F(DamagedFile, TwoBadFilesInOneSecondGetTheirOwnNames) {
    for (int round = 0; round < 2; ++round) {
        WriteBytes(file(), "not a database, round " + std::to_string(round));
        LogCapture log;
        ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
        KeyValueStore::Close();
    }
    auto aside = store_test::FilesStartingWith(dir_.path(), "prefs.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadBytes(dir_.path() / aside[0]), ReadBytes(dir_.path() / aside[1]));
}

// A garbage journal beside a sound file is not a valid log: SQLite ignores it and the data is intact.
TEST_F(DamagedFile, GarbageJournalBesideASoundFileKeepsTheData) {
    std::mt19937 random(11);
    WriteBytes(file().string() + "-wal", RandomBytes(random, 8192));
    LogCapture log;
    ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(KeyValueStore::GetInt("key 297"), 297);
    EXPECT_EQ(KeyValueStore::GetString("key 299"), "value 299");
}

// Rows whose type code or value the game cannot read count as absent; they are dropped with one warning,
// and the rest of the file is kept.
TEST_F(DamagedFile, UnreadableRowsAreDroppedOnceAndTheRestIsKept) {
    RunSql(file(),
           "UPDATE entries SET type = 9 WHERE key = 'key 0';"
           "UPDATE entries SET value = 'text' WHERE key = 'key 3';"      // an int holding text
           "UPDATE entries SET value = 5000000000 WHERE key = 'key 6';"  // an int beyond 32 bits
           "UPDATE entries SET value = x'00ff' WHERE key = 'key 2';");   // a string holding a blob
    for (int round = 0; round < 2; ++round) {
        LogCapture log;
        ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
        if (round == 0) {
            ASSERT_EQ(log.entries().size(), 1u);
            EXPECT_NE(log.entries()[0].text.find("Dropped 4 unreadable entries"), std::string::npos);
        } else {
            EXPECT_TRUE(log.entries().empty());
        }
        for (const char* key : {"key 0", "key 2", "key 3", "key 6"}) EXPECT_FALSE(KeyValueStore::HasKey(key));
        EXPECT_EQ(KeyValueStore::GetInt("key 9"), 9);
        EXPECT_EQ(KeyValueStore::GetFloat("key 1"), 0.25f);
        EXPECT_EQ(KeyValueStore::GetString("key 5"), "value 5");
        EXPECT_TRUE(store_test::FilesStartingWith(dir_.path(), "prefs.corrupt-").empty());
        KeyValueStore::Close();
    }
}

// A file cut short (a copy or a disk that lost its tail) keeps every row that can still be read, in a fresh
// file, with one warning that says how many; the damaged file is kept aside.
TEST_F(DamagedFile, ACutShortFileKeepsTheRowsThatCanStillBeRead) {
    WriteBytes(file(), good_.substr(0, good_.size() - 288));
    {
        LogCapture log;
        ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_NE(log.entries()[0].text.find("entries that could still be read"), std::string::npos)
            << log.entries()[0].text;
    }
    EXPECT_FALSE(store_test::FilesStartingWith(dir_.path(), "prefs.corrupt-").empty());
    // SQLite keeps no checksum per row, so a row on the cut page itself may come back with its value zeroed;
    // every row on the pages before it comes back as it was.
    int kept = 0;
    for (int i = 0; i < kEntries; ++i) {
        const std::string key = "key " + std::to_string(i);
        const bool same = i % 3 == 0   ? KeyValueStore::GetInt(key, -1) == i
                          : i % 3 == 1 ? KeyValueStore::GetFloat(key, -1) == i * 0.25f
                                       : KeyValueStore::GetString(key) == "value " + std::to_string(i);
        kept += same;
    }
    EXPECT_GT(kept, kEntries / 2);
    // The kept rows are in the new file for good.
    KeyValueStore::Close();
    LogCapture log;
    ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path()));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(KeyValueStore::HasKey("key 3"));
}

// Inputs the save-file fuzzer found: each opens into a working store with one warning, and leaks nothing
// (the sanitizer run checks that).
TEST(FuzzedSaveFiles, OpenIntoAWorkingStore) {
    engine::Log::SetStderrEnabled(false);
    for (const char* name : {"damaged_with_unreadable_rows.db"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        WriteBytes(dir.path() / "prefs.db", ReadBytes(fs::path(BR_TEST_DATA_DIR) / name));
        LogCapture log;
        ASSERT_TRUE(KeyValueStore::OpenFile(dir.path()));
        EXPECT_LE(log.entries().size(), 1u);
        KeyValueStore::SetInt("probe", 1);
        EXPECT_EQ(KeyValueStore::GetInt("probe"), 1);
        KeyValueStore::Close();
    }
    engine::Log::SetStderrEnabled(true);
}

// A game killed while making its first file leaves only a file under the temporary name; the next start
// clears it away and makes the save file whole, without calling anything damaged.
TEST(FirstSaveFile, AHalfMadeNewFileIsClearedAwayWithoutAWarning) {
    engine::Log::SetStderrEnabled(false);
    TempDir dir;
    WriteBytes(dir.path() / "prefs.db.new", "SQLite format 3");
    WriteBytes(dir.path() / "prefs.db.new-wal", "half");
    LogCapture log;
    ASSERT_TRUE(KeyValueStore::OpenFile(dir.path()));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.db.new"));
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.db.new-wal"));
    KeyValueStore::SetInt("Currency", 7);
    KeyValueStore::Close();
    ASSERT_TRUE(KeyValueStore::OpenFile(dir.path()));
    EXPECT_EQ(KeyValueStore::GetInt("Currency"), 7);
    KeyValueStore::Close();
    engine::Log::SetStderrEnabled(true);
}

// Random bytes overwritten anywhere: either the damage is detected (moved aside, fresh store) or SQLite can
// still read the file; in both cases the game gets a store that works and keeps its writes.
TEST_F(DamagedFile, RandomDamageNeverCrashesAndLeavesAWorkingStore) {
    std::mt19937 random(1234);
    int detected = 0;
    constexpr int kTrials = 150;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::string bytes = good_;
        const int spots = 1 + static_cast<int>(random() % 4);
        for (int s = 0; s < spots; ++s) {
            const size_t length = 1 + random() % 32;
            const size_t at = random() % (bytes.size() - length);
            for (size_t i = 0; i < length; ++i) bytes[at + i] = static_cast<char>(random() & 0xff);
        }
        WriteBytes(file(), bytes);

        LogCapture log;
        ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path())) << log.entries().at(0).text;
        const bool movedAside = !store_test::FilesStartingWith(dir_.path(), "prefs.corrupt-").empty();
        if (movedAside) {
            ++detected;
            ASSERT_EQ(log.entries().size(), 1u);
            EXPECT_NE(log.entries()[0].text.find("started a fresh one"), std::string::npos) << log.entries()[0].text;
        }
        ExpectWorkingStore(trial);
        for (const auto& name : store_test::FilesStartingWith(dir_.path(), "prefs.corrupt-"))
            fs::remove(dir_.path() / name);
        if (HasFailure()) break;
    }
    RecordProperty("detected", detected);
    EXPECT_GT(detected, 0);
}

}  // namespace
