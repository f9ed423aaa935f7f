// The ratio table: which baseline each archive figure is read against, and the goal it has.
#include "ratio_summary.hpp"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>

namespace lumox_bench {

namespace {

/// `subject` is read against `baseline`, per item; `goal` is the largest ratio aimed at (0 for a
/// figure shown for information).
struct comparison {
    std::string subject;
    std::string baseline;
    double goal;
};

std::vector<comparison> comparisons() {
    std::vector<comparison> table = {
        {"records/save/binary", "records/save/raw_buffer", 2.0},
        {"records/save/binary", "records/save/per_value_stream", 0},
        {"records/load/binary", "records/load/per_value_stream", 1.5},
        {"records/load/binary", "records/load/raw_buffer", 0},
        {"records/save/text", "records/save/text_tokens", 1.5},
        {"records/load/text", "records/load/text_tokens", 2.0},
        {"records/save/xml", "records/save/text", 2.0},
        {"records/load/xml", "records/load/text", 3.0},
    };
    for (const char* operation : {"save", "load"}) {
        const std::string op = operation;
        for (const char* format : {"binary", "text", "xml"})
            table.push_back({"graph/" + op + '/' + format, "records/" + op + '/' + format, 2.0});
        table.push_back({"graph/" + op + "/binary", "graph/" + op + "/address_table", 0});
    }
    for (const char* array : {"array_double", "array_int32"}) {
        for (const char* operation : {"save", "load"}) {
            const std::string prefix = std::string(array) + '/' + operation + '/';
            table.push_back({prefix + "binary", prefix + "memcpy", 2.0});
            table.push_back({prefix + "text", prefix + "text_tokens", 0});
            table.push_back({prefix + "xml", prefix + "text", 0});
        }
    }
    return table;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double counter(const benchmark::BenchmarkReporter::Run& run, const char* name) {
    const auto found = run.counters.find(name);
    return found == run.counters.end() ? 0 : static_cast<double>(found->second);
}

}  // namespace

void ratio_reporter::ReportRuns(const std::vector<Run>& runs) {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        // With --benchmark_report_aggregates_only only the aggregates arrive; their median
        // stands in for the repetitions then.
        const bool repetition = run.run_type == Run::RT_Iteration;
        if (!repetition && run.aggregate_name != "median") continue;
        const double items_per_second = counter(run, "items_per_second");
        if (items_per_second <= 0) continue;
        figures& f = (repetition ? measured : measured_medians)[run.run_name.str()];
        f.seconds_per_item.push_back(1 / items_per_second);
        f.items_per_second.push_back(items_per_second);
        f.bytes_per_second.push_back(counter(run, "bytes_per_second"));
        f.allocations_per_item.push_back(counter(run, "allocs/item"));
    }
}

void ratio_reporter::Finalize() {
    benchmark::ConsoleReporter::Finalize();
    for (auto& [name, f] : measured_medians) measured.emplace(name, std::move(f));
    std::ostream& out = GetOutputStream();
    char line[256];
    std::snprintf(line, sizeof line, "\n%-22s %9s %10s %8s  %-30s %6s %6s\n", "archive run", "MB/s",
                  "Mitems/s", "allocs", "per item, against", "ratio", "goal");
    out << line << std::string(99, '-') << '\n';
    for (const comparison& c : comparisons()) {
        const auto subject = measured.find(c.subject);
        const auto baseline = measured.find(c.baseline);
        if (subject == measured.end() || baseline == measured.end()) continue;
        const double ratio =
            median(subject->second.seconds_per_item) / median(baseline->second.seconds_per_item);
        char goal[32] = "";
        if (c.goal > 0)
            std::snprintf(goal, sizeof goal, "%4.1f %s", c.goal, ratio <= c.goal ? "ok" : "MISS");
        std::snprintf(line, sizeof line, "%-22s %9.1f %10.3f %8.3f  %-30s %6.2f %s\n",
                      c.subject.c_str(), median(subject->second.bytes_per_second) / 1e6,
                      median(subject->second.items_per_second) / 1e6,
                      median(subject->second.allocations_per_item), c.baseline.c_str(), ratio,
                      goal);
        out << line;
    }
}

}  // namespace lumox_bench
