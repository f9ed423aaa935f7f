// Body of the text input archive layer; included only by the source file that instantiates it
// for the library's text input archive.
#pragma once

#include <cstring>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_text_iarchive.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/archive/text_iarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
void basic_text_iarchive<Archive>::load_override(class_name_type& t, int) {
    std::string key;
    key.reserve(class_name_buffer_size);
    *this->This() >> key;
    if (key.size() > class_name_buffer_size - 1) {
        detail::throw_archive_error(archive_exception::invalid_class_name,
                                    archive_error_context()
                                        .with_counts(key.size(), class_name_buffer_size - 1)
                                        .at(reader().stream_position()));
    }
    char* buffer = t;
    std::memcpy(buffer, key.data(), key.size());
    buffer[key.size()] = '\0';
}

template <class Archive>
void basic_text_iarchive<Archive>::init() {
    std::string signature;
    try {
        reader().load(signature);
    } catch (const archive_exception& e) {
        // A stream that is not a text archive fails on its first token: say what it is.
        if (e.code != archive_exception::stream_error) throw;
    }
    if (signature != ARCHIVE_SIGNATURE()) {
        detail::throw_archive_error(archive_exception::invalid_signature,
                                    archive_error_context().at(reader().stream_position()));
    }
    version_type input_library_version(0);
    reader().load(input_library_version);
    // The engine learns the version first, so that records may consult it even when it is
    // refused here.
    this->set_library_version(input_library_version);
    if (input_library_version.t > ARCHIVE_VERSION()) {
        detail::throw_unsupported_version(input_library_version.t, reader().stream_position());
    }
}

}  // namespace archive
}  // namespace lumox
