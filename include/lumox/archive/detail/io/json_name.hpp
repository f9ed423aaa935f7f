// The check of the member names that the JSON output archive writes: names it can write as they
// stand, which no reserved name can equal.
#pragma once

#include <cstddef>

#include "lumox/archive/detail/io/utf8.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Whether the ASCII byte `c` may stand in a member name: letters, digits and `_`, the
/// characters of the XML archives' names, none of which JSON escapes.
constexpr bool is_json_name_ascii(unsigned char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

/// The length of the member name `name` if the writer can write it: not empty, and made of the
/// ASCII characters above and well-formed UTF-8; otherwise 0.
inline std::size_t writable_json_name_length(const char* name) noexcept {
    const auto* const first = reinterpret_cast<const unsigned char*>(name);
    const unsigned char* p = first;
    for (;;) {
        const unsigned char c = *p;
        if (is_json_name_ascii(c)) {
            ++p;
        } else if (c >= 0x80) {
            // A NUL ends a sequence as a bad continuation byte, before anything beyond it is read.
            const std::size_t length = utf8_sequence_length(p, p + 4);
            if (length == 0) return 0;
            p += length;
        } else {
            break;
        }
    }
    if (*p != '\0') return 0;
    return static_cast<std::size_t>(p - first);
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
