// A shape whose export is defined in a static library (circle.cpp) that nothing else of the
// program refers to: only the declaration below keeps the linker from leaving it out.
#pragma once

#include "linking/shape.hpp"
#include "lumox/serialization/export.hpp"

namespace linked {

struct circle : shape {
    double radius = 0;

    double area() const override { return 3 * radius * radius; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("shape", base_object<shape>(*this)) & LUMOX_NVP(radius);
    }
};

}  // namespace linked

LUMOX_CLASS_EXPORT_DECLARE(linked::circle, "linked.circle")
