// Body of the text output archive layer; included only by the source file that instantiates it
// for the library's text output archive.
#pragma once

#include <string>

#include "lumox/archive/basic_text_oarchive.hpp"

namespace lumox {
namespace archive {

template <class Archive>
void basic_text_oarchive<Archive>::init() {
    const std::string signature(ARCHIVE_SIGNATURE());
    const version_type library_version(ARCHIVE_VERSION());
    *this->This() << signature << library_version;
}

}  // namespace archive
}  // namespace lumox
