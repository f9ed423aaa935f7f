// The benchmark bodies of the archives: one save or one load of a whole workload per iteration,
// through a stream whose buffer is ready before the clock starts.
#pragma once

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "lumox/serialization/nvp.hpp"
#include "reserved_stream.hpp"
#include "run_report.hpp"

namespace lumox_bench {

/// What `OArchive` writes for the workload's data, made once per run.
template <class OArchive, class Workload>
const std::string& archive_contents() {
    static const std::string contents = [] {
        std::ostringstream os;
        {
            OArchive oa(os);
            oa << lumox::serialization::make_nvp("data", Workload::data());
        }
        return os.str();
    }();
    return contents;
}

/// Saves the workload's data into `OArchive` once per iteration.
template <class OArchive, class Workload>
void save_archive(benchmark::State& state) {
    const auto& data = Workload::data();
    reserved_stream stream(archive_contents<OArchive, Workload>().size());
    const run_report run;
    for (auto _ : state) {
        OArchive oa(stream.rewind());
        oa << lumox::serialization::make_nvp("data", data);
    }
    run.report(state, stream.written(), Workload::items(data));
    if (stream.contents() != archive_contents<OArchive, Workload>())
        state.SkipWithError("the archive differs from the first save");
}

/// Loads what `OArchive` saved through `IArchive` once per iteration, into the same object
/// each time, as a program that reloads its state would.
template <class OArchive, class IArchive, class Workload>
void load_archive(benchmark::State& state) {
    loaded_stream stream(archive_contents<OArchive, Workload>());
    typename Workload::data_type loaded;
    const run_report run;
    for (auto _ : state) {
        IArchive ia(stream.rewind());
        ia >> lumox::serialization::make_nvp("data", loaded);
    }
    run.report(state, archive_contents<OArchive, Workload>().size(),
               Workload::items(Workload::data()));
    if (!Workload::same(loaded, Workload::data()))
        state.SkipWithError("the loaded data differs from the saved data");
}

}  // namespace lumox_bench
