// A full disk: writes fail with one warning, memory keeps the values for the rest of the run, what was on
// disk before stays intact, and once space is back the next write brings the file up to date.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "StoreTestDir.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
namespace fs = std::filesystem;

// A small RAM disk of its own; needs the right to mount (root in the test container).
class SmallDisk : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        fs::create_directories(disk_);
        if (mount("tmpfs", disk_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k,mode=0700") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted_ = true;
    }
    void TearDown() override {
        KeyValueStore::Close();
        if (mounted_) umount2(disk_.c_str(), MNT_DETACH);
        engine::Log::SetStderrEnabled(true);
    }

    // Takes every free byte of the disk.
    void Fill() {
        int fd = open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(fd, 0);
        static const char block[4096] = {};
        for (size_t chunk = sizeof block; chunk > 0; chunk /= 2)
            while (write(fd, block, chunk) == static_cast<ssize_t>(chunk)) {
            }
        EXPECT_EQ(errno, ENOSPC);
        close(fd);
    }
    void Free() { fs::remove(filler()); }
    fs::path filler() const { return disk_ / "filler"; }

    store_test::TempDir dir_;
    fs::path disk_ = dir_.path() / "disk";
    bool mounted_ = false;
};

const std::string kBig(6000, 'b');  // spills into new pages, so a write needs fresh space

TEST_F(SmallDisk, WritesFailOnceLoudlyAndKeepTheOldFileIntact) {
    ASSERT_TRUE(KeyValueStore::OpenFile(disk_));
    KeyValueStore::SetInt("Currency", 500);
    KeyValueStore::SetString("PlayerName", "Ana");
    Fill();

    LogCapture log;
    for (int i = 0; i < 30; ++i) {
        KeyValueStore::SetInt("Currency", 1000 + i);
        KeyValueStore::SetString("big " + std::to_string(i), kBig);
    }
    KeyValueStore::DeleteAll();
    KeyValueStore::SetFloat("MasterVolume", 0.5f);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.entries()[0].text.find("database or disk is full"), std::string::npos) << log.entries()[0].text;
    // The run goes on with what the player did.
    EXPECT_FALSE(KeyValueStore::HasKey("Currency"));
    EXPECT_EQ(KeyValueStore::GetFloat("MasterVolume"), 0.5f);
    KeyValueStore::Close();

    // Opening on the still-full disk may have to fall back to memory, but never shows half-written data.
    log.Clear();
    if (KeyValueStore::OpenFile(disk_)) {
        EXPECT_EQ(KeyValueStore::GetInt("Currency"), 500);
    }
    EXPECT_LE(log.entries().size(), 1u);
    KeyValueStore::Close();

    Free();
    log.Clear();
    ASSERT_TRUE(KeyValueStore::OpenFile(disk_));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(KeyValueStore::GetInt("Currency"), 500);
    EXPECT_EQ(KeyValueStore::GetString("PlayerName"), "Ana");
    EXPECT_FALSE(KeyValueStore::HasKey("big 0"));
    EXPECT_FALSE(KeyValueStore::HasKey("MasterVolume"));
}

TEST_F(SmallDisk, TheFirstWriteAfterSpaceReturnsSavesEverythingMemoryHeld) {
    ASSERT_TRUE(KeyValueStore::OpenFile(disk_));
    KeyValueStore::SetInt("Currency", 500);
    KeyValueStore::SetInt("UnlockedLevels", 3);
    Fill();
    LogCapture log;
    KeyValueStore::SetString("BestTimeTrack1", kBig);
    KeyValueStore::SetInt("Currency", 750);
    EXPECT_EQ(log.entries().size(), 1u);

    Free();
    KeyValueStore::SetInt("UnlockedLevels", 4);
    KeyValueStore::Close();

    ASSERT_TRUE(KeyValueStore::OpenFile(disk_));
    EXPECT_EQ(KeyValueStore::GetInt("Currency"), 750);
    EXPECT_EQ(KeyValueStore::GetInt("UnlockedLevels"), 4);
    EXPECT_EQ(KeyValueStore::GetString("BestTimeTrack1"), kBig);
    EXPECT_EQ(log.entries().size(), 1u);
}

}  // namespace
