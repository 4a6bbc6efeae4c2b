// A game killed at any moment never loses a write whose call had returned: a child process writes increasing
// values and reports each finished write through a pipe, and is killed with SIGKILL at a random moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "StoreTestDir.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

using engine::KeyValueStore;

// Runs in the child: counts on from the last complete step forever, one int, string and float per step, in
// that order (the float last), and reports each completed step.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, int reportFd) {
    engine::Log::SetStderrEnabled(false);
    if (!KeyValueStore::OpenFile(dir)) _exit(2);
    for (std::int32_t n = static_cast<std::int32_t>(KeyValueStore::GetFloat("counter float")) + 1;; ++n) {
        KeyValueStore::SetInt("counter", n);
        KeyValueStore::SetString("counter text", std::to_string(n));
        KeyValueStore::SetFloat("counter float", static_cast<float>(n));
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(3);
    }
}

TEST(KeyValueStoreCrash, KilledWriterNeverLosesAnAcknowledgedWrite) {
    engine::Log::SetStderrEnabled(false);
    store_test::TempDir dir;
    ASSERT_TRUE(KeyValueStore::OpenFile(dir.path()));  // the file exists before the first kill
    KeyValueStore::Close();

    std::mt19937 random(20240611);
    // Most kills land in the write loop, timed from the child's first report; one trial in eight kills
    // without waiting, which lands during start-up and its recovery of the journal.
    std::uniform_int_distribution<long> delayUs(0, 3000);
    constexpr int kTrials = 400;
    int trialsWithWrites = 0;
    std::int32_t floor = 0;  // the highest step known to be complete on disk
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(dir.path(), fds[1]);
        }
        close(fds[1]);
        std::int32_t n = 0, acked = 0;
        if (random() % 8 != 0) {
            ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "writer failed to start";
            acked = n;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer stopped on its own: " << status;

        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) acked = n;
        close(fds[0]);
        if (acked > 0) ++trialsWithWrites;
        floor = std::max(floor, acked);

        engine::LogCapture log;
        ASSERT_TRUE(KeyValueStore::OpenFile(dir.path()));
        const std::int32_t counter = KeyValueStore::GetInt("counter");
        const std::int32_t text = std::stoi(KeyValueStore::GetString("counter text", "0"));
        const auto number = static_cast<std::int32_t>(KeyValueStore::GetFloat("counter float"));
        KeyValueStore::Close();
        EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
        // Everything acknowledged is there; at most the step in flight is partly there, in write order.
        EXPECT_GE(number, floor);
        EXPECT_GE(text, number);
        EXPECT_GE(counter, text);
        EXPECT_LE(counter, number + 1);
        if (HasFailure()) break;
        floor = number;
    }
    // Nearly every trial was killed in the middle of writing, or the test proves little.
    EXPECT_GT(trialsWithWrites, kTrials * 3 / 4);
    RecordProperty("steps_written", floor);
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
