// Bodies of the portable binary input archive's implementation layer; included by the source
// file that instantiates it.
#pragma once

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/portable_binary_iarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
portable_binary_iarchive_impl<Archive>::portable_binary_iarchive_impl(std::istream& stream,
                                                                      unsigned int flags)
    : basic_portable_binary_iprimitive<Archive, std::istream>(stream, (flags & no_codecvt) != 0),
      basic_portable_binary_iarchive<Archive>(flags) {
    if ((flags & omit_header) == 0) init();
}

}  // namespace archive
}  // namespace lumox
