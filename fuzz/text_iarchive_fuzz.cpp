// libFuzzer entry point: every input is loaded as the rich graph by the text input archive.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return lumox_fuzz::load_input<lumox::archive::text_iarchive>(data, size);
}
