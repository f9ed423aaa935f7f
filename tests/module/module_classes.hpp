// The classes that the module library exports and the test program next to it: their keys sort
// next to each other, so that a lookup of the test's class meets whatever the module left.
#pragma once

#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/nvp.hpp"

namespace lumox_test::module {

struct shape {
    virtual ~shape() = default;
    int corners = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(corners);
    }
};

/// `module_square` is exported by the module library, `module_squares` by the test program.
template <int Tag>
struct square : shape {
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & lumox::serialization::make_nvp("shape",
                                           lumox::serialization::base_object<shape>(*this));
    }
};
using module_square = square<1>;
using module_squares = square<2>;

/// The name of the module's function that runs `round_trip<module_square>()` (round_trip.hpp).
inline constexpr const char* round_trip_symbol = "lumox_test_module_round_trip";
using round_trip_function = bool (*)();

}  // namespace lumox_test::module
