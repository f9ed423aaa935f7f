// Body of the text output archive layer; included only by the source file that instantiates it
// for the library's text output archive.
#pragma once

#include <string>

#include "lumox/archive/basic_text_oarchive.hpp"
#include "lumox/archive/text_oarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
void basic_text_oarchive<Archive>::init() {
    writer().save(std::string(ARCHIVE_SIGNATURE()));
    writer().save(version_type(ARCHIVE_VERSION()));
}

}  // namespace archive
}  // namespace lumox
