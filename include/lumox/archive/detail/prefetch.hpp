// A hint to the processor that memory will be read soon, for the saves whose lookups miss the
// caches: asked early, the memory arrives while other work goes on.
#pragma once

namespace lumox {
namespace archive {
namespace detail {

/// Starts bringing the cache line that holds `address` into the caches; reads nothing and never
/// faults, whatever `address` is (null included). Does nothing on compilers without the hint.
inline void prefetch_line(const void* address) noexcept {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
