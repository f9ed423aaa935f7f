// Saving a pointer: the object is saved as its most-derived class, found from its run-time type
// and converted to that class's address, so that loading re-creates the whole object.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/archive_pointer_oserializer.hpp"
#include "lumox/archive/detail/basic_oarchive.hpp"
#include "lumox/serialization/detail/pointer_oserializer.hpp"
#include "lumox/serialization/detail/pointer_refusals.hpp"
#include "lumox/serialization/type_info_implementation.hpp"
#include "lumox/serialization/void_cast.hpp"
#include "lumox/serialization/void_cast_register.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Saves pointers of declared type `T *` (`T` without cv-qualifiers).
template <class Archive, class T>
struct save_pointer_type {
    static void invoke(Archive& ar, const T* t) {
        // Named even for a null pointer, so that `T` is tracked by default in every program
        // that saves a `T *`, from before main.
        const basic_pointer_oserializer* declared = declared_record();
        if (t == nullptr) {
            ar.save_null_pointer();
            return;
        }
        if constexpr (std::is_polymorphic_v<T>) {
            save_most_derived(ar, t, declared);
        } else {
            ar.save_pointer(t, declared);
        }
    }

private:
    /// An abstract class has no objects of its own, so it has no pointer record.
    static const basic_pointer_oserializer* declared_record() {
        if constexpr (std::is_abstract_v<T>) {
            return nullptr;
        } else {
            return &pointer_oserializer_of<Archive, T>();
        }
    }

    // The whole object is found by the language, from the object itself: a chain of registered
    // conversions down from `T` would take the first copy of a base that the class holds twice,
    // whichever copy `t` is. Loading hands back the part that the chain up from the whole object
    // reaches; a pointer to another part is refused rather than saved as one it is not.
    static void save_most_derived(Archive& ar, const T* t,
                                  const basic_pointer_oserializer* declared) {
        // The whole object most often starts at the declared part: its entry in the object
        // table and its run-time class are then fetched from memory at the same time.
        ar.prefetch_object(t);
        const std::type_info& run_time_class = typeid(*t);
        // An object of the declared class itself is the common case and needs no lookup; the
        // addresses are compared first, because unequal names cost a string comparison.
        if (declared != nullptr && &run_time_class == &typeid(T)) {
            ar.save_pointer(t, declared);
            return;
        }
        const char* const object = static_cast<const char*>(dynamic_cast<const void*>(t));
        const char* const declared_part = reinterpret_cast<const char*>(t);
        if (const auto* known = ar.find_most_derived(run_time_class, &cache_scope)) {
            if (object + known->offset != declared_part) refuse_part_pointer(ar, run_time_class);
            ar.save_pointer(object, known->record);
            return;
        }
        if (declared != nullptr && run_time_class == typeid(T)) {
            ar.remember_most_derived(run_time_class, &cache_scope, {declared, 0});
            ar.save_pointer(t, declared);
            return;
        }
        const serialization::extended_type_info& this_type = serialization::type_info_of<T>();
        const serialization::extended_type_info* true_type =
            serialization::extended_type_info_typeid<T>::find_derived(run_time_class);
        if (true_type == nullptr) refuse_unexported_class(ar, run_time_class);
        if (declared != nullptr && serialization::same_class(*true_type, this_type)) {
            ar.remember_most_derived(run_time_class, &cache_scope, {declared, 0});
            ar.save_pointer(t, declared);
            return;
        }
        const void* loaded_part = serialization::void_upcast(*true_type, this_type, object);
        if (loaded_part == nullptr) refuse_unregistered_cast(ar, *true_type, this_type);
        const basic_pointer_oserializer* record =
            archive_pointer_oserializer<Archive>::find(*true_type);
        if (record == nullptr) refuse_unexported_class(ar, run_time_class);
        // The object of one most-derived class always holds that part at one offset.
        ar.remember_most_derived(run_time_class, &cache_scope,
                                 {record, static_cast<const char*>(loaded_part) - object});
        if (loaded_part != t) refuse_part_pointer(ar, run_time_class);
        ar.save_pointer(object, record);
    }

    // Its address keys, in an archive's cache, the classes found through a `T *` of `Archive`.
    static constexpr char cache_scope = 0;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
