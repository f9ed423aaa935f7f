// The format layer of the JSON output archive: one member per named value, the engine's
// bookkeeping as reserved members of the value's object, a collection's items as one array, and
// the commas and indentation between them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/common_oarchive.hpp"
#include "lumox/config.hpp"
#include "lumox/serialization/detail/oserializer.hpp"

namespace lumox {
namespace archive {

template <class Archive>
class json_oarchive_impl;

/// Writes the structure of a JSON archive for `Archive`; the values in it go through the
/// writer of `json_oarchive_impl<Archive>`. A named value becomes a member `"name": value`; the
/// value is an object as soon as bookkeeping or a member goes into it, a number, string or
/// literal when a primitive value does, and `{}` when nothing does.
template <class Archive>
class LUMOX_API basic_json_oarchive : public detail::common_oarchive<Archive> {
public:
    /// Application values, strings and wrappers take the generic route.
    template <class T>
    void save_override(T& t, int) {
        archive::save(*this->This(), t);
    }
    void save_override(const object_id_type& t, int);
    void save_override(const object_reference_type& t, int);
    void save_override(const version_type& t, int);
    void save_override(const class_id_type& t, int);
    void save_override(const class_id_optional_type& t, int);
    void save_override(const class_id_reference_type& t, int);
    void save_override(const tracking_type& t, int);
    /// Writes nothing for a null key.
    void save_override(const class_name_type& t, int);

    /// Opens the member `name` (nothing for a null name). The items of a collection, all named
    /// "item", go into one array. A name that `writable_json_name_length` refuses, or one that the
    /// object holds already, throws `json_archive_name_error` before anything is written.
    void save_start(const char* name);
    /// Closes the member `name` (nothing for a null name): `{}` for a value that wrote nothing,
    /// the closing brace of a value that became an object.
    void save_end(const char* name);
    /// Called before every primitive value: the value fills the member that waits for it. A value
    /// with no member of its own could not be read back and throws `json_archive_name_error`.
    void end_preamble();

protected:
    explicit basic_json_oarchive(unsigned int flags);
    ~basic_json_oarchive() override = default;

    /// Writes the document's opening brace and, unless `omit_header`, its signature and library
    /// version.
    void open_document();
    /// Writes the document's closing brace and a line break.
    void close_document();

private:
    /// One object being written: the document, or the value of a member.
    struct level {
        unsigned int indent;      ///< indentation of its closing brace, in steps
        bool has_members;         ///< a comma goes before the next member
        bool in_items;            ///< its "item" array is open
        unsigned int reserved;    ///< one bit per reserved member written, so none repeats
        std::size_t names_begin;  ///< its first entry in `names`
    };
    /// An application name written in one of the open objects.
    struct name_entry {
        const char* name;
        std::size_t length;
    };
    /// Where the writer stands between two calls.
    enum class slot : unsigned char {
        between_members,  ///< inside the innermost open object
        awaiting_value,   ///< a member's name (or an item's place) is written, its value is due
        value_written,    ///< a primitive value filled the member; its end comes next
    };

    // The writer under this layer, reached without the most-derived class, since the header is
    // written while that class is not yet constructed.
    json_oarchive_impl<Archive>& writer() noexcept;

    /// Throws `json_archive_name_error` for `name` (empty for a value without a name), with
    /// `note` saying what is wrong with it.
    [[noreturn]] void refuse_name(std::string_view name, const char* note);
    /// Turns a member that awaits its value into an object, which the next member goes into.
    void open_awaited_object();
    /// Writes the reserved member `name` with the number `value`; `bit` marks it as written.
    void write_reserved(unsigned int bit, const char* name, std::size_t length, long long value);
    /// Begins the reserved member `name`, leaving its value to the caller.
    void begin_reserved(unsigned int bit, const char* name, std::size_t length);
    /// Closes the "item" array of `innermost`.
    void close_items(level& innermost);
    /// Closes the innermost object.
    void close_object();
    /// Throws `json_archive_name_error` if the innermost object has `name` already, and
    /// otherwise remembers it there.
    void claim_name(const char* name, std::size_t length);
    /// Writes the `length` characters that `fill(out)` puts at `out` and ends at the returned
    /// position: straight into the stream buffer's put area when it has room, where nothing can
    /// fail, and otherwise gathered first.
    template <class Fill>
    void emit(std::size_t length, Fill fill);
    /// The length of the break before a member or an item at `indent` steps, with a comma first
    /// when `comma`; `put_break` writes it.
    std::size_t break_length(bool comma, unsigned int indent) const noexcept;
    char* put_break(char* out, bool comma, unsigned int indent) const noexcept;
    /// Writes the key of a member at `indent` steps, after a comma when `comma`: the quoted
    /// `name` of `length` characters, the colon, and with `opens_items` the bracket of an array.
    void write_key(bool comma, unsigned int indent, const char* name, std::size_t length,
                   bool opens_items);

    const bool indented;
    slot state = slot::between_members;
    /// Indentation of the line on which the awaited value starts.
    unsigned int value_indent = 0;
    std::vector<level> levels;
    std::vector<name_entry> names;
    /// The characters of a run that does not fit the stream buffer's put area; kept to reuse
    /// its storage.
    std::string scratch;
};

}  // namespace archive
}  // namespace lumox
