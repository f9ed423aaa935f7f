// The ratio tables: which baseline or peer each archive figure is read against, and the goal it
// has.
#include "ratio_summary.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace lumox_bench {

namespace {

/// `subject` is read against `baseline`, per item; `goal` is the largest ratio aimed at (0 for a
/// figure shown for information).
struct comparison {
    // A run name in the form workload/operation/format, looked up in `measured` by exact match, so
    // its spelling must equal the registered benchmark name.
    std::string subject;
    std::string baseline;
    double goal;
};

// Builds the rows in the order they are printed. A subject may appear several times with different
// baselines, and a row whose subject or baseline did not run is dropped at printing, so the table
// can list more than one run measures.
std::vector<comparison> baseline_comparisons() {
    std::vector<comparison> table = {
        {"records/save/binary", "records/save/raw_buffer", 2.0},
        {"records/save/binary", "records/save/per_value_stream", 0},
        {"records/load/binary", "records/load/raw_buffer", 1.3},
        {"records/load/binary", "records/load/per_value_stream", 0},
        {"records/save/text", "records/save/text_tokens", 1.5},
        {"records/load/text", "records/load/text_tokens", 1.2},
        {"records/save/xml", "records/save/text", 2.0},
        {"records/load/xml", "records/load/text", 2.5},
    };
    // JSON against the text archive, on the workloads that its goal names.
    for (const char* workload : {"records", "strings", "graph"}) {
        // One pass of these loops gives, for example, strings/load/json against strings/load/text
        // with goal 1.5.
        for (const char* operation : {"save", "load"}) {
            const std::string prefix = std::string(workload) + '/' + operation + '/';
            table.push_back({prefix + "json", prefix + "text", 1.5});
        }
    }
    for (const char* operation : {"save", "load"}) {
        const std::string op = operation;
        // These rows cross workloads: graph/save/xml is set against records/save/xml. That works
        // only because the figures are per item, not per run.
        for (const char* format : {"binary", "text", "xml"})
            table.push_back({"graph/" + op + '/' + format, "records/" + op + '/' + format, 2.0});
        table.push_back({"graph/" + op + "/binary", "graph/" + op + "/address_table", 3.0});
    }
    for (const char* array : {"array_double", "array_int32"}) {
        for (const char* operation : {"save", "load", "reload"}) {
            const std::string prefix = std::string(array) + '/' + operation + '/';
            // Saves get the wider goal of 2.0; load and reload both get 1.3.
            const bool save = prefix.find("/save/") != std::string::npos;
            table.push_back({prefix + "binary", prefix + "memcpy", save ? 2.0 : 1.3});
            // Reloads are compared for the binary format only, so the text and XML rows below are
            // made just for save and load.
            if (std::string(operation) == "reload") continue;
            table.push_back({prefix + "text", prefix + "text_tokens", 0});
            table.push_back({prefix + "xml", prefix + "text", 0});
        }
    }
    // The portable format swaps nothing on a little-endian host, so it keeps the native pace.
    for (const char* workload : {"records", "graph", "array_double", "array_int32", "strings",
                                 "map", "unordered_map", "tree"}) {
        for (const char* operation : {"save", "load"}) {
            const std::string prefix = std::string(workload) + '/' + operation + '/';
            table.push_back({prefix + "portable_binary", prefix + "binary", 1.15});
        }
    }
    for (const char* workload : {"strings", "tree"}) {
        for (const char* operation : {"save", "load"}) {
            const std::string prefix = std::string(workload) + '/' + operation + '/';
            // Goal 0 makes `verdict` return nothing, so these rows show a ratio without ok or
            // MISS.
            table.push_back({prefix + "binary", prefix + "raw_buffer", 0});
            table.push_back({prefix + "text", prefix + "text_tokens", 0});
            table.push_back({prefix + "xml", prefix + "text", 0});
        }
    }
    return table;
}

/// Each lumox format and the peer format it is read against (named as the suite registers
/// them), and the goal of its fresh loads.
struct peer_pair {
    // Both names are the last part of a run name; `print_peer_table` puts the workload and
    // operation in front of them.
    const char* format;
    const char* peer;
    // Applied to the "load" rows alone; saves and reloads are printed without a verdict.
    double load_goal;
};
// Each entry becomes one 24-character column of the peer table. A peer may serve several formats,
// as cereal_json does for text and json.
constexpr peer_pair peer_pairs[] = {
    {"binary", "cereal_binary", 0.8},
    {"text", "cereal_json", 0},
    {"xml", "cereal_xml", 0},
    {"json", "cereal_json", 0.25},
};

/// The formats whose loads the heap table shows, lumox's first.
constexpr const char* heap_formats[] = {"binary",        "text",        "xml",
                                        "cereal_binary", "cereal_json", "cereal_xml"};
// How many entries at the front of `heap_formats` are held to `load_heap_goal`. A lumox format
// added to that list must go before the cereal ones, and this number must grow with it.
constexpr std::size_t lumox_heap_formats = 3;
/// The most a load of a container may hold at its peak, as a multiple of what it loaded.
constexpr double load_heap_goal = 1.1;

// Takes its own copy because `nth_element` reorders the values. With an even count it returns the
// upper of the two middle values, not their mean: {4, 1, 3, 2} has size 4, so index 2 gives 3.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// An absent counter reads as 0, which the ratio code treats the same as a figure that was not
// measured.
double counter(const benchmark::BenchmarkReporter::Run& run, const char* name) {
    const auto found = run.counters.find(name);
    return found == run.counters.end() ? 0 : static_cast<double>(found->second);
}

/// "ok" or "MISS" after `goal`, or nothing for a figure without one.
std::string verdict(double ratio, double goal) {
    if (goal <= 0) return "";
    char text[32];
    // The unrounded ratio is compared and equality passes, so the printed digits can hide a narrow
    // miss: 2.004 against 2.0 shows as 2.00 with MISS.
    std::snprintf(text, sizeof text, "%4.1f %s", goal, ratio <= goal ? "ok" : "MISS");
    return text;
}

/// `ratio` in a column of `width`, "-" where one side did not run.
std::string cell(double ratio, int width) {
    char text[32];
    // Zero is the mark `ratio_of` uses for a missing side, so it must not be printed as a ratio.
    if (ratio > 0) {
        std::snprintf(text, sizeof text, "%*.2f", width, ratio);
    } else {
        std::snprintf(text, sizeof text, "%*s", width, "-");
    }
    return text;
}

// Returns 0 when either side is 0, which avoids a division by zero and gives callers one value to
// test for "no ratio".
double ratio_of(double subject, double baseline) {
    return subject > 0 && baseline > 0 ? subject / baseline : 0;
}

}  // namespace

