// Bodies of the XML reader's grammar: a hand-written recursive-descent parser over one piece of
// the document at a time. Included only by the source file that instantiates it.
#pragma once

#include <cstdint>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_xml_archive.hpp"
#include "lumox/archive/basic_xml_grammar.hpp"
#include "lumox/archive/xml_archive_exception.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {

/// A position in the piece being parsed. Every repetition is greedy and never gives back what it
/// matched, so the parser only ever moves forward, except where a failed alternative is rewound.
template <class CharType>
struct basic_xml_grammar<CharType>::scanner {
    const CharType* pos;
    const CharType* end;

    bool at_end() const noexcept { return pos == end; }

    bool skip(CharType c) noexcept {
        if (pos == end || *pos != c) return false;
        ++pos;
        return true;
    }

    /// Skips `literal` (ASCII) if the input continues with it; otherwise stays put.
    bool skip(const char* literal) noexcept {
        const CharType* p = pos;
        for (; *literal != '\0'; ++literal, ++p) {
            if (p == end || *p != static_cast<CharType>(*literal)) return false;
        }
        pos = p;
        return true;
    }
};

template <class CharType>
void basic_xml_grammar<CharType>::chset::add(unsigned first, unsigned last) noexcept {
    for (unsigned c = first; c <= last; ++c) m_members.set(c);
}

template <class CharType>
bool basic_xml_grammar<CharType>::chset::contains(CharType c) const noexcept {
    const auto value = std::char_traits<CharType>::to_int_type(c);
    return value >= 0 && value < 256 && m_members.test(static_cast<std::size_t>(value));
}

template <class CharType>
basic_xml_grammar<CharType>::basic_xml_grammar() {
    init_chset();
}

template <class CharType>
void basic_xml_grammar<CharType>::init_chset() {
    Sch.add(' ', ' ');
    Sch.add(0x09, 0x0A);
    Sch.add(0x0D, 0x0D);

    Letter.add('A', 'Z');
    Letter.add('a', 'z');
    Letter.add(0xC0, 0xD6);
    Letter.add(0xD8, 0xF6);
    Letter.add(0xF8, 0xFF);

    Digit.add('0', '9');

    Extender.add(0xB7, 0xB7);

    NameChar.add(Letter);
    NameChar.add(Digit);
    NameChar.add('.', '.');
    NameChar.add('_', '_');
    NameChar.add(':', ':');
    NameChar.add('-', '-');
    NameChar.add(Extender);
}

// ---- reading pieces from the stream ----

namespace detail {

/// Every read of the grammar starts on a stream that has not failed.
template <class IStream>
void throw_if_failed(const IStream& is) {
    if (is.fail()) throw_exception(archive_exception(archive_exception::stream_error));
}

}  // namespace detail

template <class CharType>
bool basic_xml_grammar<CharType>::my_parse(istream_type& is, rule rule_, CharType delimiter) {
    detail::throw_if_failed(is);
    // The line reader takes the whole piece out of the stream buffer in one pass. It reads
    // unformatted, so leading whitespace stays in the piece whatever the stream's flags say, and
    // it consumes the delimiter without storing it.
    std::getline(is, m_buffer, delimiter);
    if (!is.good()) {
        // The input ended (or broke) before the delimiter.
        is.setstate(std::ios_base::failbit);
        return false;
    }
    m_buffer.push_back(delimiter);
    scanner s{m_buffer.data(), m_buffer.data() + m_buffer.size()};
    return (this->*rule_)(s);
}

template <class CharType>
bool basic_xml_grammar<CharType>::parse_start_tag(istream_type& is) {
    detail::throw_if_failed(is);
    rv.class_name.clear();
    return my_parse(is, &basic_xml_grammar::STag, '>');
}

template <class CharType>
bool basic_xml_grammar<CharType>::parse_end_tag(istream_type& is) {
    detail::throw_if_failed(is);
    return my_parse(is, &basic_xml_grammar::ETag, '>');
}

template <class CharType>
bool basic_xml_grammar<CharType>::parse_string(istream_type& is, string_type& s) {
    detail::throw_if_failed(is);
    rv.contents.clear();
    const bool result = my_parse(is, &basic_xml_grammar::content, '<');
    // The `<` that ended the text opens the end tag that follows.
    is.putback('<');
    if (result) s = rv.contents;
    return result;
}

