// The vehicle table: any text either reads or gives one error line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/VehicleDesign.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto table =
        content::VehicleTable::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!table && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
