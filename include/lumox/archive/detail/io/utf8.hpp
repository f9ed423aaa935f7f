// UTF-8 as the JSON archives write and check it: the length of a valid sequence, and the bytes
// of a code point.
#pragma once

#include <cstddef>

namespace lumox {
namespace archive {
namespace detail {

/// Whether `c` is a Unicode scalar value: a code point that is not a surrogate.
constexpr bool is_unicode_scalar(unsigned long c) noexcept {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

/// The length of the well-formed UTF-8 sequence of a non-ASCII character at `first`, 2 to 4, or
/// 0 when the bytes in [first, last) do not start one: a stray continuation byte, an overlong
/// form, a surrogate, a code point above U+10FFFF, or a sequence cut short.
inline std::size_t utf8_sequence_length(const unsigned char* first,
                                        const unsigned char* last) noexcept {
    const unsigned char lead = first[0];
    std::size_t length = 0;
    // The second byte's range shuts out the overlong forms, the surrogates and the code points
    // above U+10FFFF; every later byte is a plain continuation byte.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(last - first) < length) return 0;
    if (first[1] < low || first[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (first[i] < 0x80 || first[i] > 0xBF) return 0;
    }
    return length;
}

/// The code point of the well-formed sequence of `length` bytes at `first`.
inline unsigned long decode_utf8(const unsigned char* first, std::size_t length) noexcept {
    if (length == 1) return first[0];
    unsigned long c = first[0] & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (first[i] & 0x3F);
    return c;
}

/// Writes the UTF-8 bytes of the scalar value `c` at `out` (room for 4) and returns their end.
inline char* encode_utf8(unsigned long c, char* out) noexcept {
    const auto byte = [](unsigned long bits) { return static_cast<char>(bits); };
    if (c < 0x80) {
        *out++ = byte(c);
    } else if (c < 0x800) {
        *out++ = byte(0xC0 | (c >> 6));
        *out++ = byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = byte(0xE0 | (c >> 12));
        *out++ = byte(0x80 | ((c >> 6) & 0x3F));
        *out++ = byte(0x80 | (c & 0x3F));
    } else {
        *out++ = byte(0xF0 | (c >> 18));
        *out++ = byte(0x80 | ((c >> 12) & 0x3F));
        *out++ = byte(0x80 | ((c >> 6) & 0x3F));
        *out++ = byte(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
