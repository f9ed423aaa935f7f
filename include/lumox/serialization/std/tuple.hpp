// Serialization of `std::tuple`: its elements in order, each named "item"; the number of
// elements is part of the type, so nothing else is stored.
#pragma once

#include <cstddef>
#include <tuple>
#include <utility>

#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class... Elements>
struct serializer<std::tuple<Elements...>> {
    template <class Archive>
    static void serialize(Archive& ar, std::tuple<Elements...>& tuple, const unsigned int) {
        serialize_elements(ar, tuple, std::index_sequence_for<Elements...>{});
    }

private:
    template <class Archive, std::size_t... Index>
    static void serialize_elements([[maybe_unused]] Archive& ar,
                                   [[maybe_unused]] std::tuple<Elements...>& tuple,
                                   std::index_sequence<Index...>) {
        ((ar & make_nvp("item", std::get<Index>(tuple))), ...);
    }
};

}  // namespace serialization
}  // namespace lumox
