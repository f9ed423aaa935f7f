// Whether a load writes everything a value holds: a container that already holds elements may
// then load over them, keeping their storage, so a program that reloads its state allocates
// again only what grew.
#pragma once

#include <string>
#include <type_traits>

namespace lumox {
namespace serialization {

/// True when loading a `T` leaves it exactly as loading into a new `T` would, whatever it held:
/// numbers, enumerations, strings and the containers that say so of themselves. A class says it
/// with `LUMOX_LOAD_OVERWRITES(T)` when its load writes every member in every version it reads;
/// a member that some load skips (a cache, a member of a later version) would otherwise keep
/// what the element held before.
template <class T>
struct load_overwrites
    : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, std::wstring> ||
                         std::is_same_v<T, std::u16string> || std::is_same_v<T, std::u32string>> {};

template <class T>
inline constexpr bool load_overwrites_v = load_overwrites<T>::value;

}  // namespace serialization
}  // namespace lumox

/// Says that the load of class `T` writes every member it has; used at global namespace scope.
#define LUMOX_LOAD_OVERWRITES(T)                   \
    namespace lumox {                              \
    namespace serialization {                      \
    template <>                                    \
    struct load_overwrites<T> : std::true_type {}; \
    }                                              \
    }
