// The suite's console output followed by a table that sets each archive's time per item against
// the matching baseline measured in the same run, which holds on a noisy machine where the
// absolute figures do not.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace lumox_bench {

/// Prints every run as the console reporter does, then the ratio table when the run ends.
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
    };

    std::map<std::string, figures> measured;
    std::map<std::string, figures> measured_medians;
};

}  // namespace lumox_bench
