// libFuzzer entry point: every input is loaded as the rich graph by the xml input archive.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return lumox_fuzz::load_input<lumox::archive::xml_iarchive>(data, size);
}
