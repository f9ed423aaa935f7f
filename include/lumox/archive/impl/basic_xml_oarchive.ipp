// Bodies of the XML output format layer; included by the source file that instantiates it.
#pragma once

#include <charconv>
#include <cstring>

#include "lumox/archive/basic_xml_archive.hpp"
#include "lumox/archive/basic_xml_oarchive.hpp"
#include "lumox/archive/detail/io/xml_name.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/archive/xml_oarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
basic_xml_oarchive<Archive>::basic_xml_oarchive(unsigned int flags)
    : detail::common_oarchive<Archive>(flags),
      depth(0),
      indent_next(false),
      pending_preamble(false) {}

template <class Archive>
xml_oarchive_impl<Archive>& basic_xml_oarchive<Archive>::writer() noexcept {
    return static_cast<xml_oarchive_impl<Archive>&>(*this);
}

template <class Archive>
std::size_t basic_xml_oarchive<Archive>::checked_name_length(const char* name) {
    const std::size_t length = detail::writable_xml_name_length(name);
    if (length == 0) {
        detail::throw_archive_error(
            xml_archive_exception::xml_archive_tag_name_error,
            archive_error_context().with_names({}, name).at(writer().stream_position()));
    }
    return length;
}

// Where the stream buffer's put area has room for the whole tag, the tag is written straight
// into it, where nothing can fail. Otherwise it is gathered first and goes out in the writes of
// a character-by-character writer's steps: each checks the stream first, so a failed stream
// throws at the same step and leaves the same state. Element names hold no character that
// needs escaping, so they are written as they stand.
template <class Archive>
void basic_xml_oarchive<Archive>::save_start(const char* name) {
    if (name == nullptr) return;
    const std::size_t length = checked_name_length(name);
    // Counted wide enough that no depth or name length can wrap the sum.
    const unsigned long long tag_length =
        (pending_preamble ? 1 : 0) + (depth > 0 ? 1ULL + depth : 0) + 1 + length;
    if (char* out = writer().put_area_for(tag_length)) {
        if (pending_preamble) *out++ = '>';
        if (depth > 0) {
            *out++ = '\n';
            out = detail::write_tabs(out, depth);
        }
        *out++ = '<';
        detail::short_copy(out, name, length);
        writer().commit_directly(out + length);
        ++depth;
    } else {
        markup.clear();
        if (pending_preamble) markup.append('>');
        if (depth > 0) {
            markup.append('\n');
            markup.append_tabs(depth);
        }
        const std::size_t preamble_end = markup.size();
        markup.append('<');
        markup.append(name, length);
        if (preamble_end > 0) {
            writer().put(markup.data(), preamble_end);
            pending_preamble = false;
        }
        ++depth;
        writer().put(markup.data() + preamble_end, markup.size() - preamble_end);
    }
    pending_preamble = true;
    indent_next = false;
}

template <class Archive>
void basic_xml_oarchive<Archive>::save_end(const char* name) {
    if (name == nullptr) return;
    const std::size_t length = checked_name_length(name);
    const unsigned int inner = depth - 1;
    // The outermost element's end tag ends its line as well.
    const unsigned long long tag_length = (pending_preamble ? 1 : 0) +
                                          (indent_next ? 1ULL + inner : 0) + 3 + length +
                                          (inner == 0 ? 1 : 0);
    if (char* out = writer().put_area_for(tag_length)) {
        if (pending_preamble) *out++ = '>';
        if (indent_next) {
            *out++ = '\n';
            out = detail::write_tabs(out, inner);
        }
        *out++ = '<';
        *out++ = '/';
        detail::short_copy(out, name, length);
        out += length;
        *out++ = '>';
        if (inner == 0) *out++ = '\n';
        writer().commit_directly(out);
        pending_preamble = false;
        depth = inner;
        indent_next = true;
        return;
    }
    markup.clear();
    if (pending_preamble) markup.append('>');
    if (indent_next) {
        markup.append('\n');
        markup.append_tabs(inner);
    }
    markup.append("</", 2);
    markup.append(name, length);
    if (inner == 0) markup.append('>');
    const std::size_t tag_end = markup.size();
    markup.append(inner == 0 ? '\n' : '>');
    writer().put(markup.data(), tag_end);
    pending_preamble = false;
    depth = inner;
    indent_next = true;
    writer().put(markup.data() + tag_end, 1);
}

