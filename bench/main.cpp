// The benchmark program: Google Benchmark's own flags, plus `--workload_scale=F` to shrink
// every workload (a quick check that each benchmark runs), and the ratio table at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ratio_summary.hpp"
#include "suite.hpp"
#include "workload_sizes.hpp"

namespace {

constexpr const char scale_flag[] = "--workload_scale=";

/// Takes `--workload_scale=F` out of the arguments; 1 when absent.
double take_workload_scale(int& argc, char** argv) {
    double scale = 1;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], scale_flag, sizeof scale_flag - 1) == 0) {
            scale = std::strtod(argv[i] + sizeof scale_flag - 1, nullptr);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return scale;
}

benchmark::ConsoleReporter::OutputOptions console_options() {
    const bool color = isatty(fileno(stdout)) != 0;
    return color ? benchmark::ConsoleReporter::OO_ColorTabular
                 : benchmark::ConsoleReporter::OO_Tabular;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const double scale = take_workload_scale(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!(scale > 0 && scale <= 1)) {
        std::fprintf(stderr, "%s takes a fraction in (0, 1]\n", scale_flag);
        return 1;
    }
    lumox_bench::configured_sizes() = lumox_bench::workload_sizes::scaled(scale);
    lumox_bench::register_suite();
    lumox_bench::ratio_reporter reporter(console_options());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
