// The arrays workload: long vectors of numbers, where a format can do no better than copy
// memory, so the figures show what each archive adds per element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "random_values.hpp"

namespace lumox_bench {

/// `length` varied values of `T` (`double` or an integer type), the same on every run.
template <class T>
std::vector<T> make_array(std::size_t length) {
    random_values random(0x5eed'0003);
    std::vector<T> values(length);
    for (T& value : values) {
        if constexpr (std::is_floating_point_v<T>) {
            value = static_cast<T>(random.between(-1e6, 1e6));
        } else {
            value = static_cast<T>(random.next());
        }
    }
    return values;
}

}  // namespace lumox_bench
