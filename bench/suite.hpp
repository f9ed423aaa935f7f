// The benchmarks of the suite, registered under names "workload/operation/method", where the
// method is an archive format or a baseline.
#pragma once

namespace lumox_bench {

/// Registers every benchmark of the suite with Google Benchmark.
void register_suite();

}  // namespace lumox_bench
