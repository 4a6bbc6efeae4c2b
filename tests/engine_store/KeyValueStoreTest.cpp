// The store's contract, the same on every backend: typed round trips, mistyped reads, DeleteAll, reopening.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "StoreTestDir.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using store_test::TempDir;
namespace fs = std::filesystem;

enum class Backend { None, Memory, File };

// One row of test data. The type says which of the three value fields counts; the other two keep
// neutral values.
struct Entry {
    std::string key;
    enum { Int, Float, String } type;
    std::int32_t i = 0;
    float f = 0.0f;
    std::string s;
};

Entry I(std::string key, std::int32_t v) {
    return {std::move(key), Entry::Int, v, 0.0f, {}};
}
Entry F(std::string key, float v) {
    return {std::move(key), Entry::Float, 0, v, {}};
}
Entry S(std::string key, std::string v) {
    return {std::move(key), Entry::String, 0, 0.0f, std::move(v)};
}

std::vector<Entry> Table() {
    using L = std::numeric_limits<std::int32_t>;
    using FL = std::numeric_limits<float>;
    // Holds the edge values of each type. The string with a zero byte is built with its length, 3,
    // because a plain literal would stop after "a". Keys must stay distinct, as a later row would
    // overwrite an earlier one and the read-back would fail.
    return {
        I("Currency", 0),
        I("UnlockedLevels", 30),
        I("negative", -1),
        I("int max", L::max()),
        I("int min", L::min()),
        F("MasterVolume", 0.35f),
        F("negative zero", -0.0f),
        F("denormal", FL::denorm_min()),
        F("float max", FL::max()),
        F("minus infinity", -FL::infinity()),
        F("nan", FL::quiet_NaN()),
        S("PlayerName", "Brontäl 🏁 Räcer"),
        S("empty", ""),
        S("embedded nul", std::string("a\0b", 3)),
        S("long", std::string(100000, 'x')),
        I("", 7),  // the empty key is a key like any other
        S(std::string(300, 'k'), "long key"),
    };
}

// Comparing bytes tells -0.0 from 0.0, which == would treat as equal. NaN never equals itself and
// has many bit patterns, so any NaN is accepted for any other.
bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// Picks the setter from the row's type, so a row is stored under exactly one type.
void WriteAll(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        switch (e.type) {
            case Entry::Int:
                KeyValueStore::SetInt(e.key, e.i);
                break;
            case Entry::Float:
                KeyValueStore::SetFloat(e.key, e.f);
                break;
            case Entry::String:
                KeyValueStore::SetString(e.key, e.s);
                break;
        }
    }
}

// Every entry reads back exactly with its own type and as absent with the other two.
void ExpectAll(const std::vector<Entry>& entries) {
    // These defaults appear nowhere in the table, so getting one back proves that the store found
    // no value of the asked type. A default of 0, for instance, would look the same as the stored
    // "Currency".
    const std::int32_t noInt = -424242;
    const float noFloat = -4.5f;
    const std::string noString = "<absent>";
    for (const Entry& e : entries) {
        // Cut to 20 characters so that the 300-character key doesn't flood a failure message.
        SCOPED_TRACE("key '" + e.key.substr(0, 20) + "'");
        EXPECT_TRUE(KeyValueStore::HasKey(e.key));
        EXPECT_EQ(KeyValueStore::GetInt(e.key, noInt), e.type == Entry::Int ? e.i : noInt);
        if (e.type == Entry::Float)
            EXPECT_TRUE(SameFloat(KeyValueStore::GetFloat(e.key, noFloat), e.f)) << KeyValueStore::GetFloat(e.key);
        else
            EXPECT_EQ(KeyValueStore::GetFloat(e.key, noFloat), noFloat);
        EXPECT_EQ(KeyValueStore::GetString(e.key, noString), e.type == Entry::String ? e.s : noString);
    }
}

// Runs each test below once per Backend, so the same expectations hold for all three. The store is
// static, so every run opens its backend in SetUp and closes it in TearDown.
class StoreBackends : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        Open();
    }
    void TearDown() override {
        KeyValueStore::Close();
        engine::Log::SetStderrEnabled(true);
    }

    void Open() {
        switch (GetParam()) {
            case Backend::None:
                // Closing leaves no backend chosen; the tests then expect reads and writes to work
                // just as they do in memory.
                KeyValueStore::Close();
                break;
            case Backend::Memory:
                KeyValueStore::UseMemory();
                break;
            case Backend::File:
                // Neither "nested" nor "data" has been made at the first call, so opening has to
                // create the whole path.
                ASSERT_TRUE(KeyValueStore::OpenFile(dir_.path() / "nested" / "data"));
                break;
        }
    }
    // A file store is closed and opened again; memory stores have nothing to reopen.
    void Reopen() {
        if (GetParam() != Backend::File) return;
        KeyValueStore::Close();
        Open();
    }

    TempDir dir_;
    // A member, so it exists before SetUp runs and also sees whatever opening the store logs.
    LogCapture log_;
};

TEST_P(StoreBackends, EveryValueReadsBackOnlyWithItsOwnType) {
    const auto table = Table();
    WriteAll(table);
    // Writes the same 7 that the table holds for the empty key, so the table still describes the
    // store afterwards.
    KeyValueStore::SetInt(std::string_view(), 7);  // a view with no pointer is the empty key too
    ExpectAll(table);
    // For the file backend the second check reads what was saved to disk, not what the first
    // session still had in memory.
    Reopen();
    ExpectAll(table);
    EXPECT_EQ(KeyValueStore::IsPersistent(), GetParam() == Backend::File);
    EXPECT_TRUE(log_.entries().empty());
}

