// The round trip that the module library and the test program each run on their own class.
#pragma once

#include <memory>
#include <sstream>

#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "module/module_classes.hpp"

namespace lumox_test::module {

/// Saves a `Square` through a `shape*` to a binary archive and loads it back: true when the
/// loaded object is a `Square` with its corners.
template <class Square>
bool round_trip() {
    Square saved;
    saved.corners = 4;
    const shape* out = &saved;
    std::stringstream stream;
    {
        lumox::archive::binary_oarchive oa(stream);
        oa << lumox::serialization::make_nvp("shape", out);
    }
    lumox::archive::binary_iarchive ia(stream);
    shape* in = nullptr;
    ia >> lumox::serialization::make_nvp("shape", in);
    const std::unique_ptr<shape> loaded(in);
    const auto* square = dynamic_cast<const Square*>(loaded.get());
    return square != nullptr && square->corners == 4;
}

}  // namespace lumox_test::module
