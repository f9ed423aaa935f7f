// Serialization of `std::chrono::duration`: its tick count, named "count"; and of
// `std::chrono::time_point`: the tick count of its time since the clock's epoch, likewise named
// "count". The period and the clock are part of the type, so a value loads back with the unit
// and the clock it was saved with.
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

template <class Clock, class Duration>
struct serializer<std::chrono::time_point<Clock, Duration>> {
    template <class Archive>
    static void save(Archive& ar, const std::chrono::time_point<Clock, Duration>& point,
                     const unsigned int) {
        const typename Duration::rep count = point.time_since_epoch().count();
        ar << make_nvp("count", count);
    }

    template <class Archive>
    static void load(Archive& ar, std::chrono::time_point<Clock, Duration>& point,
                     const unsigned int) {
        typename Duration::rep count{};
        ar >> make_nvp("count", count);
        point = std::chrono::time_point<Clock, Duration>(Duration(count));
    }
};

}  // namespace serialization
}  // namespace lumox
