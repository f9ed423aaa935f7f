// Loading a pointer: the engine creates or finds the object of its actual class, which is then
// converted to the declared class; an object of an unrelated class is refused, never handed out.
#pragma once

#include <cstddef>
#include <type_traits>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/archive_pointer_iserializer.hpp"
#include "lumox/archive/detail/basic_iarchive.hpp"
#include "lumox/serialization/detail/pointer_iserializer.hpp"
#include "lumox/serialization/detail/pointer_refusals.hpp"
#include "lumox/serialization/type_info_implementation.hpp"
#include "lumox/serialization/void_cast.hpp"
#include "lumox/serialization/void_cast_register.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// What a pointer load found: the object as its actual class and that class's pointer record
/// (both null for a null pointer). Smart pointers need them to share and delete the object.
struct loaded_pointer {
    void* object;
    const basic_pointer_iserializer* record;
};

/// Loads pointers of declared type `T *` (`T` without cv-qualifiers).
template <class Archive, class T>
struct load_pointer_type {
    /// Sets `t` once the load succeeded; on failure `t` keeps its value.
    static loaded_pointer invoke(Archive& ar, T*& t) {
        void* object = nullptr;
        const basic_pointer_iserializer* record =
            ar.load_pointer(object, declared_record(), &archive_pointer_iserializer<Archive>::find);
        if (object == nullptr) {
            t = nullptr;
            return {nullptr, nullptr};
        }
        t = static_cast<T*>(const_cast<void*>(upcast(ar, object, record)));
        return {object, record};
    }

private:
    /// An abstract class has no objects of its own: a class new to the archive is then always
    /// found by its key.
    static const basic_pointer_iserializer* declared_record() {
        if constexpr (std::is_abstract_v<T>) {
            return nullptr;
        } else {
            return &pointer_iserializer_of<Archive, T>();
        }
    }

    static const void* upcast(Archive& ar, void* object, const basic_pointer_iserializer* record) {
        const serialization::extended_type_info& this_type = serialization::type_info_of<T>();
        if (record != nullptr) {
            const serialization::extended_type_info& actual = record->get_eti();
            // The very record of `T` needs no comparison of names.
            if (&actual == &this_type) return object;
            if (const std::ptrdiff_t* known = ar.find_declared_part(record, &cache_scope)) {
                return static_cast<const char*>(object) + *known;
            }
            bool through_virtual_base = false;
            const void* part = serialization::same_class(actual, this_type)
                                   ? object
                                   : serialization::void_upcast_noting_virtual_base(
                                         actual, this_type, object, through_virtual_base);
            if (part != nullptr) {
                // `object` may be a base part of an object of another class (a reference to an
                // object loaded through `base_object`): only a conversion that passes no
                // virtual base has one offset for every object of the record's class.
                if (!through_virtual_base) {
                    ar.remember_declared_part(
                        record, &cache_scope,
                        static_cast<const char*>(part) - static_cast<const char*>(object));
                }
                return part;
            }
            refuse_unregistered_cast(ar, actual, this_type);
        }
        throw_archive_error(
            ar, archive_exception::unregistered_cast,
            archive_error_context().with_class(serialization::class_name_of(this_type)));
    }

    // Its address keys, in an archive's cache, the conversions to `T` of `Archive`'s objects.
    static constexpr char cache_scope = 0;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
