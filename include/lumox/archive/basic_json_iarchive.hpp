// The format layer of the JSON input archive: the members of each named value in the order they
// were written, a collection's items from their array, and the engine's bookkeeping from the
// reserved members of the value's object.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/common_iarchive.hpp"
#include "lumox/archive/json_archive_exception.hpp"
#include "lumox/archive/json_scanner.hpp"
#include "lumox/config.hpp"
#include "lumox/serialization/detail/iserializer.hpp"

namespace lumox {
namespace archive {

/// Reads the structure of a JSON archive for `Archive` with its scanner. It reads strictly
/// forward, only as far as the load asks, and holds one level per object open around the value
/// being read; a document nested deeper than the load is never descended into.
template <class Archive>
class LUMOX_API basic_json_iarchive : public detail::common_iarchive<Archive> {
public:
    /// Application values, strings and wrappers take the generic route.
    template <class T>
    void load_override(T& t, int) {
        archive::load(*this->This(), t);
    }
    /// The member "$class_id" or "$class_id_reference".
    void load_override(class_id_type& t, int);
    /// The member "$class_id" if it comes next; the number is not needed.
    void load_override(class_id_optional_type& t, int);
    /// The member "$object_id" or "$object_id_reference".
    void load_override(object_id_type& t, int);
    /// The member "$version".
    void load_override(version_type& t, int);
    /// The member "$tracking_level", 0 or 1.
    void load_override(tracking_type& t, int);
    /// The member "$class_name" if it comes next, otherwise an empty key; a key of more than
    /// 127 bytes throws `invalid_class_name`.
    void load_override(class_name_type& t, int);

    /// Reads the key of the member `name` (nothing for a null name), or the comma before the
    /// next item of a collection. With `check_end_tags` the key must be `name`.
    void load_start(const char* name);
    /// Reads the end of the member `name` (nothing for a null name): `{}` for a value that
    /// holds nothing, the closing brace of an object.
    void load_end(const char* name);

    /// The scanner, at the value that the member being read waits for; called before every
    /// primitive value. Where no member waits, `json_archive_unexpected_value`.
    json_scanner& value_scanner();
    /// The scanner as it stands.
    json_scanner& scanner() noexcept { return m_scanner; }
    /// What the stream can still deliver, for loaders that size storage by a count read from it.
    detail::input_extent remaining_input() const noexcept { return m_scanner.remaining_input(); }
    /// Where reading stands, for the archive's exceptions.
    std::optional<archive_position> stream_position() const noexcept {
        return m_scanner.position();
    }

protected:
    basic_json_iarchive(std::istream& stream, unsigned int flags);
    ~basic_json_iarchive() override = default;

    /// Reads the document's opening brace and, unless `omit_header`, checks its signature and
    /// applies its library version.
    void open_document();
    /// Reads the document's closing brace.
    void close_document();

private:
    struct level {
        bool has_members;  ///< a comma comes before the next member
        bool in_items;     ///< its "item" array is open
    };
    enum class slot : unsigned char { between_members, awaiting_value, value_read };

    /// Turns a member that awaits its value into an object: reads its opening brace.
    void open_awaited_object();
    /// The key of the next member of the innermost object, read unless read already; null when
    /// the object ends there (its items, if open, end first).
    const std::string* next_key();
    /// Takes the next member if its key is `name`; whether it did.
    bool take_key(const char* name);
    /// Takes the next member, which must be `name` or `other` (if not null); fails otherwise.
    void take_reserved(const char* name, const char* other = nullptr);
    /// Fails where an item is due: `stream_error` at the end of the array, otherwise as the
    /// scanner fails at the token there.
    [[noreturn]] void fail_at_items_end();
    /// Fails at the key just read, where the load wants `expected` (empty when it wants no
    /// member): `json_archive_unexpected_value`.
    [[noreturn]] void fail_at_key(std::string_view expected) const;
    /// Reads the number of a reserved member into `t`, which must hold it.
    template <class Int>
    void read_reserved_number(Int& t);
    void close_items(level& innermost);

    json_scanner m_scanner;
    const bool compares_names;
    slot state = slot::between_members;
    std::vector<level> levels;
    /// The key of the next member, once read ahead by a look for an optional member.
    std::string key;
    bool key_pending = false;
    archive_position key_position;
};

}  // namespace archive
}  // namespace lumox
