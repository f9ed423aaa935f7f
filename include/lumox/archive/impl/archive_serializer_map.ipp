// Body of the per-archive pointer-record maps; included by the source file of each archive class
// that instantiates them, so that one map per archive class exists in the whole program.
#pragma once

#include "lumox/archive/detail/archive_pointer_iserializer.hpp"
#include "lumox/archive/detail/archive_pointer_oserializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

template <class Archive>
basic_serializer_map& oserializer_map() {
    static basic_serializer_map map;
    return map;
}

template <class Archive>
basic_serializer_map& iserializer_map() {
    static basic_serializer_map map;
    return map;
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
