// Body of the per-archive pointer-record maps; included by the source file of each archive class
// that instantiates them, so that one map per archive class exists in the whole program.
#pragma once

#include "lumox/archive/detail/archive_pointer_iserializer.hpp"
#include "lumox/archive/detail/archive_pointer_oserializer.hpp"
#include "lumox/serialization/detail/exit_safe_registry.hpp"

namespace lumox {
namespace archive {
namespace detail {

// The tags that give each archive class's two maps registries of their own.
template <class Archive>
struct oserializer_map_tag {};
template <class Archive>
struct iserializer_map_tag {};

template <class Archive>
basic_serializer_map* oserializer_map() {
    return serialization::detail::exit_safe_registry<oserializer_map_tag<Archive>,
                                                     basic_serializer_map>::get_or_create();
}

template <class Archive>
basic_serializer_map* iserializer_map() {
    return serialization::detail::exit_safe_registry<iserializer_map_tag<Archive>,
                                                     basic_serializer_map>::get_or_create();
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
