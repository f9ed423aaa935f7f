// The standard smart pointers. They travel as the raw pointer they hold, so an object reached
// through several of them is saved once; on load one object gets one owner: the first smart
// pointer to it takes it from the archive's list of created objects, and every later
// `shared_ptr` to it shares that first owner. They may hold any serializable type: a number, an
// enumeration or a string they hold is an object of its own too, tracked like one of a class,
// so two `shared_ptr<std::string>` to one string load as owners of one string.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/serialization/detail/iserializer.hpp"
#include "lumox/serialization/detail/load_pointer_type.hpp"
#include "lumox/serialization/detail/oserializer.hpp"
#include "lumox/serialization/detail/pointer_iserializer.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"
#include "lumox/serialization/type_info_implementation.hpp"

namespace lumox {
namespace serialization {
namespace detail {

/// Saves the object that a smart pointer holds, as a pointer named "px". `<<` refuses a raw
/// pointer to a number or a string, since nothing would own what its load creates; a smart
/// pointer owns it, so the pointer goes to the engine from here.
template <class Archive, class T>
void save_owned_pointer(Archive& ar, const T* pointer) {
    archive::save_access::save_start(ar, "px");
    archive::detail::save_pointer_type<Archive, std::remove_cv_t<T>>::invoke(ar, pointer);
    archive::save_access::save_end(ar, "px");
}

/// Loads the object for a smart pointer, as a pointer named "px".
template <class Archive, class T>
archive::detail::loaded_pointer load_owned_pointer(Archive& ar, T*& pointer) {
    archive::load_access::load_start(ar, "px");
    const archive::detail::loaded_pointer found =
        archive::detail::load_pointer_type<Archive, T>::invoke(ar, pointer);
    archive::load_access::load_end(ar, "px");
    return found;
}

/// Takes a loaded object off the archive's list of created objects, so that
/// `delete_created_pointers()` leaves it to its new owner. An object that is not on the list
/// (one loaded by value, a part of another object, or one that a smart pointer owns already)
/// would get two owners, or be deleted as a class it is not.
template <class Archive>
void take_ownership(Archive& ar, const archive::detail::loaded_pointer& found) {
    if (!ar.release_created_pointer(found.object, *found.record)) {
        archive::detail::throw_archive_error(
            ar, archive::archive_exception::pointer_conflict,
            archive::archive_error_context().with_note(
                "the archive gives an object a second owner, or an owner of a part"));
    }
}

/// The owner that every `shared_ptr` to a loaded object shares: the one the archive keeps for
/// it, or else a new first owner, which the archive then keeps. The object stays on the
/// archive's list, so that after a failed load `delete_created_pointers()` destroys it even
/// when owners that own each other in a ring keep it alive; its owners then free nothing.
template <class Archive>
const std::shared_ptr<const void>& shared_owner_of(Archive& ar,
                                                   const archive::detail::loaded_pointer& found) {
    if (const std::shared_ptr<const void>* owner = ar.find_shared_owner(found.object)) {
        return *owner;
    }
    // Owned as its actual class, through the record that created it, so that the owner deletes
    // it as that class and its `enable_shared_from_this` works.
    archive::detail::shared_owner first = found.record->share(found.object);
    if (first.owner == nullptr) {
        const std::string name = class_name_of(found.record->get_basic_serializer().get_eti());
        archive::detail::throw_archive_error(
            ar, archive::archive_exception::unregistered_class,
            archive::archive_error_context().with_class(name).with_note(
                "its pointer record cannot make a shared owner"));
    }
    const std::shared_ptr<const void>* owner =
        ar.share_created_pointer(found.object, *found.record, first);
    if (owner == nullptr) {
        archive::detail::throw_archive_error(
            ar, archive::archive_exception::pointer_conflict,
            archive::archive_error_context().with_note(
                "the archive gives an object a second owner, or an owner of a part"));
    }
    return *owner;
}

}  // namespace detail

/// `std::unique_ptr<T>`: the object is created on load and owned by the pointer.
template <class T>
struct serializer<std::unique_ptr<T>> {
    template <class Archive>
    static void save(Archive& ar, const std::unique_ptr<T>& t, const unsigned int) {
        detail::save_owned_pointer(ar, t.get());
    }
    template <class Archive>
    static void load(Archive& ar, std::unique_ptr<T>& t, const unsigned int) {
        std::remove_cv_t<T>* pointer = nullptr;
        const archive::detail::loaded_pointer found = detail::load_owned_pointer(ar, pointer);
        if (found.object != nullptr) {
            // An object still loading encloses this pointer: owning it would make it own itself.
            if (ar.is_loading_created_pointer(found.object)) {
                archive::detail::throw_archive_error(
                    ar, archive::archive_exception::pointer_conflict,
                    archive::archive_error_context().with_note(
                        "a unique_ptr would own the object that encloses it"));
            }
            detail::take_ownership(ar, found);
        }
        t.reset(pointer);
    }
};

/// `std::shared_ptr<T>`: every `shared_ptr` to one object, whatever its declared class, loads as
/// an owner of that one object.
template <class T>
struct serializer<std::shared_ptr<T>> {
    template <class Archive>
    static void save(Archive& ar, const std::shared_ptr<T>& t, const unsigned int) {
        const std::size_t numbered = ar.numbered_objects();
        detail::save_owned_pointer(ar, t.get());
        // The save numbers the object when it meets it first, and a class that is not tracked
        // is never numbered: its objects are written in full every time, never referred to. An
        // object met again is kept already, or was numbered by a save that no `shared_ptr`
        // backs, so one share per object is enough.
        if (ar.numbered_objects() != numbered) ar.keep_owner(t);
    }
    template <class Archive>
    static void load(Archive& ar, std::shared_ptr<T>& t, const unsigned int) {
        std::remove_cv_t<T>* pointer = nullptr;
        const archive::detail::loaded_pointer found = detail::load_owned_pointer(ar, pointer);
        if (found.object == nullptr) {
            t.reset();
            return;
        }
        t = std::shared_ptr<T>(detail::shared_owner_of(ar, found), pointer);
    }
};

/// `std::weak_ptr<T>`: saved as the `shared_ptr` it locks to (null when expired). What it loads
/// stays alive while the input archive lives, or longer if a `shared_ptr` holds it.
template <class T>
struct serializer<std::weak_ptr<T>> {
    template <class Archive>
    static void save(Archive& ar, const std::weak_ptr<T>& t, const unsigned int) {
        const std::shared_ptr<T> locked = t.lock();
        ar << make_nvp("sp", locked);
    }
    template <class Archive>
    static void load(Archive& ar, std::weak_ptr<T>& t, const unsigned int) {
        std::shared_ptr<T> locked;
        ar >> make_nvp("sp", locked);
        t = locked;
    }
};

}  // namespace serialization
}  // namespace lumox