TEST_P(StoreBackends, OverwritingChangesTheType) {
    KeyValueStore::SetInt("AutoAcceleration", 1);
    KeyValueStore::SetString("AutoAcceleration", "True");
    KeyValueStore::SetFloat("Laps", 3.0f);
    KeyValueStore::SetInt("Laps", 5);
    // The first pass checks the values right after writing, the second after a reopen, so an old
    // type left behind in the file would show up.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(KeyValueStore::GetInt("AutoAcceleration", -1), -1);
        EXPECT_EQ(KeyValueStore::GetString("AutoAcceleration"), "True");
        EXPECT_EQ(KeyValueStore::GetFloat("Laps", -1.0f), -1.0f);
        EXPECT_EQ(KeyValueStore::GetInt("Laps"), 5);
        Reopen();
    }
}

TEST_P(StoreBackends, DeleteAllLeavesOnlyLaterWrites) {
    WriteAll(Table());
    KeyValueStore::DeleteAll();
    // This key is not in the table, so the loop below can demand that every table key is gone. It
    // is written after the delete to show that the store still accepts and keeps new values.
    KeyValueStore::SetInt("SelectedVehicle", 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Entry& e : Table()) EXPECT_FALSE(KeyValueStore::HasKey(e.key)) << e.key.substr(0, 20);
        // Absent keys read as the neutral value or the caller's default.
        EXPECT_EQ(KeyValueStore::GetInt("UnlockedLevels"), 0);
        EXPECT_EQ(KeyValueStore::GetInt("UnlockedLevels", 1), 1);
        EXPECT_EQ(KeyValueStore::GetFloat("MasterVolume"), 0.0f);
        EXPECT_EQ(KeyValueStore::GetFloat("MasterVolume", 1.0f), 1.0f);
        EXPECT_EQ(KeyValueStore::GetString("PlayerName"), "");
        EXPECT_EQ(KeyValueStore::GetString("PlayerName", "Player"), "Player");
        EXPECT_TRUE(KeyValueStore::HasKey("SelectedVehicle"));
        // The stored value is 0, the same as the neutral value, so a default of -1 is needed to
        // tell it from an absent key.
        EXPECT_EQ(KeyValueStore::GetInt("SelectedVehicle", -1), 0);
        Reopen();
    }
}

// The prefix is empty, so the returned name alone marks the variant, as in
// StoreBackends.OverwritingChangesTheType/Memory. GoogleTest needs these names to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(, StoreBackends, ::testing::Values(Backend::None, Backend::Memory, Backend::File),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Backend::None:
                                     return "NoneOpened";
                                 case Backend::Memory:
                                     return "Memory";
                                 case Backend::File:
                                     return "SqliteFile";
                             }
                             // Not reached for the three enumerators; it gives the lambda a return
                             // value on every path.
                             return "";
                         });

// Places where no save file can live: the store says so once and keeps working in memory.
TEST(KeyValueStoreOpen, UnusableLocationFallsBackToMemoryWithOneWarning) {
    engine::Log::SetStderrEnabled(false);
    TempDir dir;
    // A plain file can't have children, so the folder "sub" can't be created beneath it.
    store_test::WriteBytes(dir.path() / "plain-file", "not a folder");
    // Here the folder is usable, but a directory already occupies the name of the save file.
    fs::create_directories(dir.path() / "db-is-folder" / "prefs.db");
    for (const fs::path& where : {dir.path() / "plain-file" / "sub", dir.path() / "db-is-folder"}) {
        SCOPED_TRACE(where.string());
        LogCapture log;
        EXPECT_FALSE(KeyValueStore::OpenFile(where));
        EXPECT_FALSE(KeyValueStore::IsPersistent());
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log.entries()[0].text.find("progress is kept only until the game closes"), std::string::npos);
        KeyValueStore::SetInt("Currency", 12);
        EXPECT_EQ(KeyValueStore::GetInt("Currency"), 12);
        // Still the single warning from opening: using the store in memory adds no more.
        EXPECT_EQ(log.entries().size(), 1u);
    }
    // The failed open must leave the directory in its place, neither removed nor moved aside.
    EXPECT_TRUE(fs::is_directory(dir.path() / "db-is-folder" / "prefs.db"));
    KeyValueStore::Close();
    engine::Log::SetStderrEnabled(true);
}

// Restores one environment variable when it goes out of scope.
class EnvVar {
public:
    // The old value is copied because the pointer from getenv may not survive a later change to
    // the environment. The name is kept only as a pointer, so it must outlive the object, as a
    // literal does.
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* v = getenv(name)) old_ = v;
    }
    // An empty old_ means the variable was unset, so it is unset again; one that was set to "" is
    // restored as "".
    ~EnvVar() { Set(old_ ? old_->c_str() : nullptr); }
    void Set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(KeyValueStoreOpen, DefaultDirectoryFollowsXdgDataHome) {
    // Both are saved before any change and restored on leaving the test, even if a check fails.
    EnvVar xdg("XDG_DATA_HOME"), home("HOME");
    home.Set("/home/racer");
    // A null xdg stands for an unset variable. Unset, empty and relative values all lead to the
    // folder under HOME; only the absolute "/data/xdg" is used itself, with "brontal-race" added.
    struct Case {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/data/xdg/brontal-race"},
        {nullptr, "/home/racer/.local/share/brontal-race"},
        {"", "/home/racer/.local/share/brontal-race"},
        {"relative/dir", "/home/racer/.local/share/brontal-race"},  // relative values are invalid
    };
    for (const Case& c : cases) {
        xdg.Set(c.xdg);
        EXPECT_EQ(KeyValueStore::DefaultDirectory(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