// Stores the figures of each reported batch under the run's name while the usual console lines are
// printed; nothing is compared until `Finalize`, since a subject may arrive before its baseline.
void ratio_reporter::ReportRuns(const std::vector<Run>& runs) {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A run that ended in an error, such as a load whose result differed from the saved data,
        // has no figures worth comparing.
        if (run.error_occurred) continue;
        // With --benchmark_report_aggregates_only only the aggregates arrive; their median
        // stands in for the repetitions then.
        const bool repetition = run.run_type == Run::RT_Iteration;
        // Drops the other aggregates, such as the mean and the standard deviation, which would
        // otherwise count as samples.
        if (!repetition && run.aggregate_name != "median") continue;
        const double items_per_second = counter(run, "items_per_second");
        // The reciprocal below needs a positive rate, and without a rate per item the run has no
        // place in the tables.
        if (items_per_second <= 0) continue;
        // `run_name` leaves out the aggregate suffix, so a median and the repetitions it
        // summarizes share one key.
        const std::string name = run.run_name.str();
        // Takes the part before the first slash: "records/save/binary" gives "records". A name
        // without a slash is kept whole.
        const std::string workload = name.substr(0, name.find('/'));
        // The search keeps each workload once, in order of first appearance; the keys of
        // `measured` would give alphabetical order instead.
        if (std::find(workloads.begin(), workloads.end(), workload) == workloads.end())
            workloads.push_back(workload);
        // Repetitions and ready-made medians go to separate maps, because when both arrive the
        // median would otherwise be added as one more sample.
        figures& f = (repetition ? measured : measured_medians)[name];
        // Turns a rate into a time so that a larger ratio means slower: 4,000,000 items per second
        // becomes 0.25 microseconds per item.
        f.seconds_per_item.push_back(1 / items_per_second);
        f.items_per_second.push_back(items_per_second);
        f.bytes_per_second.push_back(counter(run, "bytes_per_second"));
        f.allocations_per_item.push_back(counter(run, "allocs/item"));
        f.heap_peak.push_back(counter(run, "heap_peak"));
        f.heap_kept.push_back(counter(run, "heap_kept"));
    }
}

void ratio_reporter::Finalize() {
    benchmark::ConsoleReporter::Finalize();
    // `emplace` leaves an existing key alone, so a reported median is used only for a benchmark
    // that delivered no repetitions. This must come before the tables, which read `measured`
    // alone.
    for (auto& [name, f] : measured_medians) measured.emplace(name, std::move(f));
    std::ostream& out = GetOutputStream();
    print_baseline_table(out);
    print_peer_table(out);
    print_heap_table(out);
}

// `measure` points to one of the vectors in `figures`, so a single lookup serves every figure. The
// 0 for an unknown name passes through `ratio_of` as "did not run".
double ratio_reporter::median_of(const std::string& name,
                                 std::vector<double> figures::* measure) const {
    const auto found = measured.find(name);
    return found == measured.end() ? 0 : median(found->second.*measure);
}

