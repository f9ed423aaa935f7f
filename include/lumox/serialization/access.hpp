// The door through which the library reaches a class's private serialization members and its
// constructors; a class opens it with `friend class lumox::serialization::access;`.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

namespace lumox {
namespace serialization {

/// Calls and detects a class's serialization members and creates and deletes its objects. The
/// detection lives here too, so that private members are found when the class befriends it.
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
    static void serialize(Archive& ar, T& t, const unsigned int version) {
        t.serialize(ar, version);
    }
    template <class Archive, class T>
    static void save(Archive& ar, const T& t, const unsigned int version) {
        t.save(ar, version);
    }
    template <class Archive, class T>
    static void load(Archive& ar, T& t, const unsigned int version) {
        t.load(ar, version);
    }

    /// A new, value-initialised `T` on the heap.
    template <class T>
    static T* construct() {
        return new T();
    }
    /// Deletes an object that `construct` or a construct-data load created.
    template <class T>
    static void destroy(const T* t) {
        delete t;
    }

    template <class Archive, class T>
    static auto has_member_serialize(int)
        -> decltype(std::declval<T&>().serialize(std::declval<Archive&>(), 0u), std::true_type());
    template <class Archive, class T>
    static std::false_type has_member_serialize(...);

    template <class Archive, class T>
    static auto has_member_save(int)
        -> decltype(std::declval<const T&>().save(std::declval<Archive&>(), 0u), std::true_type());
    template <class Archive, class T>
    static std::false_type has_member_save(...);

    template <class Archive, class T>
    static auto has_member_load(int)
        -> decltype(std::declval<T&>().load(std::declval<Archive&>(), 0u), std::true_type());
    template <class Archive, class T>
    static std::false_type has_member_load(...);

    /// True when the member `serialize` of `T` is declared by a base class, not by `T` itself.
    template <class Archive, class T>
    static auto inherits_member_serialize(int) -> std::negation<
        std::is_same<member_owner_t<decltype(&T::template serialize<Archive>)>, T>>;
    template <class Archive, class T>
    static std::false_type inherits_member_serialize(...);

    template <class T>
    static auto is_default_constructible(int) -> decltype(::new T(), std::true_type());
    template <class T>
    static std::false_type is_default_constructible(...);
};

}  // namespace serialization
}  // namespace lumox
