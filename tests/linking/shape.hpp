// The base class of the exported shapes: programs save and load shapes through pointers to it,
// and meet the classes derived from it only by their exported keys.
#pragma once

#include <string>

#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/nvp.hpp"

namespace linked {

using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

struct shape {
    virtual ~shape() = default;
    virtual double area() const = 0;

    std::string name;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(name);
    }
};

}  // namespace linked
