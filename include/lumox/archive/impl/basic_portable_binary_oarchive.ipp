// Body of the portable binary output archive layer; included only by the source file that
// instantiates it for the library's portable binary output archive.
#pragma once

#include <string>

#include "lumox/archive/basic_portable_binary_oarchive.hpp"
#include "lumox/archive/detail/io/portable_binary_format.hpp"
#include "lumox/archive/portable_binary_oarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
void basic_portable_binary_oarchive<Archive>::init() {
    writer().save(std::string(detail::portable_binary_signature));
    writer().save(static_cast<unsigned int>(ARCHIVE_VERSION()));
}

}  // namespace archive
}  // namespace lumox
