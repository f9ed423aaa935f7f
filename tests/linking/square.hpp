// A shape whose export is defined in a source file of the program (square.cpp) other than the
// ones that save and load it.
#pragma once

#include "linking/shape.hpp"
#include "lumox/serialization/export.hpp"

namespace linked {

struct square : shape {
    double side = 0;

    double area() const override { return side * side; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("shape", base_object<shape>(*this)) & LUMOX_NVP(side);
    }
};

}  // namespace linked

LUMOX_CLASS_EXPORT_DECLARE(linked::square, "linked.square")
