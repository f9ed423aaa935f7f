// What every benchmark reports after its timed loop: bytes and items per second, the heap
// allocations per item, and the heap a run needs at its peak and keeps at its end.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "allocation_count.hpp"

namespace lumox_bench {

/// Starts counting the allocations and the heap of a timed loop when constructed; `report`
/// ends it. A loop whose iterations each start from the same heap (a load into a fresh object)
/// calls `next_iteration` before each, so that the peak is that of one iteration.
class run_report {
public:
    run_report() noexcept : allocations_before(allocations_so_far()) { start_heap(); }

    /// Measures the heap from here on against what is held now.
    void next_iteration() noexcept {
        end_iteration();
        start_heap();
    }

    /// Each iteration moved `bytes` bytes (the archive's or baseline's stream contents) and
    /// `items` items of the workload. `heap_peak` is the most bytes an iteration held at once
    /// beyond what it started with, `heap_kept` what the last one still holds at its end (for
    /// a load into a fresh object, the loaded object).
    void report(benchmark::State& state, std::size_t bytes, std::size_t items) {
        end_iteration();
        const double kept = static_cast<double>(heap_in_use()) - static_cast<double>(heap_before);
        const auto iterations = static_cast<std::int64_t>(state.iterations());
        state.SetBytesProcessed(iterations * static_cast<std::int64_t>(bytes));
        state.SetItemsProcessed(iterations * static_cast<std::int64_t>(items));
        const double item_total = static_cast<double>(iterations) * static_cast<double>(items);
        state.counters["allocs/item"] =
            static_cast<double>(allocations_so_far() - allocations_before) / item_total;
        state.counters["heap_peak"] = static_cast<double>(largest_peak);
        state.counters["heap_kept"] = kept;
    }

private:
    void start_heap() noexcept {
        heap_before = heap_in_use();
        restart_heap_peak();
    }
    void end_iteration() noexcept {
        largest_peak = std::max(largest_peak, heap_peak() - heap_before);
    }

    std::size_t allocations_before;
    std::size_t heap_before = 0;
    std::size_t largest_peak = 0;
};

}  // namespace lumox_bench
