// Input bindings: any text either reads or gives one error line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputMapping.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto mapping =
        engine::InputMapping::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!mapping && error.empty()) __builtin_trap();
    return 0;
}
