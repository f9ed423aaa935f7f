// The version trait of a class: the number written with its description and handed back to its
// load, so that new code can read what old code wrote.
#pragma once

#include <type_traits>

namespace lumox {
namespace serialization {

/// The current version of `T`; 0 unless `LUMOX_CLASS_VERSION` says otherwise. Binary archives
/// store it in one byte, so it must stay below 256.
template <class T>
struct version : std::integral_constant<unsigned int, 0> {};

}  // namespace serialization
}  // namespace lumox

/// Sets the current version of class `T`; used at global namespace scope.
#define LUMOX_CLASS_VERSION(T, N)                                                           \
    namespace lumox {                                                                       \
    namespace serialization {                                                               \
    template <>                                                                             \
    struct version<T> : std::integral_constant<unsigned int, N> {                           \
        static_assert(N < 256, "a class version must fit in one byte of a binary archive"); \
    };                                                                                      \
    }                                                                                       \
    }