template <class CharType>
void basic_xml_grammar<CharType>::init(istream_type& is) {
    const auto parse_or_throw = [&](rule rule_) {
        if (!my_parse(is, rule_, '>')) {
            throw_exception(
                xml_archive_exception(xml_archive_exception::xml_archive_parsing_error));
        }
    };
    parse_or_throw(&basic_xml_grammar::XMLDecl);
    parse_or_throw(&basic_xml_grammar::DocTypeDecl);
    parse_or_throw(&basic_xml_grammar::SerializationWrapper);

    // Compared over the length of the value read: a leading part of the signature passes, a
    // longer value fails where the signature's terminating NUL meets a name character.
    const char* signature = ARCHIVE_SIGNATURE();
    for (std::size_t i = 0; i < rv.class_name.size(); ++i) {
        if (rv.class_name[i] != static_cast<CharType>(signature[i])) {
            throw_exception(archive_exception(archive_exception::invalid_signature));
        }
    }
}

template <class CharType>
void basic_xml_grammar<CharType>::windup(istream_type& is) {
    if (!is.fail()) my_parse(is, &basic_xml_grammar::ETag, '>');
}

// ---- names and separators ----

template <class CharType>
bool basic_xml_grammar<CharType>::S(scanner& s) {
    if (s.at_end() || !Sch.contains(*s.pos)) return false;
    do ++s.pos;
    while (!s.at_end() && Sch.contains(*s.pos));
    return true;
}

template <class CharType>
bool basic_xml_grammar<CharType>::Eq(scanner& s) {
    S(s);
    if (!s.skip('=')) return false;
    S(s);
    return true;
}

template <class CharType>
bool basic_xml_grammar<CharType>::NameHead(scanner& s) {
    if (s.at_end()) return false;
    const CharType c = *s.pos;
    if (!Letter.contains(c) && c != '_' && c != ':') return false;
    ++s.pos;
    return true;
}

template <class CharType>
void basic_xml_grammar<CharType>::NameTail(scanner& s) {
    while (!s.at_end() && NameChar.contains(*s.pos)) ++s.pos;
}

template <class CharType>
bool basic_xml_grammar<CharType>::Name(scanner& s) {
    if (!NameHead(s)) return false;
    NameTail(s);
    return true;
}

// ---- tags ----

template <class CharType>
bool basic_xml_grammar<CharType>::STag(scanner& s) {
    S(s);
    if (!s.skip('<')) return false;
    const CharType* name = s.pos;
    if (!Name(s)) return false;
    rv.object_name.assign(name, s.pos);
    AttributeList(s);
    S(s);
    return s.skip('>');
}

template <class CharType>
bool basic_xml_grammar<CharType>::ETag(scanner& s) {
    S(s);
    if (!s.skip("</")) return false;
    const CharType* name = s.pos;
    if (!Name(s)) return false;
    rv.object_name.assign(name, s.pos);
    S(s);
    return s.skip('>');
}

template <class CharType>
void basic_xml_grammar<CharType>::AttributeList(scanner& s) {
    for (;;) {
        // A space that no attribute follows belongs to the end of the tag.
        const CharType* mark = s.pos;
        if (!S(s) || !Attribute(s)) {
            s.pos = mark;
            return;
        }
    }
}

template <class CharType>
bool basic_xml_grammar<CharType>::Attribute(scanner& s) {
    static constexpr rule alternatives[] = {
        &basic_xml_grammar::ClassIDAttribute,   &basic_xml_grammar::ObjectIDAttribute,
        &basic_xml_grammar::ClassNameAttribute, &basic_xml_grammar::TrackingAttribute,
        &basic_xml_grammar::VersionAttribute,   &basic_xml_grammar::UnusedAttribute,
    };
    const CharType* mark = s.pos;
    for (rule alternative : alternatives) {
        if ((this->*alternative)(s)) return true;
        s.pos = mark;
    }
    return false;
}

// The name tail after "class_id" lets the same rule read class_id_reference into `class_id`;
// the load engine tells a reference from a first appearance by the number.
template <class CharType>
bool basic_xml_grammar<CharType>::ClassIDAttribute(scanner& s) {
    if (!s.skip(CLASS_ID())) return false;
    NameTail(s);
    int value = 0;
    if (!Eq(s) || !s.skip('"') || !SignedDecimal(s, value)) return false;
    rv.class_id = value;
    return s.skip('"');
}

