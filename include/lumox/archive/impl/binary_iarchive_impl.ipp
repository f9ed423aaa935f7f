// Bodies of the binary input archive's implementation layer; included by the source file that
// instantiates it.
#pragma once

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/binary_iarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
binary_iarchive_impl<Archive>::binary_iarchive_impl(std::istream& stream, unsigned int flags)
    : basic_binary_iprimitive<Archive, std::istream>(stream, (flags & no_codecvt) != 0),
      basic_binary_iarchive<Archive>(flags) {
    if ((flags & omit_header) == 0) init();
}

template <class Archive>
void binary_iarchive_impl<Archive>::init() {
    basic_binary_iarchive<Archive>::init();
    basic_binary_iprimitive<Archive, std::istream>::init();
}

}  // namespace archive
}  // namespace lumox
