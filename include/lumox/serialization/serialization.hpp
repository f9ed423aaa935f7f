// Finds how a class serializes itself and calls it: a specialization of `serializer`, a member
// `serialize`, a member save/load pair, or the same as free functions found by argument-dependent
// lookup, in that order.
#pragma once

#include <utility>

#include "lumox/serialization/access.hpp"
#include "lumox/serialization/detail/is_detected.hpp"

namespace lumox {
namespace serialization {

/// Serialization of a type that cannot be given members, above all the standard types, where
/// argument-dependent lookup never reaches this namespace. Specialize it (partially if need be)
/// with a static member template `serialize(Archive&, T&, const unsigned int version)`, or with
/// `save(Archive&, const T&, const unsigned int)` and `load(Archive&, T&, const unsigned int)`;
/// optionally `save_construct_data(Archive&, const T*, unsigned)` and
/// `load_construct_data(Archive&, T*, unsigned)` for a class without a default constructor.
template <class T, class Enable = void>
struct serializer {
    /// Marks the primary template: `T` has no non-intrusive serialization.
    using unspecialized = void;
};

namespace detail {

template <class T>
inline constexpr bool dependent_false_v = false;

template <class T>
using unspecialized_serializer_t = typename serializer<T>::unspecialized;
template <class Archive, class T>
using serializer_serialize_t =
    decltype(serializer<T>::serialize(std::declval<Archive&>(), std::declval<T&>(), 0u));
template <class Archive, class T>
using serializer_save_construct_data_t = decltype(serializer<T>::save_construct_data(
    std::declval<Archive&>(), std::declval<const T*>(), 0u));
template <class Archive, class T>
using serializer_load_construct_data_t =
    decltype(serializer<T>::load_construct_data(std::declval<Archive&>(), std::declval<T*>(), 0u));

/// Whether `serializer<T>` is specialized, and what the specialization provides.
template <class T>
inline constexpr bool has_serializer_v = !is_detected_v<unspecialized_serializer_t, T>;
template <class Archive, class T>
inline constexpr bool serializer_serializes_v = is_detected_v<serializer_serialize_t, Archive, T>;
template <class Archive, class T>
inline constexpr bool serializer_saves_construct_data_v =
    is_detected_v<serializer_save_construct_data_t, Archive, T>;
template <class Archive, class T>
inline constexpr bool serializer_loads_construct_data_v =
    is_detected_v<serializer_load_construct_data_t, Archive, T>;

/// Whether `T` serializes through a member `serialize`. A `serialize` inherited from a base
/// gives way to a save/load pair that `T` declares itself: it would write only the base's
/// members.
template <class Archive, class T>
inline constexpr bool uses_member_serialize_v =
    has_member_serialize_v<Archive, T> &&
    !(inherits_member_serialize<Archive, T>() && has_member_save_v<Archive, T> &&
      has_member_load_v<Archive, T>);

}  // namespace detail

/// The free functions of the application, found only by argument-dependent lookup: these
/// deleted names hide every function of the same name in the enclosing namespaces.
namespace free_function {

void serialize() = delete;
void save() = delete;
void load() = delete;
void save_construct_data() = delete;
void load_construct_data() = delete;

template <class Archive, class T>
using serialize_t = decltype(serialize(std::declval<Archive&>(), std::declval<T&>(), 0u));
template <class Archive, class T>
using save_t = decltype(save(std::declval<Archive&>(), std::declval<const T&>(), 0u));
template <class Archive, class T>
using load_t = decltype(load(std::declval<Archive&>(), std::declval<T&>(), 0u));
template <class Archive, class T>
using save_construct_data_t =
    decltype(save_construct_data(std::declval<Archive&>(), std::declval<const T*>(), 0u));
template <class Archive, class T>
using load_construct_data_t =
    decltype(load_construct_data(std::declval<Archive&>(), std::declval<T*>(), 0u));

/// Whether argument-dependent lookup finds each free function for `Archive` and `T`.
template <class Archive, class T>
inline constexpr bool has_serialize_v = detail::is_detected_v<serialize_t, Archive, T>;
template <class Archive, class T>
inline constexpr bool has_save_v = detail::is_detected_v<save_t, Archive, T>;
template <class Archive, class T>
inline constexpr bool has_load_v = detail::is_detected_v<load_t, Archive, T>;
template <class Archive, class T>
inline constexpr bool has_save_construct_data_v =
    detail::is_detected_v<save_construct_data_t, Archive, T>;
template <class Archive, class T>
inline constexpr bool has_load_construct_data_v =
    detail::is_detected_v<load_construct_data_t, Archive, T>;

template <class Archive, class T>
void call_serialize(Archive& ar, T& t, const unsigned int version) {
    serialize(ar, t, version);
}
template <class Archive, class T>
void call_save(Archive& ar, const T& t, const unsigned int version) {
    save(ar, t, version);
}
template <class Archive, class T>
void call_load(Archive& ar, T& t, const unsigned int version) {
    load(ar, t, version);
}
template <class Archive, class T>
void call_save_construct_data(Archive& ar, const T* t, const unsigned int version) {
    save_construct_data(ar, t, version);
}
template <class Archive, class T>
void call_load_construct_data(Archive& ar, T* t, const unsigned int version) {
    load_construct_data(ar, t, version);
}

}  // namespace free_function

/// Writes the members of `t` through `ar` by whichever form the class provides.
template <class Archive, class T>
void save_adl(Archive& ar, const T& t, const unsigned int version) {
    // One `serialize` serves both directions; it takes the object as modifiable.
    T& object = const_cast<T&>(t);
    if constexpr (detail::has_serializer_v<T>) {
        if constexpr (detail::serializer_serializes_v<Archive, T>) {
            serializer<T>::serialize(ar, object, version);
        } else {
            serializer<T>::save(ar, t, version);
        }
    } else if constexpr (detail::uses_member_serialize_v<Archive, T>) {
        access::serialize(ar, object, version);
    } else if constexpr (detail::has_member_save_v<Archive, T>) {
        access::save(ar, t, version);
    } else if constexpr (free_function::has_serialize_v<Archive, T>) {
        free_function::call_serialize(ar, object, version);
    } else if constexpr (free_function::has_save_v<Archive, T>) {
        free_function::call_save(ar, t, version);
    } else {
        static_assert(detail::dependent_false_v<T>,
                      "this type is not serializable: give it a member `template <class Archive> "
                      "void serialize(Archive&, const unsigned int)`, a member save/load pair, a "
                      "free serialize(Archive&, T&, const unsigned int) in its namespace, or "
                      "specialize lumox::serialization::serializer<T>");
    }
}

/// Reads the members of `t` from `ar`, written by version `version` of its class.
template <class Archive, class T>
void load_adl(Archive& ar, T& t, const unsigned int version) {
    if constexpr (detail::has_serializer_v<T>) {
        if constexpr (detail::serializer_serializes_v<Archive, T>) {
            serializer<T>::serialize(ar, t, version);
        } else {
            serializer<T>::load(ar, t, version);
        }
    } else if constexpr (detail::uses_member_serialize_v<Archive, T>) {
        access::serialize(ar, t, version);
    } else if constexpr (detail::has_member_load_v<Archive, T>) {
        access::load(ar, t, version);
    } else if constexpr (free_function::has_serialize_v<Archive, T>) {
        free_function::call_serialize(ar, t, version);
    } else if constexpr (free_function::has_load_v<Archive, T>) {
        free_function::call_load(ar, t, version);
    } else {
        static_assert(detail::dependent_false_v<T>,
                      "this type is not loadable: give it a member `template <class Archive> "
                      "void serialize(Archive&, const unsigned int)`, a member load, a free "
                      "serialize(Archive&, T&, const unsigned int) or load(Archive&, T&, const "
                      "unsigned int) in its namespace, or specialize "
                      "lumox::serialization::serializer<T>");
    }
}

/// Whether the application creates the objects of `T` itself from loaded construct data.
template <class Archive, class T>
inline constexpr bool has_load_construct_data_v =
    detail::serializer_loads_construct_data_v<Archive, T> ||
    free_function::has_load_construct_data_v<Archive, T>;

/// Writes what the class needs to re-create `*t`; nothing for a default-constructible class.
template <class Archive, class T>
void save_construct_data_adl(Archive& ar, const T* t, const unsigned int version) {
    if constexpr (detail::serializer_saves_construct_data_v<Archive, T>) {
        serializer<T>::save_construct_data(ar, t, version);
    } else if constexpr (free_function::has_save_construct_data_v<Archive, T>) {
        free_function::call_save_construct_data(ar, t, version);
    }
}

/// Reads the construct data and constructs the object in the storage at `t`.
template <class Archive, class T>
void load_construct_data_adl(Archive& ar, T* t, const unsigned int version) {
    if constexpr (detail::serializer_loads_construct_data_v<Archive, T>) {
        serializer<T>::load_construct_data(ar, t, version);
    } else {
        free_function::call_load_construct_data(ar, t, version);
    }
}

}  // namespace serialization
}  // namespace lumox
