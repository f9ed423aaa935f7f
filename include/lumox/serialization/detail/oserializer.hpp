// The save route of every value: `save(ar, t)` is the single entry point that each format's
// `save_override` calls for the types it does not spell itself. It chooses at compile time
// between the primitive route, the named-value hooks, and the engine's object and pointer saves.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/config.hpp"
#include "lumox/serialization/array.hpp"
#include "lumox/serialization/binary_object.hpp"
#include "lumox/serialization/collection_size.hpp"
#include "lumox/serialization/detail/is_detected.hpp"
#include "lumox/serialization/detail/object_oserializer.hpp"
#include "lumox/serialization/detail/primitive.hpp"
#include "lumox/serialization/detail/save_pointer_type.hpp"
#include "lumox/serialization/nvp.hpp"

namespace lumox {
namespace archive {

/// Reaches the most-derived archive's primitive operations and hooks, which formats may keep
/// protected as long as they befriend this class.
class save_access {
public:
    /// Closes the preamble (a format may have to end a start tag), then saves `t` as a
    /// primitive value.
    template <class Archive, class T>
    LUMOX_ALWAYS_INLINE static void save_primitive(Archive& ar, const T& t) {
        if constexpr (serialization::detail::is_detected_v<save_after_preamble_t, Archive, T>) {
            ar.save_after_preamble(t);
        } else {
            ar.end_preamble();
            ar.save(t);
        }
    }
    /// Closes the preamble, then writes `count` raw bytes.
    template <class Archive>
    static void save_binary(Archive& ar, const void* address, std::size_t count) {
        ar.end_preamble();
        ar.save_binary(address, count);
    }
    /// The hook before a value saved under `name`.
    template <class Archive>
    static void save_start(Archive& ar, const char* name) {
        ar.save_start(name);
    }
    /// The hook after a value saved under `name`.
    template <class Archive>
    static void save_end(Archive& ar, const char* name) {
        ar.save_end(name);
    }

private:
    // A format that can close its preamble and write the value in one step offers a public
    // `save_after_preamble`; the others take the two steps.
    template <class Archive, class T>
    using save_after_preamble_t =
        decltype(std::declval<Archive&>().save_after_preamble(std::declval<const T&>()));
};

namespace detail {

/// The save of a value that is not a pointer.
template <class Archive, class T>
struct save_non_pointer_type {
    /// A value the format writes directly: a number, a character, a string, an identifier.
    struct save_primitive {
        static void invoke(Archive& ar, const T& t) { save_access::save_primitive(ar, t); }
    };
    /// An enumeration travels as its underlying integer.
    struct save_enum {
        static void invoke(Archive& ar, const T& t) {
            const auto value = static_cast<std::underlying_type_t<T>>(t);
            save_access::save_primitive(ar, value);
        }
    };
    /// A class instance goes to the engine with the class's record.
    struct save_only {
        static void invoke(Archive& ar, const T& t) {
            ar.save_object(std::addressof(t), object_oserializer_of<Archive, T>());
        }
    };

    static void invoke(Archive& ar, const T& t) {
        if constexpr (is_primitive_v<T>) {
            save_primitive::invoke(ar, t);
        } else if constexpr (std::is_enum_v<T>) {
            save_enum::invoke(ar, t);
        } else {
            save_only::invoke(ar, t);
        }
    }
};

/// A value under a name: the archive's hooks around the value's own route.
template <class Archive, class T>
void save_named(Archive& ar, const serialization::nvp<T>& t) {
    save_access::save_start(ar, t.name());
    ar << t.value();
    save_access::save_end(ar, t.name());
}

/// A C array: its extent, then its elements.
template <class Archive, class T, std::size_t N>
void save_c_array(Archive& ar, const T (&t)[N]) {
    serialization::save_collection_size(ar, N);
    serialization::save_array(ar, &t[0], N);
}

}  // namespace detail

/// Saves `t` into `ar`, `Archive` being the most-derived archive class.
template <class Archive, class T>
inline void save(Archive& ar, const T& t) {
    using value_type = std::remove_cv_t<T>;
    if constexpr (serialization::is_nvp<value_type>::value) {
        detail::save_named(ar, t);
    } else if constexpr (std::is_same_v<value_type, serialization::binary_object>) {
        save_access::save_binary(ar, t.address(), t.count());
    } else if constexpr (std::is_pointer_v<value_type>) {
        using pointee = std::remove_cv_t<std::remove_pointer_t<value_type>>;
        static_assert(std::is_class_v<pointee>,
                      "only pointers to classes are serializable; save the value it points to");
        detail::save_pointer_type<Archive, pointee>::invoke(ar, t);
    } else if constexpr (std::is_array_v<value_type>) {
        detail::save_c_array(ar, t);
    } else if constexpr (detail::is_primitive_v<value_type> || std::is_enum_v<value_type> ||
                         std::is_class_v<value_type>) {
        detail::save_non_pointer_type<Archive, value_type>::invoke(ar, t);
    } else {
        static_assert(serialization::detail::dependent_false_v<T>,
                      "this type cannot be saved: archives take numbers, strings, enumerations, "
                      "class instances, pointers to classes, C arrays and named values");
    }
}

}  // namespace archive
}  // namespace lumox
