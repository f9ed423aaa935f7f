// Bodies of the portable binary output archive's implementation layer; included by the source
// file that instantiates it.
#pragma once

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/portable_binary_oarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
portable_binary_oarchive_impl<Archive>::portable_binary_oarchive_impl(std::ostream& stream,
                                                                      unsigned int flags)
    : basic_portable_binary_oprimitive<Archive, std::ostream>(stream, (flags & no_codecvt) != 0),
      basic_portable_binary_oarchive<Archive>(flags) {
    if ((flags & omit_header) == 0) init();
}

}  // namespace archive
}  // namespace lumox
