// The check of element names written by the XML output archive: a name must consist of characters
// the writer allows and must read back as an element name.
#pragma once

#include <cstddef>

#include "lumox/archive/xml_archive_exception.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Reports a name (or key) that the XML writer refuses to write.
[[noreturn]] inline void throw_xml_tag_name_error() {
    throw_exception(xml_archive_exception(xml_archive_exception::xml_archive_tag_name_error));
}

/// Applied to each character of an element name: letters, digits, `_` and every byte from 0x80
/// up pass; anything else throws `xml_archive_tag_name_error`.
template <class CharType>
struct XML_name {
    void operator()(CharType t) const {
        const unsigned char c = static_cast<unsigned char>(t);
        const bool allowed = c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '_';
        if (!allowed) throw_xml_tag_name_error();
    }
};

/// Whether the reader takes byte `c` (0x80 or above) as part of a name: the accented letters
/// 0xC0-0xFF other than 0xD7 and 0xF7 anywhere, the middle dot 0xB7 after the first character.
inline bool xml_high_byte_is_readable(unsigned char c, bool first) noexcept {
    if (c == 0xB7) return !first;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

/// Checks a whole element name: every character as `XML_name` does, and beyond that the name must
/// be one the reader can read back, so it is not empty, does not start with a digit, and holds no
/// byte at or above 0x80 that the reader refuses in a name. Throws `xml_archive_tag_name_error`;
/// returns the length of the name.
inline std::size_t check_xml_name(const char* name) {
    if (*name == '\0' || (*name >= '0' && *name <= '9')) throw_xml_tag_name_error();
    const XML_name<const char> allowed;
    const char* p = name;
    for (; *p != '\0'; ++p) {
        allowed(*p);
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x80 && !xml_high_byte_is_readable(c, p == name)) throw_xml_tag_name_error();
    }
    return static_cast<std::size_t>(p - name);
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
