// Bodies of the XML reader's grammar: a hand-written recursive-descent parser over one piece of
// the document at a time, which the piece reader (basic_xml_piece_reader.ipp) finds in the
// stream. Included only by the source file that instantiates the grammar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lumox/archive/basic_xml_archive.hpp"
#include "lumox/archive/basic_xml_grammar.hpp"
#include "lumox/archive/detail/io/leading_run.hpp"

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

    /// Skips the characters that `accepts` takes, if any; whether there was one. The positions
    /// are held locally, as a character read could otherwise alias the scanner's own pointers.
    template <class Predicate>
    bool skip_while(Predicate accepts) noexcept {
        const CharType* p = pos;
        const CharType* const last = end;
        while (p != last && accepts(*p)) ++p;
        const bool moved = p != pos;
        pos = p;
        return moved;
    }

    /// Skips the tabs of the writer's indentation a word at a time, so that a deep element's tag
    /// is not reached one character at a time.
    void skip_tabs() noexcept {
        if constexpr (sizeof(CharType) == 1) {
            const auto* const first = reinterpret_cast<const char*>(pos);
            pos += detail::skip_run(first, reinterpret_cast<const char*>(end), '\t') - first;
        }
    }

    /// Takes the next character of a quoted value in a tag. A tag ends at its first `>`, so one
    /// taken here ends the piece, however many characters lie in view after it.
    CharType take_in_tag() noexcept {
        const CharType c = *pos++;
        if (c == '>') end = pos;
        return c;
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
    for (unsigned c = first; c <= last; ++c) m_members[c] = true;
}

template <class CharType>
void basic_xml_grammar<CharType>::chset::add(const chset& other) noexcept {
    for (unsigned c = 0; c < 256; ++c) m_members[c] = m_members[c] || other.m_members[c];
}

template <class CharType>
inline bool basic_xml_grammar<CharType>::chset::contains(CharType c) const noexcept {
    const auto value = std::char_traits<CharType>::to_int_type(c);
    return value >= 0 && value < 256 && m_members[value];
}

template <class CharType>
basic_xml_grammar<CharType>::basic_xml_grammar(const origin_type* origin, bool keeps_names)
    : m_origin(origin), m_keeps_names(keeps_names) {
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

// ---- names and separators ----

template <class CharType>
LUMOX_ALWAYS_INLINE bool basic_xml_grammar<CharType>::S(scanner& s) {
    const CharType* const first = s.pos;
    // The writer puts a line break and the indentation of tabs before each tag.
    if (s.skip('\n')) s.skip_tabs();
    s.skip_while([this](CharType c) { return Sch.contains(c); });
    return s.pos != first;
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
    s.skip_while([this](CharType c) { return NameChar.contains(c); });
}

template <class CharType>
bool basic_xml_grammar<CharType>::Name(scanner& s) {
    if (!NameHead(s)) return false;
    NameTail(s);
    return true;
}

// ---- tags ----

namespace detail {

/// Sets `name` to [first, last), leaving it alone when it holds those characters already, as it
/// does for most end tags: they repeat the name of the start tag read just before. Names are
/// short, so they are compared here rather than by a call.
template <class String>
void assign_name(String& name, const typename String::value_type* first,
                 const typename String::value_type* last) {
    const std::size_t size = static_cast<std::size_t>(last - first);
    if (name.size() == size) {
        const typename String::value_type* held = name.data();
        std::size_t same = 0;
        while (same != size && held[same] == first[same]) ++same;
        if (same == size) return;
    }
    name.assign(first, last);
}

}  // namespace detail

template <class CharType>
LUMOX_ALWAYS_INLINE bool basic_xml_grammar<CharType>::TagName(scanner& s, const char* loaded_name) {
    const CharType* const name = s.pos;
    if (const std::size_t length = m_tag_names.match(loaded_name, name, s.end)) {
        s.pos = name + length;
        return true;
    }
    // A Name never takes the last character of a piece, its delimiter, so the character after
    // it can be remembered with it. A name read again where it was remembered is not
    // remembered anew, so that a document the quick path does not read costs no more.
    if (!Name(s)) return false;
    m_tag_names.remember(loaded_name, name, s.pos);
    return true;
}

template <class CharType>
bool basic_xml_grammar<CharType>::STag(scanner& s, const char* loaded_name) {
    S(s);
    if (!s.skip('<')) return false;
    const CharType* name = s.pos;
    if (!TagName(s, loaded_name)) return false;
    if (m_keeps_names) detail::assign_name(rv.object_name, name, s.pos);
    // Most tags have no attributes; their `>` follows the name at once.
    if (s.skip('>')) return true;
    AttributeList(s);
    S(s);
    return s.skip('>');
}

template <class CharType>
bool basic_xml_grammar<CharType>::ETag(scanner& s, const char* loaded_name) {
    S(s);
    if (!s.skip('<') || !s.skip('/')) return false;
    const CharType* name = s.pos;
    if (!TagName(s, loaded_name)) return false;
    if (m_keeps_names) detail::assign_name(rv.object_name, name, s.pos);
    // Most end tags hold no space before their `>`.
    if (s.skip('>')) return true;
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
            s.take_in_tag();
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
            rv.class_name.push_back(s.take_in_tag());
        }
    }
}

// ---- element text ----

// Text is a sequence of references and runs of plain characters, ended by the first `<`. Most
// text holds no reference and is taken in one piece; other text is decoded in `rv.contents` in
// a loop, so that its length never deepens the stack, and copied to `text` once it all parses.
// An `&` that begins no known reference ends the parse with a failure.
template <class CharType>
bool basic_xml_grammar<CharType>::content(scanner& s, string_type& text) {
    using traits = std::char_traits<CharType>;
    const std::size_t in_view = static_cast<std::size_t>(s.end - s.pos);
    if (const CharType* const last = traits::find(s.pos, in_view, '<')) {
        if (traits::find(s.pos, static_cast<std::size_t>(last - s.pos), '&') == nullptr) {
            text.assign(s.pos, last);
            s.pos = last + 1;
            return true;
        }
    }
    while (!s.at_end()) {
        const CharType c = *s.pos;
        if (c == '<') {
            ++s.pos;
            text = rv.contents;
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
    s.skip_while([](CharType c) { return c != '&' && c != '<'; });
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
    s.skip_while([](CharType c) { return c != '?' && c != '>'; });
    S(s);
    return s.skip("?>");
}

template <class CharType>
bool basic_xml_grammar<CharType>::DocTypeDecl(scanner& s) {
    S(s);
    if (!s.skip("<!DOCTYPE")) return false;
    s.skip_while([](CharType c) { return c != '>'; });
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
