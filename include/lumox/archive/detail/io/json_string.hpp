// The bytes of JSON strings as the JSON archives write and read them: which bytes pass
// unchanged, and the escapes of the others.
#pragma once

#include <cstddef>

#include "lumox/archive/detail/io/utf8.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// What the string writer does with each byte: copies it, escapes it, or checks the UTF-8
/// sequence that it starts.
enum class json_byte : unsigned char { plain, escaped, multibyte };

struct json_byte_table {
    json_byte kind[256];
};

constexpr json_byte_table make_json_byte_table() noexcept {
    json_byte_table table{};
    for (unsigned int c = 0; c < 256; ++c) {
        table.kind[c] = c < 0x20 || c == '"' || c == '\\' ? json_byte::escaped
                        : c >= 0x80                       ? json_byte::multibyte
                                                          : json_byte::plain;
    }
    return table;
}

inline constexpr json_byte_table json_bytes = make_json_byte_table();

/// The end of the run at `first` that goes into a JSON string unchanged: plain ASCII and
/// well-formed UTF-8.
inline const unsigned char* json_plain_run_end(const unsigned char* first,
                                               const unsigned char* last) noexcept {
    while (first != last) {
        const json_byte kind = json_bytes.kind[*first];
        if (kind == json_byte::plain) {
            ++first;
        } else if (kind == json_byte::escaped) {
            break;
        } else {
            const std::size_t length = utf8_sequence_length(first, last);
            if (length == 0) break;
            first += length;
        }
    }
    return first;
}

/// Writes the escape of the byte `c` at `out` and returns its end: the short escapes of JSON, `\u`
/// and four hex digits for the other control characters, and for a byte from 0x80 up that is no
/// part of well-formed UTF-8 the lone low surrogate U+DC80 to U+DCFF, which the reader turns back
/// into the byte.
inline char* write_json_escape(char* out, unsigned char c) noexcept {
    static constexpr char hex[] = "0123456789abcdef";
    *out++ = '\\';
    switch (c) {
        case '"':
            *out++ = '"';
            return out;
        case '\\':
            *out++ = '\\';
            return out;
        case '\b':
            *out++ = 'b';
            return out;
        case '\f':
            *out++ = 'f';
            return out;
        case '\n':
            *out++ = 'n';
            return out;
        case '\r':
            *out++ = 'r';
            return out;
        case '\t':
            *out++ = 't';
            return out;
        default:
            break;
    }
    const bool stray = c >= 0x80;
    *out++ = 'u';
    *out++ = stray ? 'd' : '0';
    *out++ = stray ? 'c' : '0';
    *out++ = hex[c >> 4];
    *out++ = hex[c & 0xF];
    return out;
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
