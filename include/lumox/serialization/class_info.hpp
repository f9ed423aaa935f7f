// The class-information trait: whether an archive describes the class (tracking flag and
// version) the first time it meets it.
#pragma once

#include <type_traits>

namespace lumox {
namespace serialization {

/// True unless `LUMOX_CLASS_INFO(T, false)` says that `T` writes no class information; such a
/// class is read back with the version and tracking of the reading program.
template <class T>
struct class_info : std::true_type {};

}  // namespace serialization
}  // namespace lumox

/// Says whether class `T` writes its description (`false`: it writes none); used at global
/// namespace scope.
#define LUMOX_CLASS_INFO(T, B)                       \
    namespace lumox {                                \
    namespace serialization {                        \
    template <>                                      \
    struct class_info<T> : std::bool_constant<B> {}; \
    }                                                \
    }
