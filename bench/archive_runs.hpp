// The benchmark bodies of the archives, lumox's and its peers': one save or one load of a whole
// workload per iteration, through a stream whose buffer is ready before the clock starts.
#pragma once

#include <benchmark/benchmark.h>

#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "load_runs.hpp"
#include "lumox/serialization/nvp.hpp"
#include "reserved_stream.hpp"
#include "run_report.hpp"

namespace lumox_bench {

/// A lumox format: its output and input archive classes, each used as a program uses them (a
/// new archive per save or load, the data as one named value).
template <class OArchive, class IArchive>
struct lumox_format {
    template <class Data>
    static void save(std::ostream& os, const Data& data) {
        OArchive oa(os);
        oa << lumox::serialization::make_nvp("data", data);
    }
    template <class Data>
    static void load(std::istream& is, Data& data) {
        IArchive ia(is);
        ia >> lumox::serialization::make_nvp("data", data);
    }
};

/// What `Format` writes for the workload's data, made once per run.
template <class Format, class Workload>
const std::string& archive_contents() {
    static const std::string contents = [] {
        std::ostringstream os;
        Format::save(os, Workload::data());
        return os.str();
    }();
    return contents;
}

/// Saves the workload's data with `Format` once per iteration.
template <class Format, class Workload>
void save_archive(benchmark::State& state) {
    const auto& data = Workload::data();
    reserved_stream stream(archive_contents<Format, Workload>().size());
    run_report run;
    for (auto _ : state) Format::save(stream.rewind(), data);
    run.report(state, stream.written(), Workload::items(data));
    if (stream.contents() != archive_contents<Format, Workload>())
        state.SkipWithError("the archive differs from the first save");
}

/// Loads what `Format` saved once per iteration, into the object that `Target` names.
template <class Format, class Workload, load_target Target>
void load_archive(benchmark::State& state) {
    const std::string& contents = archive_contents<Format, Workload>();
    loaded_stream stream(contents);
    time_loads<Workload>(state, Target, contents.size(), [&](typename Workload::data_type& data) {
        Format::load(stream.rewind(), data);
    });
}

}  // namespace lumox_bench
