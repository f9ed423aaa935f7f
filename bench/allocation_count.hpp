// Counts the heap allocations of the benchmark program and the bytes it holds, so that every
// benchmark can report how many allocations each item costs and how much memory a run needs.
#pragma once

#include <cstddef>

namespace lumox_bench {

/// The number of heap blocks this thread has allocated so far.
std::size_t allocations_so_far() noexcept;

/// The bytes this thread holds on the heap now, as the allocator sized the blocks.
std::size_t heap_in_use() noexcept;

/// The most bytes held at once since the last `restart_heap_peak()`.
std::size_t heap_peak() noexcept;

/// Starts a new peak from what is held now.
void restart_heap_peak() noexcept;

}  // namespace lumox_bench
