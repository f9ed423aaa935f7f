// How large each workload is. The suite's defaults are the sizes it reports; a smaller scale
// lets a quick run check that every benchmark still works.
#pragma once

#include <algorithm>
#include <cstddef>

namespace lumox_bench {

struct workload_sizes {
    std::size_t records = 100'000;
    std::size_t graph_nodes = 100'000;
    std::size_t array_length = 10'000'000;
    std::size_t strings = 1'000'000;
    std::size_t map_items = 200'000;
    std::size_t tree_nodes = 265'000;

    /// Every size multiplied by `scale`, at least one element each.
    static workload_sizes scaled(double scale) noexcept {
        const workload_sizes full;
        const auto times = [scale](std::size_t n) {
            const auto scaled_size = static_cast<std::size_t>(static_cast<double>(n) * scale);
            return std::max<std::size_t>(1, scaled_size);
        };
        return {times(full.records), times(full.graph_nodes), times(full.array_length),
                times(full.strings), times(full.map_items),   times(full.tree_nodes)};
    }
};

/// The sizes of this run; set once by `main` before the first workload is built.
inline workload_sizes& configured_sizes() noexcept {
    static workload_sizes sizes;
    return sizes;
}

}  // namespace lumox_bench
