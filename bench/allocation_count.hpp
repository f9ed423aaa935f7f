// Counts the heap allocations of the benchmark program, so that every benchmark can report how
// many allocations each saved or loaded item costs.
#pragma once

#include <cstddef>

namespace lumox_bench {

/// The number of `operator new` calls this thread has made so far.
std::size_t allocations_so_far() noexcept;

}  // namespace lumox_bench
