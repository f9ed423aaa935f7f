// What every benchmark reports after its timed loop: bytes and items per second, and the heap
// allocations per item.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "allocation_count.hpp"

namespace lumox_bench {

/// Starts counting the allocations of a timed loop when constructed; `report` ends it.
class run_report {
public:
    run_report() noexcept : allocations_before(allocations_so_far()) {}

    /// Each iteration moved `bytes` bytes (the archive's or baseline's stream contents) and
    /// `items` items of the workload.
    void report(benchmark::State& state, std::size_t bytes, std::size_t items) const {
        const auto iterations = static_cast<std::int64_t>(state.iterations());
        state.SetBytesProcessed(iterations * static_cast<std::int64_t>(bytes));
        state.SetItemsProcessed(iterations * static_cast<std::int64_t>(items));
        const double item_total = static_cast<double>(iterations) * static_cast<double>(items);
        state.counters["allocs/item"] =
            static_cast<double>(allocations_so_far() - allocations_before) / item_total;
    }

private:
    std::size_t allocations_before;
};

}  // namespace lumox_bench
