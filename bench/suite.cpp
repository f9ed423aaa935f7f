// Every workload through every archive format, its baselines and the peer libraries found at
// build time, in one program so that a ratio compares figures measured on the same machine in
// the same run.
#include "suite.hpp"

#include <benchmark/benchmark.h>

#include <string>

#include "archive_runs.hpp"
#include "baseline_runs.hpp"
#include "graph_baseline.hpp"
#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/json_iarchive.hpp"
#include "lumox/archive/json_oarchive.hpp"
#include "lumox/archive/portable_binary_iarchive.hpp"
#include "lumox/archive/portable_binary_oarchive.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "peer_formats.hpp"
#include "workloads.hpp"

namespace lumox_bench {

namespace {

template <class Workload>
void add(const char* operation, const char* method, void (*body)(benchmark::State&)) {
    const std::string name = std::string(Workload::name) + '/' + operation + '/' + method;
    benchmark::RegisterBenchmark(name.c_str(), body)->Unit(benchmark::kMillisecond);
}

/// The save and the load of `Format`, and for a binary format also the reload, where the cost
/// of the containers' storage shows most.
template <class Workload, class Format>
void add_format(const char* format, bool binary) {
    add<Workload>("save", format, save_archive<Format, Workload>);
    add<Workload>(load_operation(load_target::fresh), format,
                  load_archive<Format, Workload, load_target::fresh>);
    if (binary) {
        add<Workload>(load_operation(load_target::reused), format,
                      load_archive<Format, Workload, load_target::reused>);
    }
}

/// lumox's formats, then the peers' on the same workload.
template <class Workload>
void add_formats() {
    using namespace lumox::archive;
    add_format<Workload, lumox_format<binary_oarchive, binary_iarchive>>("binary", true);
    add_format<Workload, lumox_format<portable_binary_oarchive, portable_binary_iarchive>>(
        "portable_binary", true);
    add_format<Workload, lumox_format<text_oarchive, text_iarchive>>("text", false);
    add_format<Workload, lumox_format<xml_oarchive, xml_iarchive>>("xml", false);
    add_format<Workload, lumox_format<json_oarchive, json_iarchive>>("json", false);
    for_each_peer_format([](auto format, const char* name, bool binary) {
        add_format<Workload, typename decltype(format)::type>(name, binary);
    });
}

template <class Workload, class Method>
void add_baseline() {
    add<Workload>("save", Method::name, save_baseline<Method, Workload>);
    add<Workload>(load_operation(load_target::fresh), Method::name,
                  load_baseline<Method, Workload, load_target::fresh>);
}

/// The workloads that the value-by-value baselines can walk: the raw bytes and the tokens.
template <class Workload>
void add_value_workload() {
    add_baseline<Workload, raw_buffer_method>();
    add_baseline<Workload, text_tokens_method>();
    add_formats<Workload>();
}

template <class Workload>
void add_array_workload() {
    add<Workload>("save", "memcpy", save_memcpy<Workload>);
    add<Workload>(load_operation(load_target::fresh), "memcpy",
                  load_memcpy<Workload, load_target::fresh>);
    add<Workload>(load_operation(load_target::reused), "memcpy",
                  load_memcpy<Workload, load_target::reused>);
    add_baseline<Workload, text_tokens_method>();
    add_formats<Workload>();
}

}  // namespace

void register_suite() {
    add_baseline<records_workload, per_value_stream_method>();
    add_value_workload<records_workload>();
    add_baseline<graph_workload, address_table_method>();
    add_formats<graph_workload>();
    add_array_workload<double_array_workload>();
    add_array_workload<int32_array_workload>();
    add_value_workload<strings_workload>();
    add_formats<sorted_map_workload>();
    add_formats<hashed_map_workload>();
    add_value_workload<tree_workload>();
}

}  // namespace lumox_bench
