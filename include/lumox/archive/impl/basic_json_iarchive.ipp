// Bodies of the JSON input format layer; included by the source file that instantiates it.
#pragma once

#include <charconv>
#include <cstring>
#include <system_error>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_json_archive.hpp"
#include "lumox/archive/basic_json_iarchive.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"

namespace lumox {
namespace archive {

template <class Archive>
basic_json_iarchive<Archive>::basic_json_iarchive(std::istream& stream, unsigned int flags)
    : detail::common_iarchive<Archive>(flags),
      m_scanner(stream),
      compares_names((flags & check_end_tags) != 0) {}

template <class Archive>
void basic_json_iarchive<Archive>::fail_at_key(std::string_view expected) const {
    detail::throw_archive_error(json_archive_exception::json_archive_unexpected_value,
                                archive_error_context().with_names(expected, key).at(key_position));
}

// An array that ends where the collection's count wants another item holds fewer items than
// the count claims: the stream ends early for this collection, as it would in any format.
template <class Archive>
void basic_json_iarchive<Archive>::fail_at_items_end() {
    if (m_scanner.peek() == ']') {
        detail::throw_archive_error(
            archive_exception::stream_error,
            archive_error_context()
                .at(m_scanner.position())
                .with_note("the array holds fewer items than its count states"));
    }
    m_scanner.fail_at_token();
}

template <class Archive>
void basic_json_iarchive<Archive>::open_awaited_object() {
    if (state == slot::value_read)
        m_scanner.fail(json_archive_exception::json_archive_unexpected_value);
    if (state != slot::awaiting_value) return;
    m_scanner.expect('{');
    levels.push_back(level{false, false});
    state = slot::between_members;
}

template <class Archive>
void basic_json_iarchive<Archive>::close_items(level& innermost) {
    m_scanner.expect(']');
    innermost.in_items = false;
}

// Reserved members come first in an object, before any application member, so none is looked
// for once the items are open.
template <class Archive>
const std::string* basic_json_iarchive<Archive>::next_key() {
    if (key_pending) return &key;
    level& innermost = levels.back();
    if (innermost.in_items) return nullptr;
    if (innermost.has_members) {
        if (!m_scanner.take(',')) return nullptr;
    } else if (m_scanner.peek() != '"') {
        return nullptr;
    }
    // Past the comma or at the quote, the scanner stands at the key.
    m_scanner.peek();
    key_position = m_scanner.position();
    m_scanner.read_string(key);
    m_scanner.expect(':');
    innermost.has_members = true;
    key_pending = true;
    return &key;
}

template <class Archive>
bool basic_json_iarchive<Archive>::take_key(const char* name) {
    const std::string* const next = next_key();
    if (next == nullptr || *next != name) return false;
    key_pending = false;
    return true;
}

template <class Archive>
void basic_json_iarchive<Archive>::take_reserved(const char* name, const char* other) {
    const json_scanner::held_view held(m_scanner);
    open_awaited_object();
    const std::string* const next = next_key();
    if (next == nullptr) m_scanner.fail_at_token();
    if (*next != name && (other == nullptr || *next != other)) fail_at_key(name);
    key_pending = false;
}

template <class Archive>
template <class Int>
void basic_json_iarchive<Archive>::read_reserved_number(Int& t) {
    const std::string_view text = m_scanner.read_number();
    const char* const end = text.data() + text.size();
    const std::from_chars_result parsed = std::from_chars(text.data(), end, t);
    if (parsed.ec != std::errc() || parsed.ptr != end) {
        m_scanner.fail(json_archive_exception::json_archive_unexpected_value);
    }
}

template <class Archive>
void basic_json_iarchive<Archive>::load_override(class_id_type& t, int) {
    take_reserved(json_names::class_id, json_names::class_id_reference);
    read_reserved_number(t.t);
}

template <class Archive>
void basic_json_iarchive<Archive>::load_override(class_id_optional_type&, int) {
    const json_scanner::held_view held(m_scanner);
    open_awaited_object();
    if (!take_key(json_names::class_id)) return;
    int ignored = 0;
    read_reserved_number(ignored);
}

template <class Archive>
void basic_json_iarchive<Archive>::load_override(object_id_type& t, int) {
    take_reserved(json_names::object_id, json_names::object_id_reference);
    read_reserved_number(t.t);
}

template <class Archive>
void basic_json_iarchive<Archive>::load_override(version_type& t, int) {
    take_reserved(json_names::version);
    read_reserved_number(t.t);
}

template <class Archive>
void basic_json_iarchive<Archive>::load_override(tracking_type& t, int) {
    take_reserved(json_names::tracking_level);
    unsigned int level = 0;
    read_reserved_number(level);
    if (level > 1) m_scanner.fail(json_archive_exception::json_archive_unexpected_value);
    t = level == 1;
}

template <class Archive>
void basic_json_iarchive<Archive>::load_override(class_name_type& t, int) {
    char* const buffer = t;
    buffer[0] = '\0';
    open_awaited_object();
    if (!take_key(json_names::class_name)) return;
    std::string& text = key;
    if (!m_scanner.read_string(text, class_name_buffer_size - 1)) {
        detail::throw_archive_error(archive_exception::invalid_class_name,
                                    archive_error_context()
                                        .with_counts(std::nullopt, class_name_buffer_size - 1)
                                        .at(m_scanner.position()));
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

template <class Archive>
void basic_json_iarchive<Archive>::load_start(const char* name) {
    if (name == nullptr) return;
    // The scanner's operations here follow one another: what they read is handed back once.
    const json_scanner::held_view held(m_scanner);
    open_awaited_object();
    level& innermost = levels.back();
    const bool is_item = std::strcmp(name, json_names::item) == 0;
    if (is_item && innermost.in_items) {
        if (!m_scanner.take(',')) fail_at_items_end();
        state = slot::awaiting_value;
        return;
    }
    if (innermost.in_items) close_items(innermost);
    const std::string* const next = next_key();
    if (next == nullptr) m_scanner.fail_at_token();
    // A reserved member here is bookkeeping that the load does not read.
    if (next->empty() || (*next)[0] == '$') fail_at_key(name);
    if ((compares_names || is_item) && *next != name) fail_at_key(name);
    key_pending = false;
    if (is_item) {
        m_scanner.expect('[');
        innermost.in_items = true;
        if (m_scanner.peek() == ']') fail_at_items_end();
    }
    state = slot::awaiting_value;
}

template <class Archive>
void basic_json_iarchive<Archive>::load_end(const char* name) {
    if (name == nullptr) return;
    // The scanner's operations here follow one another: what they read is handed back once.
    const json_scanner::held_view held(m_scanner);
    switch (state) {
        case slot::awaiting_value:
            m_scanner.expect('{');
            m_scanner.expect('}');
            break;
        case slot::value_read:
            break;
        case slot::between_members:
            // The document itself is closed by the archive, never by a member's end.
            if (levels.size() > 1) {
                if (key_pending) fail_at_key({});
                level& innermost = levels.back();
                if (innermost.in_items) close_items(innermost);
                m_scanner.expect('}');
                levels.pop_back();
            }
            break;
    }
    state = slot::between_members;
}

template <class Archive>
json_scanner& basic_json_iarchive<Archive>::value_scanner() {
    if (state != slot::awaiting_value) {
        m_scanner.fail(json_archive_exception::json_archive_unexpected_value);
    }
    state = slot::value_read;
    return m_scanner;
}

template <class Archive>
void basic_json_iarchive<Archive>::open_document() {
    m_scanner.expect('{');
    levels.assign(1, level{false, false});
    state = slot::between_members;
    if ((this->get_flags() & omit_header) != 0) return;
    take_reserved(json_names::signature);
    if (!m_scanner.read_string(key, 64) || key != ARCHIVE_SIGNATURE()) {
        detail::throw_archive_error(archive_exception::invalid_signature,
                                    archive_error_context().at(m_scanner.position()));
    }
    take_reserved(json_names::version);
    unsigned int library_version = 0;
    read_reserved_number(library_version);
    this->set_library_version(library_version);
    if (library_version > ARCHIVE_VERSION()) {
        detail::throw_unsupported_version(library_version, m_scanner.position());
    }
}

template <class Archive>
void basic_json_iarchive<Archive>::close_document() {
    if (levels.size() != 1 || key_pending || state != slot::between_members) return;
    if (levels.front().in_items) close_items(levels.front());
    m_scanner.expect('}');
}

}  // namespace archive
}  // namespace lumox
