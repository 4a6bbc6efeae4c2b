#pragma once
// Platform: services of the desktop the game runs on.
#include <chrono>
#include <string>
#include <string_view>

namespace engine {

class Platform {
public:
    // Opens a web address in the desktop's browser through its opener (xdg-open), without waiting for it.
    // Only plain https:// addresses are accepted: no spaces, control or non-ASCII characters (percent-encode
    // them) and at most 2048 characters. The address reaches the opener as its one argument — no shell ever
    // sees it. A refused address, or an opener that cannot be started, logs one warning and returns false.
    static bool OpenUrl(std::string_view url);

    // Why url would be refused, or nullptr when OpenUrl accepts it.
    static const char* UrlRefusalReason(std::string_view url);

    // The last address OpenUrl accepted ("" before any).
    static const std::string& LastAcceptedUrl();

    // When off, accepted addresses are only recorded, nothing is started (headless runs and game tests).
    static void SetLaunchEnabled(bool enabled);
    // Runs path (searched on PATH when it has no '/') instead of xdg-open; an empty path restores xdg-open.
    static void SetOpenerForTests(std::string_view path);
    // Waits until every opener started so far has exited and been reaped; false if timeout passed first.
    static bool WaitForOpeners(std::chrono::milliseconds timeout);

    // Makes the heap keep the memory it is given back and hand it out again, big blocks too, instead of
    // returning them to the system and mapping fresh ones (whose every page costs a fault when first written).
    // For a run that builds a whole race in one burst and then keeps it, as a headless run does; its memory is
    // given back when it ends.
    static void KeepFreedMemory();
};

}  // namespace engine
