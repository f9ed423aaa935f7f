// The load route of every value: `load(ar, t)` is the single entry point that each format's
// `load_override` calls for the types it does not spell itself. It mirrors the save route.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/serialization/array.hpp"
#include "lumox/serialization/binary_object.hpp"
#include "lumox/serialization/collection_size.hpp"
#include "lumox/serialization/detail/load_pointer_type.hpp"
#include "lumox/serialization/detail/object_iserializer.hpp"
#include "lumox/serialization/detail/primitive.hpp"
#include "lumox/serialization/nvp.hpp"

namespace lumox {
namespace archive {

/// Reaches the most-derived archive's primitive operations and hooks, which formats may keep
/// protected as long as they befriend this class.
class load_access {
public:
    /// Loads `t` as a primitive value. Input has no preamble to close.
    template <class Archive, class T>
    static void load_primitive(Archive& ar, T& t) {
        ar.load(t);
    }
    /// Reads `count` raw bytes into `address`.
    template <class Archive>
    static void load_binary(Archive& ar, void* address, std::size_t count) {
        ar.load_binary(address, count);
    }
    /// The hook before a value loaded under `name`.
    template <class Archive>
    static void load_start(Archive& ar, const char* name) {
        ar.load_start(name);
    }
    /// The hook after a value loaded under `name`.
    template <class Archive>
    static void load_end(Archive& ar, const char* name) {
        ar.load_end(name);
    }
};

namespace detail {

/// The load of a value that is not a pointer.
template <class Archive, class T>
struct load_non_pointer_type {
    /// A value the format reads directly: a number, a character, a string, an identifier.
    struct load_primitive {
        static void invoke(Archive& ar, T& t) { load_access::load_primitive(ar, t); }
    };
    /// An enumeration travels as its underlying integer.
    struct load_enum {
        static void invoke(Archive& ar, T& t) {
            std::underlying_type_t<T> value{};
            load_access::load_primitive(ar, value);
            t = static_cast<T>(value);
        }
    };
    /// A class instance comes from the engine through the class's record.
    struct load_only {
        static void invoke(Archive& ar, T& t) {
            ar.load_object(std::addressof(t), object_iserializer_of<Archive, T>());
        }
    };

    static void invoke(Archive& ar, T& t) {
        if constexpr (is_primitive_v<T>) {
            load_primitive::invoke(ar, t);
        } else if constexpr (std::is_enum_v<T>) {
            load_enum::invoke(ar, t);
        } else {
            load_only::invoke(ar, t);
        }
    }
};

/// A value under a name: the archive's hooks around the value's own route.
template <class Archive, class T>
void load_named(Archive& ar, const serialization::nvp<T>& t) {
    static_assert(!std::is_const_v<T> || serialization::is_wrapper_v<T>,
                  "a constant object cannot be loaded");
    load_access::load_start(ar, t.name());
    ar >> t.value();
    load_access::load_end(ar, t.name());
}

/// A C array: its stored extent, which must fit, then its elements.
template <class Archive, class T, std::size_t N>
void load_c_array(Archive& ar, T (&t)[N]) {
    const std::size_t count = serialization::load_collection_size(ar);
    if (count > N) {
        detail::throw_archive_error(ar, archive_exception::array_size_too_short,
                                    archive_error_context().with_counts(count, N));
    }
    serialization::load_array(ar, &t[0], count);
}

/// A pointer, possibly to a constant object: loaded as a modifiable one, then assigned.
template <class Archive, class Pointer>
void load_pointer_value(Archive& ar, Pointer& t) {
    using pointee = std::remove_cv_t<std::remove_pointer_t<Pointer>>;
    static_assert(std::is_class_v<pointee>,
                  "only pointers to classes are serializable; load the value it points to");
    pointee* loaded = nullptr;
    load_pointer_type<Archive, pointee>::invoke(ar, loaded);
    t = loaded;
}

}  // namespace detail

/// Loads `t` from `ar`, `Archive` being the most-derived archive class. Wrappers arrive as
/// constant references to themselves; what they load is their target.
template <class Archive, class T>
inline void load(Archive& ar, T& t) {
    using value_type = std::remove_cv_t<T>;
    if constexpr (serialization::is_nvp<value_type>::value) {
        detail::load_named(ar, t);
    } else if constexpr (std::is_same_v<value_type, serialization::binary_object>) {
        load_access::load_binary(ar, t.address(), t.count());
    } else {
        static_assert(!std::is_const_v<T>, "a constant object cannot be loaded");
        if constexpr (std::is_pointer_v<T>) {
            detail::load_pointer_value(ar, t);
        } else if constexpr (std::is_array_v<T>) {
            detail::load_c_array(ar, t);
        } else if constexpr (detail::is_primitive_v<T> || std::is_enum_v<T> || std::is_class_v<T>) {
            detail::load_non_pointer_type<Archive, T>::invoke(ar, t);
        } else {
            static_assert(serialization::detail::dependent_false_v<T>,
                          "this type cannot be loaded: archives take numbers, strings, "
                          "enumerations, class instances, pointers to classes, C arrays and "
                          "named values");
        }
    }
}

}  // namespace archive
}  // namespace lumox
