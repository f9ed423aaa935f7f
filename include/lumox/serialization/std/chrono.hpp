// Serialization of `std::chrono::duration`: its tick count, named "count". The period is part
// of the type, so a duration loads back with the unit it was saved with.
#pragma once

#include <chrono>

#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class Rep, class Period>
struct serializer<std::chrono::duration<Rep, Period>> {
    template <class Archive>
    static void save(Archive& ar, const std::chrono::duration<Rep, Period>& duration,
                     const unsigned int) {
        const Rep count = duration.count();
        ar << make_nvp("count", count);
    }

    template <class Archive>
    static void load(Archive& ar, std::chrono::duration<Rep, Period>& duration,
                     const unsigned int) {
        Rep count{};
        ar >> make_nvp("count", count);
        duration = std::chrono::duration<Rep, Period>(count);
    }
};

}  // namespace serialization
}  // namespace lumox
