// The grammar of the XML reader: it reads a document written by the XML output archive one piece
// at a time (prologue, start tag, end tag, element text) and leaves what it found in `rv`.
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/io/remembered_names.hpp"
#include "lumox/archive/detail/io/stream_origin.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Reads the pieces of an XML archive from a stream. Only the `char` instance exists; one grammar
/// belongs to one input archive. It builds no tree: each call reads up to one delimiter
/// character, parses that piece and records the result in `rv`.
template <class CharType>
class LUMOX_API basic_xml_grammar {
public:
    using char_type = CharType;
    using string_type = std::basic_string<CharType>;
    using istream_type = std::basic_istream<CharType>;

    /// What the last parses found. Only `class_name` (before each start tag) and `contents`
    /// (before each text) are cleared; every other field keeps its value until an attribute of
    /// its kind overwrites it. `contents` holds the last text decoded there: text without
    /// references goes straight to the caller's string and leaves it empty.
    struct return_values {
        string_type object_name;
        string_type contents;
        class_id_type class_id = 0;
        object_id_type object_id = 0;
        version_type version = 0;
        tracking_type tracking_level = false;
        string_type class_name;
    };

    return_values rv;

    using origin_type = detail::stream_origin<CharType>;

    /// `origin`, where the archive began in the stream that every call reads, places the
    /// grammar's failures; without it they carry no position. Without `keeps_names`,
    /// `rv.object_name` stays as it is: copying each tag's name costs a reader that never looks
    /// at it a good part of its time.
    explicit basic_xml_grammar(const origin_type* origin = nullptr, bool keeps_names = true);

    /// Reads a start tag up to its `>`; false when it does not parse or the input ends first.
    /// Throws `stream_error` when the stream has already failed. `loaded_name`, the name the
    /// caller loads the element by (or null), is never read: the tag name read for it last time
    /// is compared first, and only a tag of another name is checked character by character.
    bool parse_start_tag(istream_type& is, const char* loaded_name = nullptr);
    /// Reads an end tag up to its `>`; false, and `loaded_name`, as for `parse_start_tag`.
    bool parse_end_tag(istream_type& is, const char* loaded_name = nullptr);
    /// Reads element text up to the next `<`, which it puts back for the end tag, and on success
    /// stores the decoded text in `s`. On failure `s` is left unchanged.
    bool parse_string(istream_type& is, string_type& s);
    /// Reads the declaration, the document type and the root start tag, and checks the
    /// signature: `xml_archive_parsing_error` or `invalid_signature` when they are not right.
    void init(istream_type& is);
    /// Reads the root end tag, if the stream is still usable; reports nothing.
    void windup(istream_type& is);

private:
    /// A set of 8-bit characters; wider characters are in no set. One flag per character, as
    /// the sets are looked up once for every character of every tag.
    class chset {
    public:
        void add(unsigned first, unsigned last) noexcept;
        void add(const chset& other) noexcept;
        bool contains(CharType c) const noexcept;

    private:
        bool m_members[256] = {};
    };

    struct scanner;
    using rule = bool (basic_xml_grammar::*)(scanner&);

    /// Reads the piece of the document up to and including `delimiter` from a stream that has
    /// not failed and parses it with `rule`; false when the input ends (or breaks) first or the
    /// rule fails. With `keep_delimiter` the delimiter is left in the stream for the next read.
    template <class Rule>
    bool parse_piece(istream_type& is, CharType delimiter, bool keep_delimiter, Rule rule);
    /// Reads a start tag (or an end tag) that holds no attribute and the name remembered for
    /// `loaded_name`, if one comes next in the stream buffer's get area; false, having read
    /// nothing, for any other.
    bool read_remembered_tag(istream_type& is, const char* loaded_name, bool end_tag);
    /// Reads the characters up to the first `delimiter` into `m_buffer`, leaving the delimiter
    /// in the stream; sets eofbit and failbit if the input ends first, as the line reader does.
    void read_up_to(istream_type& is, CharType delimiter);
    /// A `delimiter` in the stream buffer's unread characters, if the piece can be parsed there.
    const CharType* buffered_delimiter(istream_type& is, CharType delimiter,
                                       const CharType*& last_seen);
    void init_chset();
    /// Where `is` stands, if the grammar knows where its archive began.
    std::optional<archive_position> position(const istream_type& is) const noexcept;

    // The rules, named as in the grammar. Each reports whether it matched; where the grammar
    // chooses between alternatives or repeats, the caller rewinds a failed attempt.
    bool S(scanner& s);
    bool Eq(scanner& s);
    bool NameHead(scanner& s);
    void NameTail(scanner& s);
    bool Name(scanner& s);
    // A Name, recognised at once when it is the one remembered under `loaded_name`.
    bool TagName(scanner& s, const char* loaded_name);
    bool STag(scanner& s, const char* loaded_name);
    bool ETag(scanner& s, const char* loaded_name);
    void AttributeList(scanner& s);
    bool Attribute(scanner& s);
    bool ClassIDAttribute(scanner& s);
    bool ObjectIDAttribute(scanner& s);
    bool ClassNameAttribute(scanner& s);
    bool TrackingAttribute(scanner& s);
    bool VersionAttribute(scanner& s);
    bool UnusedAttribute(scanner& s);
    void ClassName(scanner& s);
    bool content(scanner& s, string_type& text);
    void CharData(scanner& s);
    bool Reference(scanner& s, CharType& decoded);
    bool CharRef(scanner& s, CharType& decoded);
    bool XMLDecl(scanner& s);
    bool DocTypeDecl(scanner& s);
    bool SignatureAttribute(scanner& s);
    bool SerializationWrapper(scanner& s);
    bool UnsignedDecimal(scanner& s, unsigned int& value);
    bool SignedDecimal(scanner& s, int& value);
    bool UnsignedHex(scanner& s, unsigned int& value);

    chset Sch;
    chset Letter;
    chset Digit;
    chset Extender;
    chset NameChar;

    detail::remembered_names<CharType> m_tag_names;

    // The piece being parsed when the stream buffer does not hold all of it; kept so that its
    // storage is reused from one piece to the next.
    string_type m_buffer;
    // The last `>` and the last `<` seen in the stream buffer's characters; never read unless
    // they still lie among the unread ones.
    const CharType* m_last_tag_end = nullptr;
    const CharType* m_last_tag_start = nullptr;
    const origin_type* const m_origin;
    const bool m_keeps_names;
};

extern template class basic_xml_grammar<char>;

}  // namespace archive
}  // namespace lumox
