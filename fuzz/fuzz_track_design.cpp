// Track design files: any text either plans into a track or stops with one ContentError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/ContentError.h"
#include "content/TrackDesign.h"
#include "content/TrackPlanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        content::TrackPlanner::Plan(content::TrackDesign::Parse(text, "fuzz.json"));
    } catch (const content::ContentError&) {
    }
    return 0;
}
