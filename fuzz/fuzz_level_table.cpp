// The career's level table: any text either reads or stops with one ContentError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/ContentError.h"
#include "content/LevelTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> tracks = {"sunpeak_speedway", "kestrel_pass", "coastline_grand_tour"};
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        content::LevelTable::Parse(text, "fuzz.json", tracks);
    } catch (const content::ContentError&) {
    }
    return 0;
}