template <class Archive>
void basic_xml_oarchive<Archive>::end_preamble() {
    if (!pending_preamble) return;
    writer().put('>');
    pending_preamble = false;
}

template <class Archive>
void basic_xml_oarchive<Archive>::indent() {
    for (unsigned int i = 0; i < depth; ++i) writer().put('\t');
}

template <class Archive>
void basic_xml_oarchive<Archive>::init() {
    writer().put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n");
    writer().put("<!DOCTYPE lumox_serialization>\n");
    writer().put("<lumox_serialization");
    write_attribute(SIGNATURE(), ARCHIVE_SIGNATURE());
    write_attribute(VERSION(), static_cast<unsigned int>(ARCHIVE_VERSION()), "=\"");
    writer().put(">\n");
}

template <class Archive>
void basic_xml_oarchive<Archive>::write_number_attribute(const char* attribute_name, long long t,
                                                         const char* conjunction) {
    writer().put(' ');
    writer().put(attribute_name);
    writer().put(conjunction);
    // The reader parses attribute values itself, in plain decimal, so they never take the
    // stream's base, sign, width or digit grouping the way element values do.
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof(digits), t).ptr;
    writer().put(digits, static_cast<std::size_t>(end - digits));
    writer().put('"');
}

template <class Archive>
void basic_xml_oarchive<Archive>::write_attribute(const char* attribute_name, int t,
                                                  const char* conjunction) {
    write_number_attribute(attribute_name, t, conjunction);
}

template <class Archive>
void basic_xml_oarchive<Archive>::write_attribute(const char* attribute_name, unsigned int t,
                                                  const char* conjunction) {
    write_number_attribute(attribute_name, t, conjunction);
}

template <class Archive>
void basic_xml_oarchive<Archive>::write_attribute(const char* attribute_name, const char* key) {
    writer().put(' ');
    writer().put(attribute_name);
    writer().put("=\"");
    writer().put(key);
    writer().put('"');
}

// The object numbers carry an underscore, so that their values are valid XML names.
template <class Archive>
void basic_xml_oarchive<Archive>::save_override(const object_id_type& t, int) {
    write_attribute(OBJECT_ID(), t.t, "=\"_");
}

template <class Archive>
void basic_xml_oarchive<Archive>::save_override(const object_reference_type& t, int) {
    write_attribute(OBJECT_REFERENCE(), t.t, "=\"_");
}

template <class Archive>
void basic_xml_oarchive<Archive>::save_override(const version_type& t, int) {
    write_attribute(VERSION(), t.t, "=\"");
}

template <class Archive>
void basic_xml_oarchive<Archive>::save_override(const class_id_type& t, int) {
    write_attribute(CLASS_ID(), t.t, "=\"");
}

// The reader cannot tell the two apart, nor does it need to: the number of an object saved by
// value goes under the same attribute name as that of a pointer's object.
template <class Archive>
void basic_xml_oarchive<Archive>::save_override(const class_id_optional_type& t, int) {
    write_attribute(CLASS_ID(), t.t, "=\"");
}

template <class Archive>
void basic_xml_oarchive<Archive>::save_override(const class_id_reference_type& t, int) {
    write_attribute(CLASS_ID_REFERENCE(), t.t, "=\"");
}

template <class Archive>
void basic_xml_oarchive<Archive>::save_override(const tracking_type& t, int) {
    write_attribute(TRACKING(), t.t ? 1 : 0, "=\"");
}

// Keys are type names such as "ns::pair<int, int>", so `&`, `<` and `>` are written as the
// three references that the reader decodes in a key.
template <class Archive>
void basic_xml_oarchive<Archive>::save_override(const class_name_type& t, int) {
    const char* key = t;
    if (key == nullptr) return;
    const std::size_t length = std::strlen(key);
    if (std::memchr(key, '"', length) != nullptr) {
        detail::throw_archive_error(
            xml_archive_exception::xml_archive_tag_name_error,
            archive_error_context().with_class(key).at(writer().stream_position()));
    }
    writer().put(' ');
    writer().put(CLASS_NAME());
    writer().put("=\"");
    writer().write_escaped(key, key + length, false);
    writer().put('"');
}

}  // namespace archive
}  // namespace lumox
