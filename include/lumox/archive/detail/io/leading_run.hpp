// Runs of one character skipped a word at a time: the indentation that the XML and JSON writers
// put before each line is read without a loop over its characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lumox {
namespace archive {
namespace detail {

/// How many of the 8 characters at `p` are `c` before the first that is not.
inline std::size_t leading_run(const char* p, char c) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    // Zero bytes where the run is.
    const std::uint64_t others = word ^ (0x0101010101010101u * static_cast<unsigned char>(c));
    if (others == 0) return 8;
#if defined(__GNUC__)
    // The first character is the word's lowest byte on a little-endian host, its highest on a
    // big-endian one.
    const int zero_bits =
        __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? __builtin_clzll(others) : __builtin_ctzll(others);
    return static_cast<std::size_t>(zero_bits) / 8;
#else
    std::size_t run = 0;
    while (p[run] == c) ++run;
    return run;
#endif
}

/// Where the run of `c` that [first, last) starts with ends.
inline const char* skip_run(const char* first, const char* last, char c) noexcept {
    const char* p = first;
    while (last - p >= 8) {
        const std::size_t run = leading_run(p, c);
        p += run;
        if (run != 8) return p;
    }
    while (p != last && *p == c) ++p;
    return p;
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
