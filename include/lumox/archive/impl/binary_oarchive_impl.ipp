// Bodies of the binary output archive's implementation layer; included by the source file that
// instantiates it.
#pragma once

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/binary_oarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
binary_oarchive_impl<Archive>::binary_oarchive_impl(std::ostream& stream, unsigned int flags)
    : basic_binary_oprimitive<Archive, std::ostream>(stream, (flags & no_codecvt) != 0),
      basic_binary_oarchive<Archive>(flags) {
    if ((flags & omit_header) == 0) init();
}

template <class Archive>
void binary_oarchive_impl<Archive>::init() {
    basic_binary_oarchive<Archive>::init();
    basic_binary_oprimitive<Archive, std::ostream>::init();
}

}  // namespace archive
}  // namespace lumox
