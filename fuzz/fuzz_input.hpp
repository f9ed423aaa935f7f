// How a fuzz target reads its input: the first byte chooses the archive flags, the rest is the
// archive, which is loaded as the rich graph. Shared by the targets and the corpus generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "rich_graph.hpp"

namespace lumox_fuzz {

/// The flags that the first byte of an input selects: every combination of the three.
inline unsigned int flags_of(std::uint8_t first) noexcept {
    return first & (lumox::archive::omit_header | lumox::archive::no_codecvt |
                    lumox::archive::check_end_tags);
}

/// Loads the archive in `data` (after its flags byte) with `IArchive`. A library exception is
/// a refused input; anything else escapes and the fuzzer reports it.
template <class IArchive>
int load_input(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string archive(reinterpret_cast<const char*>(data) + 1, size - 1);
    lumox_test::rich::load_graph<IArchive>(archive, flags_of(data[0]));
    return 0;
}

}  // namespace lumox_fuzz
