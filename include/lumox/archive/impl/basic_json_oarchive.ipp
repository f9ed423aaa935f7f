// Bodies of the JSON output format layer; included by the source file that instantiates it.
#pragma once

#include <cstring>

#include "lumox/archive/basic_json_archive.hpp"
#include "lumox/archive/basic_json_oarchive.hpp"
#include "lumox/archive/detail/io/json_name.hpp"
#include "lumox/archive/detail/io/short_copy.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/archive/json_oarchive_impl.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Spaces of one indentation step each, and a run of them to copy indentation from.
inline constexpr unsigned int json_indent_width = 2;
inline constexpr char json_space_run[] = "                                ";
inline constexpr std::size_t json_space_run_length = sizeof(json_space_run) - 1;

/// The bits of `basic_json_oarchive::level::reserved`, one per reserved member.
enum reserved_member_bit : unsigned int {
    signature_bit = 1,
    version_bit = 2,
    class_id_bit = 4,
    class_id_reference_bit = 8,
    class_name_bit = 16,
    tracking_level_bit = 32,
    object_id_bit = 64,
    object_id_reference_bit = 128,
};

}  // namespace detail

template <class Archive>
basic_json_oarchive<Archive>::basic_json_oarchive(unsigned int flags)
    : detail::common_oarchive<Archive>(flags), indented((flags & compact_json) == 0) {}

template <class Archive>
json_oarchive_impl<Archive>& basic_json_oarchive<Archive>::writer() noexcept {
    return static_cast<json_oarchive_impl<Archive>&>(*this);
}

template <class Archive>
template <class Fill>
void basic_json_oarchive<Archive>::emit(std::size_t length, Fill fill) {
    if (char* out = writer().put_area_for(length)) {
        writer().commit_directly(fill(out));
        return;
    }
    scratch.resize(length);
    fill(&scratch[0]);
    writer().put(scratch.data(), length);
}

template <class Archive>
std::size_t basic_json_oarchive<Archive>::break_length(bool comma,
                                                       unsigned int indent) const noexcept {
    return (comma ? 1 : 0) + (indented ? 1 + std::size_t{detail::json_indent_width} * indent : 0);
}

template <class Archive>
char* basic_json_oarchive<Archive>::put_break(char* out, bool comma,
                                              unsigned int indent) const noexcept {
    if (comma) *out++ = ',';
    if (!indented) return out;
    *out++ = '\n';
    std::size_t spaces = std::size_t{detail::json_indent_width} * indent;
    if (spaces <= detail::json_space_run_length) {
        detail::short_copy(out, detail::json_space_run, spaces);
    } else {
        std::memset(out, ' ', spaces);
    }
    return out + spaces;
}

template <class Archive>
void basic_json_oarchive<Archive>::write_key(bool comma, unsigned int indent, const char* name,
                                             std::size_t length, bool opens_items) {
    const std::size_t colon_length = indented ? 2 : 1;
    const std::size_t items_length = opens_items ? 1 + break_length(false, indent + 1) : 0;
    const std::size_t total =
        break_length(comma, indent) + length + 2 + colon_length + items_length;
    emit(total, [&](char* out) {
        out = put_break(out, comma, indent);
        *out++ = '"';
        detail::short_copy(out, name, length);
        out += length;
        *out++ = '"';
        *out++ = ':';
        if (indented) *out++ = ' ';
        if (opens_items) {
            *out++ = '[';
            out = put_break(out, false, indent + 1);
        }
        return out;
    });
}

template <class Archive>
void basic_json_oarchive<Archive>::refuse_name(std::string_view name, const char* note) {
    detail::throw_archive_error(json_archive_exception::json_archive_name_error,
                                archive_error_context().with_names({}, name).with_note(note).at(
                                    writer().stream_position()));
}

template <class Archive>
void basic_json_oarchive<Archive>::open_awaited_object() {
    if (state == slot::value_written)
        refuse_name({}, "a value saved without a name: save it with LUMOX_NVP or make_nvp");
    if (state != slot::awaiting_value) return;
    emit(1, [](char* out) {
        *out = '{';
        return out + 1;
    });
    levels.push_back(level{value_indent, false, false, 0, names.size()});
    state = slot::between_members;
}

// Names are string literals as a rule, so the same name is most often the same pointer; other
// pointers are compared by their characters.
template <class Archive>
void basic_json_oarchive<Archive>::claim_name(const char* name, std::size_t length) {
    for (std::size_t i = levels.back().names_begin; i < names.size(); ++i) {
        const name_entry& held = names[i];
        if (held.name == name ||
            (held.length == length && std::memcmp(held.name, name, length) == 0)) {
            refuse_name(std::string_view(name, length), "the object holds a member of this name");
        }
    }
    names.push_back(name_entry{name, length});
}

template <class Archive>
void basic_json_oarchive<Archive>::close_items(level& innermost) {
    const unsigned int indent = innermost.indent + 1;
    emit(break_length(false, indent) + 1, [&](char* out) {
        out = put_break(out, false, indent);
        *out = ']';
        return out + 1;
    });
    innermost.in_items = false;
}

template <class Archive>
void basic_json_oarchive<Archive>::close_object() {
    level& innermost = levels.back();
    if (innermost.in_items) close_items(innermost);
    const unsigned int indent = innermost.indent;
    const bool breaks = innermost.has_members;
    emit((breaks ? break_length(false, indent) : 0) + 1, [&](char* out) {
        if (breaks) out = put_break(out, false, indent);
        *out = '}';
        return out + 1;
    });
    names.resize(innermost.names_begin);
    levels.pop_back();
}

