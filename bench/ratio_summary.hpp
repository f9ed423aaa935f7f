// The suite's console output followed by tables that set each archive's time per item against
// the matching baseline and peer measured in the same run, which hold on a noisy machine where
// the absolute figures do not, and the heap each load and save needs.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace lumox_bench {

/// Prints every run as the console reporter does, then the ratio tables when the run ends.
/// With repetitions, each benchmark counts with the median of its repetitions.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    explicit ratio_reporter(OutputOptions options) : benchmark::ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    /// The figures of one benchmark's runs.
    struct figures {
        std::vector<double> seconds_per_item;
        std::vector<double> bytes_per_second;
        std::vector<double> items_per_second;
        std::vector<double> allocations_per_item;
        std::vector<double> heap_peak;
        std::vector<double> heap_kept;
    };

    /// The median of `measure` of the benchmark `name`, or 0 if it did not run.
    double median_of(const std::string& name, std::vector<double> figures::* measure) const;

    void print_baseline_table(std::ostream& out) const;
    void print_peer_table(std::ostream& out) const;
    void print_heap_table(std::ostream& out) const;

    std::map<std::string, figures> measured;
    std::map<std::string, figures> measured_medians;
    std::vector<std::string> workloads;  // in the order they ran
};

}  // namespace lumox_bench
