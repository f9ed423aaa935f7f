// A shape exported the short way in a file that includes no archive header (unarchived.cpp):
// its key is known, but nothing made what the archives need to save or load it.
#pragma once

#include "linking/shape.hpp"

namespace linked {

struct unarchived : shape {
    double area() const override { return 0; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("shape", base_object<shape>(*this));
    }
};

}  // namespace linked
