#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::string_view kScheme = "https://";
constexpr size_t kMaxUrlLength = 2048;
constexpr const char* kDefaultOpener = "xdg-open";

struct OpenerState {
    std::string opener = kDefaultOpener;
    std::string lastAccepted;
    bool launchEnabled = true;
    // Openers started but not yet reaped; reaper threads count down.
    std::mutex mutex;
    std::condition_variable reaped;
    int running = 0;
};

// Never destroyed: detached reaper threads may still touch it while the program exits.
OpenerState& State() {
    static OpenerState* state = new OpenerState;
    return *state;
}

// The address as it may appear in a log line: control characters shown as '?'.
std::string Printable(std::string_view url) {
    std::string out(url.substr(0, 200));
    for (char& c : out) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    if (url.size() > 200) out += "...";
    return out;
}

// Waits for one opener so it never lingers as a zombie. waitpid on its own pid leaves other children alone.
void Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    OpenerState& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    --st.running;
    st.reaped.notify_all();
}

// Starts opener with url as its only argument. Returns 0 or an errno value.
int Spawn(const std::string& opener, const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);

    // The opener reads nothing from us and inherits none of our files (save data, audio devices).
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    // A clean signal set-up, whatever the game has blocked or ignored.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = opener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);

    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return error;

    OpenerState& st = State();
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        ++st.running;
    }
    try {
        std::thread(Reap, pid).detach();
    } catch (const std::system_error&) {
        // No thread to spare: wait here instead. The opener hands the address on and exits promptly.
        Reap(pid);
    }
    return 0;
}

}  // namespace

const char* Platform::UrlRefusalReason(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (url.front() == '-') return "it starts with '-'";
    if (url.size() > kMaxUrlLength) return "it is longer than 2048 characters";
    if (url.substr(0, kScheme.size()) != kScheme) return "only https:// addresses are opened";
    if (url.size() == kScheme.size()) return "it names no site";
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return "it contains a control character";
        if (u == ' ') return "it contains a space";
        if (u >= 0x80) return "it contains non-ASCII characters (percent-encode them)";
    }
    if (url[kScheme.size()] == '/') return "it names no site";
    return nullptr;
}

bool Platform::OpenUrl(std::string_view url) {
    if (const char* reason = UrlRefusalReason(url)) {
        Log::Warning("Not opening \"" + Printable(url) + "\": " + reason + ".");
        return false;
    }
    OpenerState& st = State();
    st.lastAccepted.assign(url);
    if (!st.launchEnabled) return true;

    if (int error = Spawn(st.opener, st.lastAccepted)) {
        Log::Warning("Could not open \"" + st.lastAccepted + "\": " + st.opener + " did not start (" +
                     std::strerror(error) + ").");
        return false;
    }
    return true;
}

const std::string& Platform::LastAcceptedUrl() {
    return State().lastAccepted;
}

void Platform::SetLaunchEnabled(bool enabled) {
    State().launchEnabled = enabled;
}

void Platform::SetOpenerForTests(std::string_view path) {
    State().opener = path.empty() ? std::string(kDefaultOpener) : std::string(path);
}

bool Platform::WaitForOpeners(std::chrono::milliseconds timeout) {
    OpenerState& st = State();
    std::unique_lock<std::mutex> lock(st.mutex);
    return st.reaped.wait_for(lock, timeout, [&] { return st.running == 0; });
}

void Platform::KeepFreedMemory() {
    // Blocks up to the largest the heap may serve (32 MB) come from it rather than from a mapping of their own;
    // nothing is trimmed off its top; it grows 16 MB at a time.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}

}  // namespace engine
