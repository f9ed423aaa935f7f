// A small seeded generator for the workloads' data: every run measures the same values, and
// the values vary enough that no format gets an unrealistically easy input.
#pragma once

#include <cstdint>

namespace lumox_bench {

/// The splitmix64 sequence: fast, well mixed, and the same on every host for a given seed.
class random_values {
public:
    explicit random_values(std::uint64_t seed) noexcept : state(seed) {}

    std::uint64_t next() noexcept {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    /// A number in [0, bound); `bound` must not be 0.
    std::uint64_t below(std::uint64_t bound) noexcept { return next() % bound; }
    /// A double in [low, high) with a full mantissa, so text formats write all its digits.
    double between(double low, double high) noexcept {
        return low + (high - low) * static_cast<double>(next() >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t state;
};

}  // namespace lumox_bench
