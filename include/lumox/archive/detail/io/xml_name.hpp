// The check of element names written by the XML output archive: a name must consist of characters
// the writer allows and must read back as an element name.
#pragma once

#include <cstddef>

#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/archive/xml_archive_exception.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Whether `XML_name` lets byte `c` pass: letters, digits, `_` and every byte from 0x80 up.
constexpr bool is_xml_name_character(unsigned char c) noexcept {
    return c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= '0' && c <= '9') || c == '_';
}

/// Applied to each character of an element name: letters, digits, `_` and every byte from 0x80
/// up pass; anything else throws `xml_archive_tag_name_error`.
template <class CharType>
struct XML_name {
    void operator()(CharType t) const {
        if (!is_xml_name_character(static_cast<unsigned char>(t))) {
            throw_archive_error(xml_archive_exception::xml_archive_tag_name_error);
        }
    }
};

/// Whether the reader takes byte `c` (0x80 or above) as part of a name: the accented letters
/// 0xC0-0xFF other than 0xD7 and 0xF7 anywhere, the middle dot 0xB7 after the first character.
constexpr bool xml_high_byte_is_readable(unsigned char c, bool first) noexcept {
    if (c == 0xB7) return !first;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

/// Whether byte `c` may stand first, or later, in an element name the reader reads back: what
/// `XML_name` lets pass, less the high bytes the reader refuses there, and first neither the end
/// of the name nor a digit.
constexpr bool is_writable_name_byte(unsigned char c, bool first) noexcept {
    if (first && (c == '\0' || (c >= '0' && c <= '9'))) return false;
    return is_xml_name_character(c) && (c < 0x80 || xml_high_byte_is_readable(c, first));
}

/// What a byte after the first does to an element name: it ends the name (the NUL), continues
/// it, or makes it one the writer refuses.
enum class name_byte : unsigned char { ends, continues, refused };

/// `is_writable_name_byte` for every byte, looked up once per character of every tag: whether it
/// may stand first, and what it does later, so that the scan of a name tests one thing per byte.
struct writable_name_bytes {
    bool first[256];
    name_byte later[256];
};

constexpr writable_name_bytes make_writable_name_bytes() noexcept {
    writable_name_bytes bytes{};
    for (unsigned int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        bytes.first[c] = is_writable_name_byte(byte, true);
        bytes.later[c] = c == 0                               ? name_byte::ends
                         : is_writable_name_byte(byte, false) ? name_byte::continues
                                                              : name_byte::refused;
    }
    return bytes;
}

inline constexpr writable_name_bytes writable_name_byte_table = make_writable_name_bytes();

/// The length of `name` if the writer can write it as an element name, 0 if it refuses it:
/// every character must pass `XML_name`, and beyond that the name must be one the reader can
/// read back, so it is not empty, does not start with a digit, and holds no byte at or above
/// 0x80 that the reader refuses in a name.
inline std::size_t writable_xml_name_length(const char* name) noexcept {
    const auto byte_at = [name](std::size_t i) { return static_cast<unsigned char>(name[i]); };
    if (!writable_name_byte_table.first[byte_at(0)]) return 0;
    std::size_t length = 1;
    name_byte later;
    while ((later = writable_name_byte_table.later[byte_at(length)]) == name_byte::continues) {
        ++length;
    }
    return later == name_byte::refused ? 0 : length;
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
