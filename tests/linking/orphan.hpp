// A shape exported the short way, with LUMOX_CLASS_EXPORT_KEY in a file of the static library
// (orphan.cpp) that nothing refers to: the linker leaves that file out, and with it the export.
#pragma once

#include "linking/shape.hpp"

namespace linked {

struct orphan : shape {
    double area() const override { return 0; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("shape", base_object<shape>(*this));
    }
};

}  // namespace linked
