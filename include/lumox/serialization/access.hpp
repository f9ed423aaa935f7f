// The door through which the library reaches a class's private serialization members and its
// constructors; a class opens it with `friend class lumox::serialization::access;`.
#pragma once

#include <type_traits>
#include <utility>

#include "lumox/serialization/detail/is_detected.hpp"

namespace lumox {
namespace serialization {

/// Calls a class's serialization members and creates and deletes its objects. Each call names
/// its expression in its return type, so that the detection below finds exactly what the call
/// can reach, private members of a class that befriends `access` included.
class access {
    template <class Member>
    struct member_owner;
    template <class Type, class Owner>
    struct member_owner<Type Owner::*> {
        using type = Owner;
    };
    template <class Member>
    using member_owner_t = typename member_owner<Member>::type;

public:
    template <class Archive, class T>
    static auto serialize(Archive& ar, T& t, const unsigned int version)
        -> decltype(void(t.serialize(ar, version))) {
        t.serialize(ar, version);
    }
    template <class Archive, class T>
    static auto save(Archive& ar, const T& t, const unsigned int version)
        -> decltype(void(t.save(ar, version))) {
        t.save(ar, version);
    }
    template <class Archive, class T>
    static auto load(Archive& ar, T& t, const unsigned int version)
        -> decltype(void(t.load(ar, version))) {
        t.load(ar, version);
    }

    /// A new, value-initialised `T` on the heap.
    template <class T>
    static auto construct() -> decltype(new T()) {
        return new T();
    }
    /// Deletes an object that `construct` or a construct-data load created.
    template <class T>
    static void destroy(const T* t) {
        delete t;
    }

    /// A pointer to the class that declares the member template `serialize` that `T` has for
    /// `Archive`; only named, never called.
    template <class Archive, class T>
    static auto serialize_owner() -> member_owner_t<decltype(&T::template serialize<Archive>)>*;
};

namespace detail {

template <class Archive, class T>
using member_serialize_t =
    decltype(access::serialize(std::declval<Archive&>(), std::declval<T&>(), 0u));
template <class Archive, class T>
using member_save_t =
    decltype(access::save(std::declval<Archive&>(), std::declval<const T&>(), 0u));
template <class Archive, class T>
using member_load_t = decltype(access::load(std::declval<Archive&>(), std::declval<T&>(), 0u));
template <class T>
using construction_t = decltype(access::construct<T>());
template <class Archive, class T>
using serialize_owner_t = decltype(access::serialize_owner<Archive, T>());

/// Whether `T` has a member `serialize`, `save` or `load` for `Archive`, reachable by `access`.
template <class Archive, class T>
inline constexpr bool has_member_serialize_v = is_detected_v<member_serialize_t, Archive, T>;
template <class Archive, class T>
inline constexpr bool has_member_save_v = is_detected_v<member_save_t, Archive, T>;
template <class Archive, class T>
inline constexpr bool has_member_load_v = is_detected_v<member_load_t, Archive, T>;
/// Whether the member `serialize` of `T` is declared by a base class, not by `T` itself.
template <class Archive, class T>
constexpr bool inherits_member_serialize() {
    if constexpr (is_detected_v<serialize_owner_t, Archive, T>) {
        return !std::is_same_v<serialize_owner_t<Archive, T>, T*>;
    } else {
        return false;
    }
}
/// Whether `access::construct<T>()` can create a `T`: a default constructor `access` reaches.
template <class T>
inline constexpr bool is_default_constructible_v = is_detected_v<construction_t, T>;

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