template <class Archive>
void basic_json_oarchive<Archive>::save_start(const char* name) {
    if (name == nullptr) return;
    const std::size_t length = detail::writable_json_name_length(name);
    if (length == 0) {
        refuse_name(name, "a name is made of letters, digits, '_' and UTF-8, and is not empty");
    }
    open_awaited_object();
    level& innermost = levels.back();
    const bool is_item = length == json_names::item_length &&
                         std::memcmp(name, json_names::item, json_names::item_length) == 0;
    const unsigned int item_indent = innermost.indent + 2;
    if (is_item && innermost.in_items) {
        emit(break_length(true, item_indent),
             [&](char* out) { return put_break(out, true, item_indent); });
    } else {
        claim_name(name, length);
        if (innermost.in_items) close_items(innermost);
        write_key(innermost.has_members, innermost.indent + 1, name, length, is_item);
        innermost.has_members = true;
        innermost.in_items = is_item;
    }
    value_indent = is_item ? item_indent : innermost.indent + 1;
    state = slot::awaiting_value;
}

template <class Archive>
void basic_json_oarchive<Archive>::save_end(const char* name) {
    if (name == nullptr) return;
    switch (state) {
        case slot::awaiting_value:
            emit(2, [](char* out) {
                out[0] = '{';
                out[1] = '}';
                return out + 2;
            });
            break;
        case slot::value_written:
            break;
        case slot::between_members:
            // The document itself is closed by the archive, never by a member's end.
            if (levels.size() > 1) close_object();
            break;
    }
    state = slot::between_members;
}

template <class Archive>
void basic_json_oarchive<Archive>::end_preamble() {
    if (state != slot::awaiting_value)
        refuse_name({}, "a value saved without a name: save it with LUMOX_NVP or make_nvp");
    state = slot::value_written;
}

template <class Archive>
void basic_json_oarchive<Archive>::begin_reserved(unsigned int bit, const char* name,
                                                  std::size_t length) {
    open_awaited_object();
    level& innermost = levels.back();
    if ((innermost.reserved & bit) != 0) {
        refuse_name(std::string_view(name, length), "the object holds a member of this name");
    }
    if (innermost.in_items) close_items(innermost);
    write_key(innermost.has_members, innermost.indent + 1, name, length, false);
    innermost.reserved |= bit;
    innermost.has_members = true;
}

template <class Archive>
void basic_json_oarchive<Archive>::write_reserved(unsigned int bit, const char* name,
                                                  std::size_t length, long long value) {
    begin_reserved(bit, name, length);
    writer().write_integer(value);
}

template <class Archive>
void basic_json_oarchive<Archive>::open_document() {
    emit(1, [](char* out) {
        *out = '{';
        return out + 1;
    });
    levels.assign(1, level{0, false, false, 0, 0});
    state = slot::between_members;
    if ((this->get_flags() & omit_header) != 0) return;
    begin_reserved(detail::signature_bit, json_names::signature, sizeof json_names::signature - 1);
    const char* const signature = ARCHIVE_SIGNATURE();
    writer().write_string(signature, std::strlen(signature));
    write_reserved(detail::version_bit, json_names::version, sizeof json_names::version - 1,
                   ARCHIVE_VERSION());
}

// After a failed save the document may end inside a member; it is closed all the same, as far
// as the document's own brace.
template <class Archive>
void basic_json_oarchive<Archive>::close_document() {
    if (levels.empty()) return;
    level& root = levels.front();
    const bool complete = levels.size() == 1;
    if (complete && root.in_items) close_items(root);
    const bool breaks = complete && root.has_members;
    emit((breaks ? break_length(false, 0) : 0) + 2, [&](char* out) {
        if (breaks) out = put_break(out, false, 0);
        out[0] = '}';
        out[1] = '\n';
        return out + 2;
    });
    levels.clear();
}

#define LUMOX_JSON_RESERVED(name) detail::name##_bit, json_names::name, sizeof json_names::name - 1

template <class Archive>
void basic_json_oarchive<Archive>::save_override(const object_id_type& t, int) {
    write_reserved(LUMOX_JSON_RESERVED(object_id), t.t);
}

template <class Archive>
void basic_json_oarchive<Archive>::save_override(const object_reference_type& t, int) {
    write_reserved(LUMOX_JSON_RESERVED(object_id_reference), t.t);
}

template <class Archive>
void basic_json_oarchive<Archive>::save_override(const version_type& t, int) {
    write_reserved(LUMOX_JSON_RESERVED(version), t.t);
}

template <class Archive>
void basic_json_oarchive<Archive>::save_override(const class_id_type& t, int) {
    write_reserved(LUMOX_JSON_RESERVED(class_id), t.t);
}

// The number of a class first met by value goes under the same name as that of a pointer's
// class: a reader of the document can resolve every later reference to it.
template <class Archive>
void basic_json_oarchive<Archive>::save_override(const class_id_optional_type& t, int) {
    write_reserved(LUMOX_JSON_RESERVED(class_id), t.t);
}

template <class Archive>
void basic_json_oarchive<Archive>::save_override(const class_id_reference_type& t, int) {
    write_reserved(LUMOX_JSON_RESERVED(class_id_reference), t.t);
}

template <class Archive>
void basic_json_oarchive<Archive>::save_override(const tracking_type& t, int) {
    write_reserved(LUMOX_JSON_RESERVED(tracking_level), t.t ? 1 : 0);
}

template <class Archive>
void basic_json_oarchive<Archive>::save_override(const class_name_type& t, int) {
    const char* key = t;
    if (key == nullptr) return;
    begin_reserved(LUMOX_JSON_RESERVED(class_name));
    writer().write_string(key, std::strlen(key));
}

#undef LUMOX_JSON_RESERVED

}  // namespace archive
}  // namespace lumox
