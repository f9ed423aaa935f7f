// The check of the member names that the JSON output archive writes: names it can write as they
// stand, which no reserved name can equal.
#pragma once

#include <cstddef>

#include "lumox/archive/detail/io/utf8.hpp"
#include "lumox/archive/json_archive_exception.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Reports a name that the JSON writer refuses to write.
[[noreturn]] inline void throw_json_name_error() {
    throw_exception(json_archive_exception(json_archive_exception::json_archive_name_error));
}

/// Whether the ASCII byte `c` may stand in a member name: letters, digits and `_`, the
/// characters of the XML archives' names, none of which JSON escapes.
constexpr bool is_json_name_ascii(unsigned char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

/// Checks the member name `name` and returns its length: not empty, and made of the ASCII
/// characters above and well-formed UTF-8; otherwise throws `json_archive_name_error`.
inline std::size_t check_json_name(const char* name) {
    const auto* const first = reinterpret_cast<const unsigned char*>(name);
    const unsigned char* p = first;
    for (;;) {
        const unsigned char c = *p;
        if (is_json_name_ascii(c)) {
            ++p;
        } else if (c >= 0x80) {
            // A NUL ends a sequence as a bad continuation byte, before anything beyond it is read.
            const std::size_t length = utf8_sequence_length(p, p + 4);
            if (length == 0) throw_json_name_error();
            p += length;
        } else {
            break;
        }
    }
    if (*p != '\0' || p == first) throw_json_name_error();
    return static_cast<std::size_t>(p - first);
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
