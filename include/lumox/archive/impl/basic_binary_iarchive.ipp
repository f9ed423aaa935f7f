// Bodies of the binary input archive layer; included only by the source file that instantiates
// it for the library's binary input archive.
#pragma once

#include <cstring>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_binary_iarchive.hpp"
#include "lumox/archive/binary_iarchive_impl.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"

namespace lumox {
namespace archive {

template <class Archive>
void basic_binary_iarchive<Archive>::load_override(class_name_type& t, int) {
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

namespace detail {

// `value` with its bytes in the opposite order: how a host of the other byte order reads it.
inline unsigned int reversed_bytes(unsigned int value) noexcept {
    unsigned int reversed = 0;
    for (std::size_t i = 0; i < sizeof value; ++i, value >>= 8)
        reversed = (reversed << 8) | (value & 0xff);
    return reversed;
}

}  // namespace detail

template <class Archive>
void basic_binary_iarchive<Archive>::init() {
    // The signature's length decides before anything else is read: a stream that is not an
    // archive fails here without its first bytes being taken as the size of anything, and an
    // archive of a host of the other byte order is recognised by the length it stored.
    const char* const expected = ARCHIVE_SIGNATURE();
    const std::size_t expected_length = std::strlen(expected);
    const auto length = receive_header_item<unsigned int>();
    const auto refuse = [this](archive_exception::exception_code code) {
        detail::throw_archive_error(code, archive_error_context().at(reader().stream_position()));
    };
    if (length != expected_length) {
        refuse(detail::reversed_bytes(length) == expected_length
                   ? archive_exception::incompatible_native_format
                   : archive_exception::invalid_signature);
    }
    std::string signature(expected_length, '\0');
    reader().load_binary(&signature[0], expected_length);
    if (signature != expected) refuse(archive_exception::invalid_signature);

    const version_type library_version(receive_header_item<version_byte>());
    // The engine learns the version before it is judged, so that a caller can see it.
    this->set_library_version(library_version);
    if (library_version.t > ARCHIVE_VERSION()) {
        detail::throw_unsupported_version(library_version.t, reader().stream_position());
    }
}

}  // namespace archive
}  // namespace lumox
