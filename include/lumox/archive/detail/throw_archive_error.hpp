// The one way the library throws an archive failure: the exception for a code, with the context
// that the throwing code knows.
#pragma once

#include <optional>
#include <type_traits>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/json_archive_exception.hpp"
#include "lumox/archive/xml_archive_exception.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Throws the `archive_exception` of `code` with `context`. Compiled out of line, so that a
/// check on a per-value path costs only its test. When no memory is left for the context, the
/// exception carries the code alone.
[[noreturn]] LUMOX_API void throw_archive_error(archive_exception::exception_code code,
                                                const archive_error_context& context = {});
/// Throws the `xml_archive_exception` of `code` with `context`.
[[noreturn]] LUMOX_API void throw_archive_error(xml_archive_exception::exception_code code,
                                                const archive_error_context& context = {});

/// Throws the `json_archive_exception` of `code` with `context`.
[[noreturn]] LUMOX_API void throw_archive_error(json_archive_exception::exception_code code,
                                                const archive_error_context& context = {});

/// As above, at the position where `ar`, an archive, stands: for the code that holds one.
template <class Archive, class Code, std::enable_if_t<!std::is_enum_v<Archive>, int> = 0>
[[noreturn]] void throw_archive_error(const Archive& ar, Code code,
                                      archive_error_context context = {}) {
    throw_archive_error(code, context.at(ar.position()));
}

/// Refuses the header of an archive that states a library version newer than this library's:
/// `unsupported_version`, with both versions in the message.
[[noreturn]] LUMOX_API void throw_unsupported_version(unsigned int stated,
                                                      std::optional<archive_position> where);

}  // namespace detail
}  // namespace archive
}  // namespace lumox
