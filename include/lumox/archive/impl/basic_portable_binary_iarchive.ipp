// Bodies of the portable binary input archive layer; included only by the source file that
// instantiates it for the library's portable binary input archive.
#pragma once

#include <cstring>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_portable_binary_iarchive.hpp"
#include "lumox/archive/detail/io/portable_binary_format.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/archive/portable_binary_iarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
void basic_portable_binary_iarchive<Archive>::load_override(class_name_type& t, int) {
    // The length decides before any character is read, so a damaged key costs nothing.
    const auto length = receive<unsigned int>();
    if (length > class_name_buffer_size - 1) {
        detail::throw_archive_error(archive_exception::invalid_class_name,
                                    archive_error_context()
                                        .with_counts(length, class_name_buffer_size - 1)
                                        .at(reader().stream_position()));
    }
    this->This()->load_binary(t.t, length);
    t.t[length] = '\0';
}

template <class Archive>
void basic_portable_binary_iarchive<Archive>::init() {
    // The signature's length decides before anything else is read: a stream that is not an
    // archive fails here without its first bytes being taken as the size of anything.
    const auto refuse_signature = [this] {
        detail::throw_archive_error(archive_exception::invalid_signature,
                                    archive_error_context().at(reader().stream_position()));
    };
    const char* const expected = detail::portable_binary_signature;
    const std::size_t expected_length = std::strlen(expected);
    if (receive_header_item<unsigned int>() != expected_length) refuse_signature();
    std::string signature(expected_length, '\0');
    reader().load_binary(&signature[0], expected_length);
    if (signature != expected) refuse_signature();

    const version_type library_version(receive_header_item<unsigned int>());
    // The engine learns the version before it is judged, so that a caller can see it.
    this->set_library_version(library_version);
    if (library_version.t > ARCHIVE_VERSION()) {
        detail::throw_unsupported_version(library_version.t, reader().stream_position());
    }
}

}  // namespace archive
}  // namespace lumox
