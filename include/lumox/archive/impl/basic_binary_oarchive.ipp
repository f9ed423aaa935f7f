// Body of the binary output archive layer; included only by the source file that instantiates
// it for the library's binary output archive.
#pragma once

#include <string>

#include "lumox/archive/basic_binary_oarchive.hpp"
#include "lumox/archive/binary_oarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
void basic_binary_oarchive<Archive>::init() {
    writer().save(std::string(ARCHIVE_SIGNATURE()));
    writer().save(static_cast<version_byte>(ARCHIVE_VERSION()));
}

}  // namespace archive
}  // namespace lumox
