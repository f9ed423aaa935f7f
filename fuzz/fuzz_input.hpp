// How a fuzz target reads its input: the first byte chooses the archive flags, the rest is the
// archive. Shared by the targets and the seed writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lumox/archive/basic_archive.hpp"

namespace lumox_fuzz {

/// The flags that the first byte of an input selects: every combination of the three.
inline unsigned int flags_of(std::uint8_t first) noexcept {
    return first & (lumox::archive::omit_header | lumox::archive::no_codecvt |
                    lumox::archive::check_end_tags);
}

/// Hands the archive in `data` (after its flags byte) and the flags to `load(archive, flags)`.
template <class Load>
int load_input(const std::uint8_t* data, std::size_t size, Load load) {
    if (size == 0) return 0;
    const std::string archive(reinterpret_cast<const char*>(data) + 1, size - 1);
    load(archive, flags_of(data[0]));
    return 0;
}

}  // namespace lumox_fuzz
