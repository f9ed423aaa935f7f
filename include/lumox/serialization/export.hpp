// Exporting a class: its key enters the key registry and its pointer records are created for
// every archive class the program includes, so that a base pointer to it saves and loads as the
// whole object, also when the loading side meets the class only by its key.
#pragma once

#include <type_traits>

#include "lumox/archive/detail/basic_oarchive.hpp"
#include "lumox/archive/detail/register_archive.hpp"
#include "lumox/serialization/detail/pointer_iserializer.hpp"
#include "lumox/serialization/detail/pointer_oserializer.hpp"
#include "lumox/serialization/singleton.hpp"
#include "lumox/serialization/type_info_implementation.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Naming `instantiate_function<&f>` instantiates the definition of `f`.
template <void (*)()>
struct instantiate_function {};

template <class Archive, class Serializable>
struct ptr_serialization_support {
    /// Never called: instantiating it is enough to create the record before main. An abstract
    /// class has no objects of its own to save or create.
    static void instantiate() {
        if constexpr (std::is_abstract_v<Serializable>) {
            return;
        } else if constexpr (std::is_base_of_v<basic_oarchive, Archive>) {
            pointer_oserializer_of<Archive, Serializable>();
        } else {
            pointer_iserializer_of<Archive, Serializable>();
        }
    }
    using type = instantiate_function<&ptr_serialization_support::instantiate>;
};

}  // namespace detail
}  // namespace archive

namespace serialization {
namespace detail {

/// Specialized by the export macros, once per exported class.
template <class T>
struct export_registration;

/// Registers `key` for `T` and creates `T`'s pointer records for every registered archive class.
template <class T>
bool export_class(const char* key) {
    singleton<extended_type_info_typeid<T>>::get_mutable_instance().key_register(key);
    // Unqualified, so that argument-dependent lookup finds the overload of every archive class.
    instantiate_ptr_serialization(static_cast<T*>(nullptr), 0, archive::detail::adl_tag());
    return true;
}

}  // namespace detail
}  // namespace serialization
}  // namespace lumox

/// Exports class `T` under the key `K` (a string literal); used at global namespace scope. The
/// records are created for every archive class whose header the translation unit includes.
#define LUMOX_CLASS_EXPORT_KEY(T, K)                              \
    namespace lumox {                                             \
    namespace serialization {                                     \
    namespace detail {                                            \
    template <>                                                   \
    struct export_registration<T> {                               \
        static inline const bool registered = export_class<T>(K); \
    };                                                            \
    }                                                             \
    }                                                             \
    }

/// Exports class `T` under its name as spelled; used at global namespace scope.
#define LUMOX_CLASS_EXPORT(T) LUMOX_CLASS_EXPORT_KEY(T, #T)

// The link anchor of a class exported from the user's own shared library stays visible to the
// programs that include the class's header, whatever visibility that library is built with.
#if defined(__GNUC__)
#define LUMOX_DETAIL_EXPORT_ANCHOR_VISIBLE __attribute__((visibility("default")))
#else
#define LUMOX_DETAIL_EXPORT_ANCHOR_VISIBLE
#endif

/// Declares, in the header of class `T`, that `T` is exported under the key `K` (a string
/// literal) and that exactly one source file defines the export with
/// `LUMOX_CLASS_EXPORT_DEFINE(T)`. Every file that includes the header refers to that definition,
/// so a linker that takes object files from a static library only when something refers to them
/// takes the defining one too. Used at global namespace scope.
#define LUMOX_CLASS_EXPORT_DECLARE(T, K)                                  \
    namespace lumox {                                                     \
    namespace serialization {                                             \
    namespace detail {                                                    \
    template <>                                                           \
    struct export_registration<T> {                                       \
        static constexpr const char* key = K;                             \
        static const bool registered;                                     \
        LUMOX_DETAIL_EXPORT_ANCHOR_VISIBLE static bool anchor() noexcept; \
        static inline const bool anchored = anchor();                     \
    };                                                                    \
    }                                                                     \
    }                                                                     \
    }
