// The member names that the JSON archives reserve for the engine's bookkeeping, and the name
// under which a collection's items form one array. The writer and the reader both take them from
// here, so the two sides agree by construction.
#pragma once

#include <cstddef>

namespace lumox {
namespace archive {
namespace json_names {

// Every reserved name starts with `$`, which no application name may hold, so the two never
// meet. They are the XML archives' attribute names behind that mark.

/// The archive signature, first member of the document.
inline constexpr char signature[] = "$signature";
/// The library version in the document's header; the class version inside an object.
inline constexpr char version[] = "$version";
/// The number of a class described here, saved by value or through a pointer.
inline constexpr char class_id[] = "$class_id";
/// The number of a class described before.
inline constexpr char class_id_reference[] = "$class_id_reference";
/// The exported key of a polymorphic class met first through a pointer.
inline constexpr char class_name[] = "$class_name";
/// 1 when the objects of the class are tracked, 0 when not.
inline constexpr char tracking_level[] = "$tracking_level";
/// The number of a tracked object written here.
inline constexpr char object_id[] = "$object_id";
/// The number of a tracked object written before.
inline constexpr char object_id_reference[] = "$object_id_reference";

/// The name of a collection's items ("item"): the members of one object that carry it form one
/// array, so that no object has the name twice.
inline constexpr char item[] = "item";
inline constexpr std::size_t item_length = sizeof(item) - 1;

}  // namespace json_names
}  // namespace archive
}  // namespace lumox
