// The records workload: many small flat structs, the shape that most published serializer
// benchmarks measure, with one walk over its values that the baselines share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lumox/serialization/load_overwrites.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/string.hpp"
#include "lumox/serialization/std/vector.hpp"

namespace lumox_bench {

/// One flat record: an id, integers of four widths, two doubles, a short string and a few ints.
struct record {
    std::uint64_t id = 0;
    std::int32_t quantity = 0;
    std::int16_t level = 0;
    std::uint8_t flags = 0;
    std::uint32_t owner = 0;
    double price = 0;
    double weight = 0;
    std::string name;
    std::vector<std::int32_t> samples;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(id) & LUMOX_NVP(quantity) & LUMOX_NVP(level) & LUMOX_NVP(flags);
        ar & LUMOX_NVP(owner) & LUMOX_NVP(price) & LUMOX_NVP(weight) & LUMOX_NVP(name);
        ar & LUMOX_NVP(samples);
    }
};

/// Whether every member of `a` equals that of `b`.
bool operator==(const record& a, const record& b);

/// `count` records with varied values (fixed seed, so every run measures the same data). The
/// names stay short enough for the small-string buffer; each record holds 2 to 9 samples.
std::vector<record> make_records(std::size_t count);

/// Walks the values of `r` in the order the archives store them, for the baselines' writers and
/// readers: `io.value(x)` for a number, `io.text(s)` for a string, `io.sequence(v)` for a vector
/// of numbers. `Record` is `const record` for writers and `record` for readers.
template <class Io, class Record>
void visit_record(Io& io, Record& r) {
    io.value(r.id);
    io.value(r.quantity);
    io.value(r.level);
    io.value(r.flags);
    io.value(r.owner);
    io.value(r.price);
    io.value(r.weight);
    io.text(r.name);
    io.sequence(r.samples);
}

/// Walks a vector of records: its size (`io.size(v)`, which readers answer by resizing), then
/// each record.
template <class Io, class Records>
void visit_records(Io& io, Records& records) {
    io.size(records);
    for (auto& r : records) visit_record(io, r);
}

}  // namespace lumox_bench

// Every member is loaded, so a reload may load over the elements a vector holds.
LUMOX_LOAD_OVERWRITES(lumox_bench::record)
