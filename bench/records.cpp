// The records workload's data.
#include "records.hpp"

#include <iterator>

#include "random_values.hpp"

namespace lumox_bench {

// Doubles are compared exactly, so a format that drops digits of `price` or `weight` makes the
// records unequal.
bool operator==(const record& a, const record& b) {
    return a.id == b.id && a.quantity == b.quantity && a.level == b.level && a.flags == b.flags &&
           a.owner == b.owner && a.price == b.price && a.weight == b.weight && a.name == b.name &&
           a.samples == b.samples;
}

// All fields draw from one generator in turn, so adding, removing or reordering a draw changes
// every value after it.
std::vector<record> make_records(std::size_t count) {
    static const char* const names[] = {"alpha",   "bravo", "charlie", "delta", "echo",
                                        "foxtrot", "golf",  "hotel",   "india", "juliet-kilo"};
    random_values random(0x5eed'0001);
    std::vector<record> records(count);
    for (std::size_t i = 0; i != count; ++i) {
        record& r = records[i];
        // Above the 32-bit range, and distinct for each record.
        r.id = 1'000'000'000'000u + i;
        // Gives -1,000,000 to 999,999, so both signs occur.
        r.quantity = static_cast<std::int32_t>(random.below(2'000'000)) - 1'000'000;
        // Gives -30,000 to 29,999, which fits 16 bits.
        r.level = static_cast<std::int16_t>(random.below(60'000)) - 30'000;
        r.flags = static_cast<std::uint8_t>(random.below(256));
        r.owner = static_cast<std::uint32_t>(random.next());
        r.price = random.between(0.01, 10'000.0);
        r.weight = random.between(-1.0, 1.0);
        r.name = names[random.below(std::size(names))];
        r.samples.resize(2 + random.below(8));
        // Keeps the low 32 bits, so samples may be negative.
        for (std::int32_t& sample : r.samples) sample = static_cast<std::int32_t>(random.next());
    }
    return records;
}

}  // namespace lumox_bench
