// Serialization of `std::atomic`: the value it holds, named "value". Saving reads it once and
// loading stores it once; an archive is no synchronization, so no other thread may write the
// atomic while it is saved or loaded for the value to be the one the program meant.
#pragma once

#include <atomic>

#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class T>
struct serializer<std::atomic<T>> {
    template <class Archive>
    static void save(Archive& ar, const std::atomic<T>& atomic, const unsigned int) {
        const T value = atomic.load();
        ar << make_nvp("value", value);
    }

    template <class Archive>
    static void load(Archive& ar, std::atomic<T>& atomic, const unsigned int) {
        T value{};
        ar >> make_nvp("value", value);
        atomic.store(value);
    }
};

}  // namespace serialization
}  // namespace lumox
