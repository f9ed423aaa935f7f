// A copy of a few bytes without a call to memcpy: archives move many values and names of a
// few bytes each, and a call per copy costs more than the copy.
#pragma once

#include <cstddef>
#include <cstring>

#include "lumox/config.hpp"

namespace lumox {
namespace archive {
namespace detail {

// Inlined where the object is smaller than a branch's largest size, some compilers warn about
// that branch, not seeing that `count` bounds every copy in it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
/// Copies `count` bytes from `from` to `to` (which do not overlap). Up to 16 bytes move as two
/// fixed-size copies that may overlap each other, which compilers turn into plain loads and
/// stores; longer runs go to memcpy.
LUMOX_ALWAYS_INLINE void short_copy(void* to, const void* from, std::size_t count) noexcept {
    auto* const target = static_cast<unsigned char*>(to);
    const auto* const source = static_cast<const unsigned char*>(from);
    if (count > 16) {
        std::memcpy(target, source, count);
    } else if (count >= 8) {
        std::memcpy(target, source, 8);
        std::memcpy(target + count - 8, source + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(target, source, 4);
        std::memcpy(target + count - 4, source + count - 4, 4);
    } else if (count > 0) {
        target[0] = source[0];
        target[count / 2] = source[count / 2];
        target[count - 1] = source[count - 1];
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace detail
}  // namespace archive
}  // namespace lumox
