// Serialization of `std::pair`: its two members, named "first" and "second".
#pragma once

#include <utility>

#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class First, class Second>
struct serializer<std::pair<First, Second>> {
    template <class Archive>
    static void serialize(Archive& ar, std::pair<First, Second>& pair, const unsigned int) {
        ar & make_nvp("first", pair.first);
        ar & make_nvp("second", pair.second);
    }
};

}  // namespace serialization
}  // namespace lumox
