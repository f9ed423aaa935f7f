// The timed loop of every load benchmark, archives and baselines alike: into a fresh object each
// iteration, as a program loads a file, or into the same object, as a program reloads its state.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <optional>
#include <utility>

#include "run_report.hpp"

namespace lumox_bench {

/// What a load benchmark loads into.
enum class load_target {
    fresh,   // a new, empty object each iteration
    reused,  // the object the previous iteration loaded
};

/// The operation name a load benchmark is registered under.
constexpr const char* load_operation(load_target target) noexcept {
    return target == load_target::fresh ? "load" : "reload";
}

/// Times `load(object)` once per iteration, `bytes` read each time, then checks that the last
/// load gave back the workload's data. A fresh object's predecessor is freed while the clock
/// stands, so that only the load is timed and the heap figures are those of one load.
template <class Workload, class Load>
void time_loads(benchmark::State& state, load_target target, std::size_t bytes, Load&& load) {
    std::optional<typename Workload::data_type> loaded(std::in_place);
    run_report run;
    for (auto _ : state) {
        if (target == load_target::fresh) {
            state.PauseTiming();
            loaded.emplace();
            run.next_iteration();
            state.ResumeTiming();
        }
        load(*loaded);
    }
    run.report(state, bytes, Workload::items(Workload::data()));
    if (!Workload::same(*loaded, Workload::data()))
        state.SkipWithError("the loaded data differs from the saved data");
}

}  // namespace lumox_bench
