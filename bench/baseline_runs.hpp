// The benchmark bodies of the baselines: the workload's values moved by each of the fastest
// ways the machine offers, on the same streams as the archives, in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "baseline_io.hpp"
#include "load_runs.hpp"
#include "reserved_stream.hpp"
#include "run_report.hpp"

namespace lumox_bench {

/// The payload of the workload's data, as the value-by-value baselines count it.
template <class Workload>
payload_size payload_of(const typename Workload::data_type& data) {
    payload_size size;
    Workload::visit(size, data);
    return size;
}

/// The raw bytes gathered with `memcpy` in a private buffer, which goes to the stream buffer
/// in one `sputn` (and comes back in one `sgetn`).
struct raw_buffer_method {
    static constexpr const char* name = "raw_buffer";
    template <class Workload>
    static std::size_t scratch_size(const typename Workload::data_type& data) {
        return payload_of<Workload>(data).raw;
    }

    template <class Workload, class Data>
    static void save(const Data& data, std::vector<char>& scratch, std::streambuf& out) {
        raw_buffer_writer writer(scratch.data());
        Workload::visit(writer, data);
        writer.flush_to(out);
    }
    template <class Workload, class Data>
    static void load(Data& data, std::vector<char>& scratch, std::size_t length,
                     std::streambuf& in) {
        fill(scratch, length, in);
        raw_buffer_reader reader(scratch.data());
        Workload::visit(reader, data);
    }

    static void fill(std::vector<char>& scratch, std::size_t length, std::streambuf& in) {
        const auto count = static_cast<std::streamsize>(length);
        if (in.sgetn(scratch.data(), count) != count) throw std::runtime_error("short read");
    }
};

/// The same raw bytes, one `sputn` or `sgetn` per value.
struct per_value_stream_method {
    static constexpr const char* name = "per_value_stream";
    template <class Workload>
    static std::size_t scratch_size(const typename Workload::data_type&) noexcept {
        return 0;
    }

    template <class Workload, class Data>
    static void save(const Data& data, std::vector<char>&, std::streambuf& out) {
        stream_writer writer(out);
        Workload::visit(writer, data);
    }
    template <class Workload, class Data>
    static void load(Data& data, std::vector<char>&, std::size_t, std::streambuf& in) {
        stream_reader reader(in);
        Workload::visit(reader, data);
    }
};

/// Decimal tokens made with `std::to_chars` in a private buffer, one `sputn`; parsed back with
/// `std::from_chars` after one `sgetn`.
struct text_tokens_method {
    static constexpr const char* name = "text_tokens";
    template <class Workload>
    static std::size_t scratch_size(const typename Workload::data_type& data) {
        return payload_of<Workload>(data).tokens;
    }

    template <class Workload, class Data>
    static void save(const Data& data, std::vector<char>& scratch, std::streambuf& out) {
        token_writer writer(scratch.data(), scratch.size());
        Workload::visit(writer, data);
        writer.flush_to(out);
    }
    template <class Workload, class Data>
    static void load(Data& data, std::vector<char>& scratch, std::size_t length,
                     std::streambuf& in) {
        raw_buffer_method::fill(scratch, length, in);
        token_reader reader(scratch.data(), length);
        Workload::visit(reader, data);
    }
};

/// The bytes that `Method` writes for the workload's data, made once per run.
template <class Method, class Workload>
const std::string& baseline_contents() {
    static const std::string contents = [] {
        std::vector<char> scratch(Method::template scratch_size<Workload>(Workload::data()));
        std::stringbuf out;
        Method::template save<Workload>(Workload::data(), scratch, out);
        return out.str();
    }();
    return contents;
}

/// Writes the workload's values with `Method` once per iteration, into a reserved stream.
template <class Method, class Workload>
void save_baseline(benchmark::State& state) {
    const auto& data = Workload::data();
    std::vector<char> scratch(Method::template scratch_size<Workload>(data));
    reserved_stream stream(baseline_contents<Method, Workload>().size());
    run_report run;
    for (auto _ : state) Method::template save<Workload>(data, scratch, *stream.rewind().rdbuf());
    run.report(state, stream.written(), Workload::items(data));
}

/// Reads what `Method` wrote back once per iteration, into the object that `Target` names.
template <class Method, class Workload, load_target Target>
void load_baseline(benchmark::State& state) {
    const std::string& contents = baseline_contents<Method, Workload>();
    loaded_stream stream(contents);
    std::vector<char> scratch(contents.size());
    time_loads<Workload>(state, Target, contents.size(), [&](typename Workload::data_type& data) {
        Method::template load<Workload>(data, scratch, contents.size(), *stream.rewind().rdbuf());
    });
}

/// One `memcpy` of the whole array into a buffer of its size: the limit of any array save.
template <class Workload>
void save_memcpy(benchmark::State& state) {
    const auto& values = Workload::data();
    const std::size_t length = values.size() * sizeof(values[0]);
    std::vector<char> copy(length);
    run_report run;
    for (auto _ : state) {
        std::memcpy(copy.data(), values.data(), length);
        benchmark::ClobberMemory();
    }
    run.report(state, length, values.size());
}

/// One `memcpy` of the whole array back into a vector of its size: the limit of any array load.
/// A fresh vector is first made at that size, as any load into a `std::vector` must.
template <class Workload, load_target Target>
void load_memcpy(benchmark::State& state) {
    const auto& values = Workload::data();
    const std::size_t length = values.size() * sizeof(values[0]);
    const std::vector<char> copy(reinterpret_cast<const char*>(values.data()),
                                 reinterpret_cast<const char*>(values.data()) + length);
    time_loads<Workload>(state, Target, length, [&](typename Workload::data_type& loaded) {
        loaded.resize(values.size());
        std::memcpy(loaded.data(), copy.data(), length);
        benchmark::ClobberMemory();
    });
}

}  // namespace lumox_bench
