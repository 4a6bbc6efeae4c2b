/*
 * Checks which addresses Platform::OpenUrl accepts and how it hands them to the opener program.
 * The first test switches launching off and looks only at the verdict, the recorded address and
 * the log. The others launch for real, one through a script that writes down its arguments and one
 * through a path that does not exist. The opener and the launch switch are static settings, so the
 * fixture resets them after each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "ServicesTestDir.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace {

using engine::LogLevel;
using engine::Platform;

// Refusals and failed launches log warnings on purpose, so stderr output is turned off; LogCapture
// still sees the entries.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override {
        Platform::SetOpenerForTests("");
        Platform::SetLaunchEnabled(true);
    }
};

TEST_F(OpenUrlTest, AcceptsOnlyPlainHttpsAddresses) {
    // With launching off, OpenUrl still judges and records the address but starts no program.
    Platform::SetLaunchEnabled(false);
    // Shell characters such as ; $ ` and | are allowed, because the address is passed on as an
    // argument and not as a command line.
    const std::string accepted[] = {
        "https://example.com",
        "https://example.com/path?q=1&r=2#frag",
        "https://play.example.com/store/apps/details?id=com.example.game",
        "https://x.y/a;b$(touch%20z)'\"`|&&<>",
        "https://x.y/%E2%82%AC",
    };
    for (const auto& url : accepted) {
        engine::LogCapture log;
        EXPECT_TRUE(Platform::OpenUrl(url)) << url;
        EXPECT_EQ(Platform::LastAcceptedUrl(), url);
        EXPECT_TRUE(log.entries().empty()) << url;
    }

    // A copy of the last accepted address, against which each refusal is compared.
    const std::string last = Platform::LastAcceptedUrl();
    // The scheme must match in lower case and at the very start. The entry with an embedded NUL
    // needs its explicit length, 19 + 1 + 4 = 24; without it the string would end at the NUL and
    // become an acceptable address.
    const std::string refused[] = {
        "",
        "http://example.com",
        "HTTPS://example.com",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "--help",
        "-https://example.com",
        " https://example.com",
        "https://",
        "https:///etc/passwd",
        "https://exa mple.com",
        "https://example.com\n--new-window",
        "https://ex\tample.com",
        "https://example.com\x7f",
        std::string("https://example.com\0evil", 24),
        "https://\xC3\xA9xample.com",
        "https://example.com/" + std::string(3000, 'a'),
    };
    for (const auto& url : refused) {
        engine::LogCapture log;
        EXPECT_FALSE(Platform::OpenUrl(url)) << url;
        ASSERT_EQ(log.entries().size(), 1u) << url;
        EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.entries()[0].text.find('\n'), std::string::npos) << "the warning is one line";
        EXPECT_EQ(Platform::LastAcceptedUrl(), last) << "refused addresses are not recorded";
    }
}

// A stand-in opener that writes how many arguments it got, then each one in brackets.
std::filesystem::path WriteFakeOpener(const std::filesystem::path& dir, const std::filesystem::path& out) {
    std::filesystem::path script = dir / "fake-opener";
    // The script writes to a .part file and renames it once finished, so the final name never
    // holds half an output.
    services_test::WriteFile(script,
                             "#!/bin/sh\n"
                             "{ echo \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" +
                                 out.string() +
                                 ".part'\n"
                                 "mv '" +
                                 out.string() + ".part' '" + out.string() + "'\n");
    // The script needs its execute bit to be started as a program.
    chmod(script.c_str(), 0755);
    return script;
}

TEST_F(OpenUrlTest, TheOpenerGetsTheAddressAsExactlyOneArgument) {
    services_test::TempDir dir;
    const auto out = dir.path() / "argv.txt";
    Platform::SetOpenerForTests(WriteFakeOpener(dir.path(), out).string());
    const std::string touched = (dir.path() / "pwned").string();

    const std::string urls[] = {
        "https://example.com/?a=1;touch%20" + touched,
        "https://example.com/$(touch%20" + touched + ")",
        "https://example.com/`touch%20" + touched + "`",
        "https://example.com/'\"quoted\"'",
        "https://example.com/a&&b||c|d>e<f",
    };
    for (const auto& url : urls) {
        // Without this, the output for the previous address could be read as the result for this
        // one.
        std::filesystem::remove(out);
        ASSERT_TRUE(Platform::OpenUrl(url)) << url;
        // The opener runs as a separate process, so its output can be read only once it has
        // finished.
        ASSERT_TRUE(Platform::WaitForOpeners(std::chrono::seconds(20)));
        // The leading 1 is the argument count; an address split at a special character would raise
        // it or change the bracketed text.
        EXPECT_EQ(services_test::ReadFile(out), "1\n[" + url + "]\n");
    }
    EXPECT_FALSE(std::filesystem::exists(touched)) << "no shell ever ran the address";

    // Every opener has been reaped: no children, zombie or otherwise, are left behind.
    errno = 0;
    // With WNOHANG, waitpid returns 0 while a child still runs and a process id for an unreaped
    // one. Only -1 with ECHILD means there are no children at all.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(OpenUrlTest, AnOpenerThatCannotStartIsOneWarning) {
    Platform::SetOpenerForTests("/nonexistent/brontal-opener");
    engine::LogCapture log;
    EXPECT_FALSE(Platform::OpenUrl("https://example.com"));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
    EXPECT_NE(log.entries()[0].text.find("/nonexistent/brontal-opener did not start"), std::string::npos)
        << log.entries()[0].text;
    // A failed start leaves nothing pending, so the wait succeeds.
    EXPECT_TRUE(Platform::WaitForOpeners(std::chrono::seconds(1)));
}

}  // namespace
