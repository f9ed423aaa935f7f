// Bodies of the XML reader's piece reader: it finds where the next piece of the document ends
// (a tag up to its `>`, a text up to its `<`), hands that piece to one grammar rule, and opens
// and closes the document. The rules themselves are in basic_xml_grammar.ipp. Included only by
// the source file that instantiates the grammar.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <ios>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_xml_archive.hpp"
#include "lumox/archive/basic_xml_grammar.hpp"
#include "lumox/archive/detail/io/check_stream.hpp"
#include "lumox/archive/detail/io/stream_buffer_areas.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/archive/xml_archive_exception.hpp"

namespace lumox {
namespace archive {

namespace detail {

/// The last `delimiter` in [first, last), or null.
template <class Traits>
const typename Traits::char_type* find_last(const typename Traits::char_type* first,
                                            const typename Traits::char_type* last,
                                            typename Traits::char_type delimiter) noexcept {
    while (last != first) {
        if (Traits::eq(*--last, delimiter)) return last;
    }
    return nullptr;
}

}  // namespace detail

template <class CharType>
std::optional<archive_position> basic_xml_grammar<CharType>::position(
    const istream_type& is) const noexcept {
    if (m_origin == nullptr) return std::nullopt;
    return m_origin->where(is);
}

// A piece that lies whole in the stream buffer's get area is parsed where it lies, when the line
// read would only take its characters from there: the stream is good (the read's sentry would
// fail otherwise) and no tied stream waits to be flushed. A delimiter known to be in the area
// proves that the piece ends there, and the last one of the area serves every piece before it,
// so it is looked for once per area rather than once per piece. Whatever the buffer did since,
// the remembered position serves while it lies in the unread area and holds the delimiter.
template <class CharType>
const CharType* basic_xml_grammar<CharType>::buffered_delimiter(istream_type& is,
                                                                CharType delimiter,
                                                                const CharType*& last_seen) {
    if (!detail::reads_only_from_buffer(is)) return nullptr;
    using areas = detail::stream_buffer_areas<CharType>;
    std::basic_streambuf<CharType>& buffer = *is.rdbuf();
    const CharType* const first = areas::get_begin(buffer);
    // The area's position moves by an int, so a piece longer than that is left to the line read.
    const CharType* const last =
        first + std::min(areas::get_end(buffer) - first, std::ptrdiff_t{INT_MAX});
    const std::less<const CharType*> before;
    if (before(last_seen, first) || !before(last_seen, last) || *last_seen != delimiter) {
        last_seen = detail::find_last<std::char_traits<CharType>>(first, last, delimiter);
    }
    return last_seen;
}

// Parsing where the characters lie reads nothing the line read would not have stored: no rule
// looks past the first delimiter of its piece, and the two that take any character in a quoted
// value end the piece there. So a parse that succeeds ends just after the first delimiter, and
// only a failed one leaves its end to be searched for.
template <class CharType>
template <class Rule>
bool basic_xml_grammar<CharType>::parse_piece(istream_type& is, CharType delimiter,
                                              bool keep_delimiter, Rule rule) {
    const CharType*& last_seen = delimiter == '>' ? m_last_tag_end : m_last_tag_start;
    if (const CharType* const bound = buffered_delimiter(is, delimiter, last_seen)) {
        using areas = detail::stream_buffer_areas<CharType>;
        std::basic_streambuf<CharType>& buffer = *is.rdbuf();
        const CharType* const first = areas::get_begin(buffer);
        const std::size_t in_view = static_cast<std::size_t>(bound + 1 - first);
        scanner s{first, bound + 1};
        const bool parsed = rule(s);
        const CharType* const end =
            parsed ? s.pos : std::char_traits<CharType>::find(first, in_view, delimiter) + 1;
        areas::consume(buffer, static_cast<std::size_t>(end - first) - (keep_delimiter ? 1 : 0));
        return parsed;
    }
    // The piece is read unformatted, so leading whitespace stays in it whatever the stream's
    // flags say, and memory grows only with the characters that arrive. The line reader takes
    // the delimiter without storing it; a delimiter to keep is not taken at all, since a stream
    // buffer need not give back a character it gave.
    if (keep_delimiter) {
        read_up_to(is, delimiter);
    } else {
        std::getline(is, m_buffer, delimiter);
    }
    bool parsed = false;
    if (is.good()) {
        m_buffer.push_back(delimiter);
        scanner s{m_buffer.data(), m_buffer.data() + m_buffer.size()};
        parsed = rule(s);
    } else {
        // The input ended (or broke) before the delimiter.
        is.setstate(std::ios_base::failbit);
    }
    return parsed;
}

template <class CharType>
void basic_xml_grammar<CharType>::read_up_to(istream_type& is, CharType delimiter) {
    using traits = std::char_traits<CharType>;
    using areas = detail::stream_buffer_areas<CharType>;
    m_buffer.clear();
    const typename istream_type::sentry ready(is, true);
    if (!ready) return;
    std::basic_streambuf<CharType>& buffer = *is.rdbuf();
    std::ios_base::iostate ending = std::ios_base::goodbit;
    try {
        for (;;) {
            const typename traits::int_type next = buffer.sgetc();
            if (traits::eq_int_type(next, traits::eof())) {
                ending = std::ios_base::eofbit | std::ios_base::failbit;
                break;
            }
            const CharType* const first = areas::get_begin(buffer);
            const std::size_t held = static_cast<std::size_t>(areas::get_end(buffer) - first);
            if (held == 0) {
                // A buffer without a get area shows one character at a time.
                if (traits::eq(traits::to_char_type(next), delimiter)) break;
                m_buffer.push_back(traits::to_char_type(next));
                buffer.sbumpc();
                continue;
            }
            const CharType* const found = traits::find(first, held, delimiter);
            const std::size_t taken =
                found != nullptr ? static_cast<std::size_t>(found - first) : held;
            m_buffer.append(first, taken);
            areas::consume(buffer, taken);
            if (found != nullptr) break;
        }
    } catch (...) {
        // As in the standard's unformatted input, a buffer that throws makes the stream bad,
        // and its exception goes on only if the stream's exception mask asks for badbit.
        try {
            is.setstate(std::ios_base::badbit);
        } catch (const std::ios_base::failure&) {
        }
        if ((is.exceptions() & std::ios_base::badbit) != 0) throw;
        return;
    }
    if (ending != std::ios_base::goodbit) is.setstate(ending);
}

// The quick path for a tag as the writer writes it, after a line break and tabs or after the
// text before it, without attributes and with the name it had when it was last read for the
// same loaded name: it is recognised by comparing words where it lies in the get area. Whatever
// it does not recognise is left, untouched, to the grammar, which parses the same tag to the
// same result, so that it changes no outcome and no error.
template <class CharType>
LUMOX_ALWAYS_INLINE bool basic_xml_grammar<CharType>::read_remembered_tag(istream_type& is,
                                                                          const char* loaded_name,
                                                                          bool end_tag) {
    if (!detail::reads_only_from_buffer(is)) return false;
    using areas = detail::stream_buffer_areas<CharType>;
    std::basic_streambuf<CharType>& buffer = *is.rdbuf();
    const CharType* const first = areas::get_begin(buffer);
    // The area's position moves by an int.
    scanner s{first, first + std::min(areas::get_end(buffer) - first, std::ptrdiff_t{INT_MAX})};
    if (s.skip('\n')) s.skip_tabs();
    if (!s.skip('<') || (end_tag && !s.skip('/'))) return false;
    const CharType* const name = s.pos;
    const std::size_t length = m_tag_names.match(loaded_name, name, s.end);
    if (length == 0 || name[length] != '>') return false;
    if (m_keeps_names) detail::assign_name(rv.object_name, name, name + length);
    areas::consume(buffer, static_cast<std::size_t>(name + length + 1 - first));
    return true;
}

template <class CharType>
bool basic_xml_grammar<CharType>::parse_start_tag(istream_type& is, const char* loaded_name) {
    if (read_remembered_tag(is, loaded_name, false)) {
        rv.class_name.clear();
        return true;
    }
    detail::check_stream(is, m_origin);
    rv.class_name.clear();
    return parse_piece(is, '>', false, [=](scanner& s) { return STag(s, loaded_name); });
}

template <class CharType>
bool basic_xml_grammar<CharType>::parse_end_tag(istream_type& is, const char* loaded_name) {
    if (read_remembered_tag(is, loaded_name, true)) return true;
    detail::check_stream(is, m_origin);
    return parse_piece(is, '>', false, [=](scanner& s) { return ETag(s, loaded_name); });
}

template <class CharType>
bool basic_xml_grammar<CharType>::parse_string(istream_type& is, string_type& s) {
    detail::check_stream(is, m_origin);
    rv.contents.clear();
    // The `<` that ends the text opens the end tag that follows, so it stays in the stream.
    return parse_piece(is, '<', true, [&](scanner& piece) { return content(piece, s); });
}

template <class CharType>
void basic_xml_grammar<CharType>::init(istream_type& is) {
    const auto parse_or_throw = [&](rule rule_) {
        detail::check_stream(is, m_origin);
        if (!parse_piece(is, '>', false, [&](scanner& s) { return (this->*rule_)(s); })) {
            detail::throw_archive_error(xml_archive_exception::xml_archive_parsing_error,
                                        archive_error_context().at(position(is)));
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
            detail::throw_archive_error(archive_exception::invalid_signature,
                                        archive_error_context().at(position(is)));
        }
    }
}

template <class CharType>
void basic_xml_grammar<CharType>::windup(istream_type& is) {
    if (!is.fail()) parse_end_tag(is);
}

}  // namespace archive
}  // namespace lumox
