// The failures of pointer saves and loads that a program's registration causes, reported with
// the classes concerned and what to do about them.
#pragma once

#include <string>
#include <typeinfo>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/serialization/extended_type_info.hpp"
#include "lumox/serialization/extended_type_info_typeid.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// An object reached through a base pointer whose class was never exported: it cannot be
/// written as itself, and the loader could not create it.
template <class Archive>
[[noreturn]] void refuse_unexported_class(const Archive& ar, const std::type_info& object_class) {
    const std::string name = serialization::detail::type_name(object_class);
    throw_archive_error(ar, archive_exception::unregistered_class,
                        archive_error_context().with_class(name).with_note(
                            "an object saved through a base pointer must be of an exported "
                            "class: export it with LUMOX_CLASS_EXPORT; an export in a file of "
                            "a static library that nothing refers to is left out by the "
                            "linker, so declare it in the class's header with "
                            "LUMOX_CLASS_EXPORT_DECLARE and define it with "
                            "LUMOX_CLASS_EXPORT_DEFINE"));
}

/// No conversion between a pointer's declared class `declared` and the class `actual` of its
/// object is registered.
template <class Archive>
[[noreturn]] void refuse_unregistered_cast(const Archive& ar,
                                           const serialization::extended_type_info& actual,
                                           const serialization::extended_type_info& declared) {
    const std::string name = serialization::class_name_of(actual);
    const std::string note = "no conversion to \"" + serialization::class_name_of(declared) +
                             "\" is registered: serialize the base with base_object, and "
                             "export the class in a file that includes the archive headers "
                             "(LUMOX_CLASS_EXPORT_DEFINE includes them all)";
    throw_archive_error(ar, archive_exception::unregistered_cast,
                        archive_error_context().with_class(name).with_note(note));
}

/// A pointer to a part of an object other than the one that loading would hand back (one copy
/// of a base that the object's class holds twice): it would load as a pointer it is not.
template <class Archive>
[[noreturn]] void refuse_part_pointer(const Archive& ar, const std::type_info& object_class) {
    const std::string name = serialization::detail::type_name(object_class);
    throw_archive_error(ar, archive_exception::unregistered_cast,
                        archive_error_context().with_class(name).with_note(
                            "the pointer points to a part of the object that loading cannot "
                            "give back: point to the part that the chain of base classes reaches"));
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