// As for class ids, the name tail reads object_id_reference into `object_id`.
template <class CharType>
bool basic_xml_grammar<CharType>::ObjectIDAttribute(scanner& s) {
    if (!s.skip(OBJECT_ID())) return false;
    NameTail(s);
    unsigned int value = 0;
    if (!Eq(s) || !s.skip('"') || !s.skip('_') || !UnsignedDecimal(s, value)) return false;
    rv.object_id = value;
    return s.skip('"');
}

template <class CharType>
bool basic_xml_grammar<CharType>::ClassNameAttribute(scanner& s) {
    if (!s.skip(CLASS_NAME()) || !Eq(s) || !s.skip('"')) return false;
    // A repeated attribute replaces the earlier value rather than extending it.
    rv.class_name.clear();
    ClassName(s);
    return s.skip('"');
}

template <class CharType>
bool basic_xml_grammar<CharType>::TrackingAttribute(scanner& s) {
    unsigned int value = 0;
    if (!s.skip(TRACKING()) || !Eq(s) || !s.skip('"') || !UnsignedDecimal(s, value)) return false;
    rv.tracking_level = value != 0;
    return s.skip('"');
}

template <class CharType>
bool basic_xml_grammar<CharType>::VersionAttribute(scanner& s) {
    unsigned int value = 0;
    if (!s.skip(VERSION()) || !Eq(s) || !s.skip('"') || !UnsignedDecimal(s, value)) return false;
    rv.version = value;
    return s.skip('"');
}

// Attributes that the writer never produces are skipped, so that a document annotated by hand
// still loads. The value must be well formed: double-quoted, made of characters other than `"`,
// `<` and `&` and of the references that element text may hold. A name that one of the known
// attributes claims (a malformed class_id="x", say) is never skipped, so that damage is not
// mistaken for an annotation.
template <class CharType>
bool basic_xml_grammar<CharType>::UnusedAttribute(scanner& s) {
    const CharType* name = s.pos;
    if (!Name(s)) return false;
    const string_type attribute_name(name, s.pos);
    const auto starts_with = [&](const char* prefix) {
        scanner probe{attribute_name.data(), attribute_name.data() + attribute_name.size()};
        return probe.skip(prefix);
    };
    const auto equals = [&](const char* known) {
        scanner probe{attribute_name.data(), attribute_name.data() + attribute_name.size()};
        return probe.skip(known) && probe.at_end();
    };
    if (starts_with(CLASS_ID()) || starts_with(OBJECT_ID()) || equals(CLASS_NAME()) ||
        equals(TRACKING()) || equals(VERSION())) {
        return false;
    }
    if (!Eq(s) || !s.skip('"')) return false;
    while (!s.at_end()) {
        const CharType c = *s.pos;
        if (c == '"') {
            ++s.pos;
            return true;
        }
        if (c == '<') return false;
        if (c == '&') {
            CharType ignored;
            if (!Reference(s, ignored)) return false;
        } else {
            ++s.pos;
        }
    }
    return false;
}

// Only the three references that can stand in a key are decoded; any other `&` is kept as it is.
template <class CharType>
void basic_xml_grammar<CharType>::ClassName(scanner& s) {
    while (!s.at_end() && *s.pos != '"') {
        if (s.skip("&amp;")) {
            rv.class_name.push_back('&');
        } else if (s.skip("&lt;")) {
            rv.class_name.push_back('<');
        } else if (s.skip("&gt;")) {
            rv.class_name.push_back('>');
        } else {
            rv.class_name.push_back(*s.pos++);
        }
    }
}

// ---- element text ----

// Text is a sequence of references and runs of plain characters, ended by the first `<`. It is
// read in a loop, so that its length never deepens the stack. An `&` that begins no known
// reference ends the parse with a failure.
template <class CharType>
bool basic_xml_grammar<CharType>::content(scanner& s) {
    while (!s.at_end()) {
        const CharType c = *s.pos;
        if (c == '<') {
            ++s.pos;
            return true;
        }
        if (c == '&') {
            CharType decoded;
            if (!Reference(s, decoded)) return false;
            rv.contents.push_back(decoded);
        } else {
            CharData(s);
        }
    }
    return false;
}

template <class CharType>
void basic_xml_grammar<CharType>::CharData(scanner& s) {
    const CharType* run = s.pos;
    while (!s.at_end() && *s.pos != '&' && *s.pos != '<') ++s.pos;
    rv.contents.append(run, s.pos);
}