void ratio_reporter::print_baseline_table(std::ostream& out) const {
    char line[256];
    std::snprintf(line, sizeof line, "\n%-24s %9s %10s %8s  %-32s %6s %6s\n", "archive run", "MB/s",
                  "Mitems/s", "allocs", "per item, against", "ratio", "goal");
    out << line << std::string(103, '-') << '\n';
    for (const comparison& c : baseline_comparisons()) {
        // A ratio of two medians, not a median of ratios: 30 ns against 20 ns per item gives 1.50.
        const double ratio = ratio_of(median_of(c.subject, &figures::seconds_per_item),
                                      median_of(c.baseline, &figures::seconds_per_item));
        if (ratio <= 0) continue;
        // The speed and allocation columns describe the subject alone; the baseline shows up only
        // in the ratio. Megabytes here are 1e6 bytes.
        std::snprintf(line, sizeof line, "%-24s %9.1f %10.3f %8.3f  %-32s %6.2f %s\n",
                      c.subject.c_str(), median_of(c.subject, &figures::bytes_per_second) / 1e6,
                      median_of(c.subject, &figures::items_per_second) / 1e6,
                      median_of(c.subject, &figures::allocations_per_item), c.baseline.c_str(),
                      ratio, verdict(ratio, c.goal).c_str());
        out << line;
    }
}

void ratio_reporter::print_peer_table(std::ostream& out) const {
    char line[256];
    // `length` is both the offset for the next append and, later, the width of the rule.
    int length = std::snprintf(line, sizeof line, "\n%-28s", "per item, against the peer");
    for (const peer_pair& pair : peer_pairs) {
        const std::string columns = std::string(pair.format) + " / " + pair.peer;
        // `snprintf` returns the length it wanted to write, so the whole header must stay below
        // 256 characters or the offset would pass the end of `line`. Now it is 1 + 28 + 4 * 24 =
        // 125.
        length += std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length),
                                "%24s", columns.c_str());
    }
    // Rows are gathered first so that a run without any peer figures prints no header either.
    std::string rows;
    for (const std::string& workload : workloads) {
        for (const char* operation : {"save", "load", "reload"}) {
            const std::string prefix = workload + '/' + operation + '/';
            std::string row;
            bool any = false;
            for (const peer_pair& pair : peer_pairs) {
                const double ratio =
                    ratio_of(median_of(prefix + pair.format, &figures::seconds_per_item),
                             median_of(prefix + pair.peer, &figures::seconds_per_item));
                any = any || ratio > 0;
                const double goal = std::string(operation) == "load" ? pair.load_goal : 0;
                char column[48];
                // 14 + 1 + 9 characters match the header's 24 per pair.
                std::snprintf(column, sizeof column, "%14s %-9s", cell(ratio, 6).c_str(),
                              verdict(ratio, goal).c_str());
                row += column;
            }
            // One pair with both sides measured is enough to keep the row; its other cells then
            // show "-".
            if (!any) continue;
            char name[64];
            std::snprintf(name, sizeof name, "%-28s", (workload + '/' + operation).c_str());
            rows += name + row + '\n';
        }
    }
    if (rows.empty()) return;
    // The leading newline counts in `length` but takes no column, hence the 1 taken off.
    out << line << '\n' << std::string(static_cast<std::size_t>(length) - 1, '-') << '\n' << rows;
}

void ratio_reporter::print_heap_table(std::ostream& out) const {
    std::string header = "\nload heap peak / loaded size ";
    for (const char* format : heap_formats) {
        char column[32];
        std::snprintf(column, sizeof column, "%14s", format);
        header += column;
    }
    header += "   save peak MB: binary / cereal_binary";
    out << header << '\n' << std::string(header.size() - 1, '-') << '\n';
    for (const std::string& workload : workloads) {
        std::string row;
        bool any = false;
        for (std::size_t i = 0; i != std::size(heap_formats); ++i) {
            const std::string name = workload + "/load/" + heap_formats[i];
            // The peak of a load over what it kept: 8.8 MB at the peak for 8 MB kept gives 1.10. A
            // load that kept nothing on the heap shows "-".
            const double ratio = ratio_of(median_of(name, &figures::heap_peak),
                                          median_of(name, &figures::heap_kept));
            any = any || ratio > 0;
            // The graph's tables hold what references need, beyond any container's storage.
            const bool container = workload != "graph" && i < lumox_heap_formats;
            // Both marks are five characters wide, so a 9-character cell plus its mark fills the
            // header's 14.
            const std::string mark = ratio > load_heap_goal && container ? " MISS" : "     ";
            row += cell(ratio, 9) + mark;
        }
        // Only loads count here, so a workload that ran just its saves gets no line.
        if (!any) continue;
        const double save_peak = median_of(workload + "/save/binary", &figures::heap_peak);
        const double peer_peak = median_of(workload + "/save/cereal_binary", &figures::heap_peak);
        char line[256];
        // The 29 columns match the header's first label. A save that was not measured shows as
        // 0.00.
        std::snprintf(line, sizeof line, "%-29s%s   %10.2f / %.2f\n", workload.c_str(), row.c_str(),
                      save_peak / 1e6, peer_peak / 1e6);
        out << line;
    }
}

}  // namespace lumox_bench
