// Every workload through every archive format and through its baselines, in one program so
// that a ratio compares figures measured on the same machine in the same run.
#include "suite.hpp"

#include <benchmark/benchmark.h>

#include <string>

#include "archive_runs.hpp"
#include "baseline_runs.hpp"
#include "graph_baseline.hpp"
#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "workloads.hpp"

namespace lumox_bench {

namespace {

template <class Workload>
void add(const char* operation, const char* method, void (*body)(benchmark::State&)) {
    const std::string name = std::string(Workload::name) + '/' + operation + '/' + method;
    benchmark::RegisterBenchmark(name.c_str(), body)->Unit(benchmark::kMillisecond);
}

template <class Workload, class OArchive, class IArchive>
void add_format(const char* format) {
    add<Workload>("save", format, save_archive<OArchive, Workload>);
    add<Workload>("load", format, load_archive<OArchive, IArchive, Workload>);
}

template <class Workload>
void add_formats() {
    using namespace lumox::archive;
    add_format<Workload, binary_oarchive, binary_iarchive>("binary");
    add_format<Workload, text_oarchive, text_iarchive>("text");
    add_format<Workload, xml_oarchive, xml_iarchive>("xml");
}

template <class Workload, class Method>
void add_baseline() {
    add<Workload>("save", Method::name, save_baseline<Method, Workload>);
    add<Workload>("load", Method::name, load_baseline<Method, Workload>);
}

template <class Workload>
void add_array_workload() {
    add<Workload>("save", "memcpy", save_memcpy<Workload>);
    add<Workload>("load", "memcpy", load_memcpy<Workload>);
    add_baseline<Workload, text_tokens_method>();
    add_formats<Workload>();
}

}  // namespace

void register_suite() {
    add_baseline<records_workload, raw_buffer_method>();
    add_baseline<records_workload, per_value_stream_method>();
    add_baseline<records_workload, text_tokens_method>();
    add_formats<records_workload>();
    add_baseline<graph_workload, address_table_method>();
    add_formats<graph_workload>();
    add_array_workload<double_array_workload>();
    add_array_workload<int32_array_workload>();
}

}  // namespace lumox_bench