template <class CharType>
bool basic_xml_grammar<CharType>::Reference(scanner& s, CharType& decoded) {
    struct entity {
        const char* text;
        char character;
    };
    static constexpr entity entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'},
    };
    for (const entity& e : entities) {
        if (s.skip(e.text)) {
            decoded = static_cast<CharType>(e.character);
            return true;
        }
    }
    return CharRef(s, decoded);
}

// "&#" decimal ";" or, when no decimal digit follows, "&#x" hexadecimal ";". Only the low eight
// bits of the value make the character, as the writer only ever produces 8-bit text.
template <class CharType>
bool basic_xml_grammar<CharType>::CharRef(scanner& s, CharType& decoded) {
    const CharType* mark = s.pos;
    unsigned int value = 0;
    bool matched = s.skip("&#") && UnsignedDecimal(s, value) && s.skip(';');
    if (!matched) {
        s.pos = mark;
        matched = s.skip("&#x") && UnsignedHex(s, value) && s.skip(';');
    }
    if (!matched) return false;
    decoded = static_cast<CharType>(static_cast<unsigned char>(value & 0xFFu));
    return true;
}

// ---- prologue ----

template <class CharType>
bool basic_xml_grammar<CharType>::XMLDecl(scanner& s) {
    S(s);
    if (!s.skip("<?xml") || !S(s) || !s.skip("version") || !Eq(s) || !s.skip("\"1.0\"")) {
        return false;
    }
    while (!s.at_end() && *s.pos != '?' && *s.pos != '>') ++s.pos;
    S(s);
    return s.skip("?>");
}

template <class CharType>
bool basic_xml_grammar<CharType>::DocTypeDecl(scanner& s) {
    S(s);
    if (!s.skip("<!DOCTYPE")) return false;
    while (!s.at_end() && *s.pos != '>') ++s.pos;
    return s.skip('>');
}

template <class CharType>
bool basic_xml_grammar<CharType>::SignatureAttribute(scanner& s) {
    if (!s.skip(SIGNATURE()) || !Eq(s) || !s.skip('"')) return false;
    const CharType* value = s.pos;
    if (!Name(s)) return false;
    rv.class_name.assign(value, s.pos);
    return s.skip('"');
}

template <class CharType>
bool basic_xml_grammar<CharType>::SerializationWrapper(scanner& s) {
    S(s);
    if (!s.skip("<lumox_serialization") || !S(s) || !SignatureAttribute(s) || !S(s) ||
        !VersionAttribute(s)) {
        return false;
    }
    S(s);
    return s.skip('>');
}

// ---- numbers: a value that does not fit its 32-bit type makes the item fail ----

namespace detail {

/// The value of `c` as a digit of `base` (10 or 16), or -1.
template <class CharType>
int xml_digit_value(CharType c, unsigned base) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Reads one or more digits of `base` whose value is at most `limit`.
template <class Scanner>
bool xml_unsigned_number(Scanner& s, unsigned base, std::uint64_t limit,
                         std::uint64_t& value) noexcept {
    value = 0;
    bool any = false;
    for (int digit; !s.at_end() && (digit = xml_digit_value(*s.pos, base)) >= 0; ++s.pos) {
        value = value * base + static_cast<unsigned>(digit);
        if (value > limit) return false;
        any = true;
    }
    return any;
}

}  // namespace detail

template <class CharType>
bool basic_xml_grammar<CharType>::UnsignedDecimal(scanner& s, unsigned int& value) {
    std::uint64_t read = 0;
    if (!detail::xml_unsigned_number(s, 10, 0xFFFFFFFFu, read)) return false;
    value = static_cast<unsigned int>(read);
    return true;
}

template <class CharType>
bool basic_xml_grammar<CharType>::UnsignedHex(scanner& s, unsigned int& value) {
    std::uint64_t read = 0;
    if (!detail::xml_unsigned_number(s, 16, 0xFFFFFFFFu, read)) return false;
    value = static_cast<unsigned int>(read);
    return true;
}

template <class CharType>
bool basic_xml_grammar<CharType>::SignedDecimal(scanner& s, int& value) {
    const bool negative = s.skip('-');
    if (!negative) s.skip('+');
    const std::uint64_t magnitude_limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint64_t magnitude = 0;
    if (!detail::xml_unsigned_number(s, 10, magnitude_limit, magnitude)) return false;
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<int>(magnitude);
    return true;
}

}  // namespace archive
}  // namespace lumox
