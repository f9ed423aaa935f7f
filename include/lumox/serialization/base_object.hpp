// The base-class part of an object, serialized as an instance of the base, with the conversion
// between the two classes registered so that pointers to the base find the derived object.
#pragma once

#include <type_traits>

#include "lumox/serialization/void_cast_register.hpp"

namespace lumox {
namespace serialization {

/// `ar & base_object<Base>(*this)` serializes the `Base` part of `d` and registers the
/// Derived-to-Base conversion.
template <class Base, class Derived>
Base& base_object(Derived& d) {
    static_assert(std::is_base_of_v<Base, Derived>, "base_object names a base of the object");
    void_cast_register<Derived, Base>();
    return d;
}

template <class Base, class Derived>
const Base& base_object(const Derived& d) {
    static_assert(std::is_base_of_v<Base, Derived>, "base_object names a base of the object");
    void_cast_register<Derived, Base>();
    return d;
}

}  // namespace serialization
}  // namespace lumox
