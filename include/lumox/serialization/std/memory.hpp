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
#include "lumox/archive/detail/open_hash_map.hpp"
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

/// The helper of type `Helper` that `ar` keeps for as long as it lives, created on first use.
template <class Helper, class Archive>
Helper& archive_helper(Archive& ar) {
    const extended_type_info* key = &type_info_of<Helper>();
    std::shared_ptr<void> helper;
    ar.lookup_helper(key, helper);
    if (!helper) {
        helper = std::make_shared<Helper>();
        ar.insert_helper(key, helper);
    }
    // The archive holds a share, so the helper outlives this reference's use.
    return *static_cast<Helper*>(helper.get());
}

/// The owner of each shared object loaded from an input archive, by the object's address as
/// its actual class, so that a `shared_ptr<Base>` and a `shared_ptr<Derived>` to one object share
/// one control block.
struct shared_ptr_load_helper {
    // Objects created one after another have neighbouring addresses and owners.
    struct address_hash {
        std::size_t operator()(const void* address) const noexcept {
            return archive::detail::clustered_address_hash(address);
        }
    };
    archive::detail::open_hash_map<const void*, std::shared_ptr<const void>, address_hash> owners;

    /// The shared-ownership side of `record`, or null; asked of the record once per run of
    /// objects of one class rather than once per object.
    const archive::detail::shared_owner_source* owner_source(
        const archive::detail::basic_pointer_iserializer* record) {
        if (record != last_record) {
            last_source = dynamic_cast<const archive::detail::shared_owner_source*>(record);
            last_record = record;
        }
        return last_source;
    }

private:
    const archive::detail::basic_pointer_iserializer* last_record = nullptr;
    const archive::detail::shared_owner_source* last_source = nullptr;
};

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

/// The first shared owner of a loaded object, entered in `owners`. The object stays on the
/// archive's list, so that after a failed load `delete_created_pointers()` destroys it even
/// when owners that own each other in a ring keep it alive; its owners then free nothing.
template <class Archive, class Owners>
const std::shared_ptr<const void>& share_ownership(
    Archive& ar, const archive::detail::loaded_pointer& found,
    const archive::detail::shared_owner_source& source, Owners& owners) {
    // Room first, so that the owner is entered wherever the archive lists it as shared.
    owners.reserve_more(1);
    const archive::detail::shared_owner shared = source.share(found.object);
    if (!ar.share_created_pointer(found.object, *found.record, *shared.destroyed_by_archive)) {
        archive::detail::throw_archive_error(
            ar, archive::archive_exception::pointer_conflict,
            archive::archive_error_context().with_note(
                "the archive gives an object a second owner, or an owner of a part"));
    }
    return *owners.find_or_insert(found.object, shared.owner).value;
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
        auto& helper = detail::archive_helper<detail::shared_ptr_load_helper>(ar);
        auto& owners = helper.owners;
        const std::shared_ptr<const void>* owner = owners.find(found.object);
        if (owner == nullptr) {
            // Owned as its actual class, through the record that created it, so that the owner
            // deletes it as that class and its `enable_shared_from_this` works.
            const auto* source = helper.owner_source(found.record);
            if (source == nullptr) {
                const std::string name =
                    class_name_of(found.record->get_basic_serializer().get_eti());
                archive::detail::throw_archive_error(
                    ar, archive::archive_exception::unregistered_class,
                    archive::archive_error_context().with_class(name).with_note(
                        "its pointer record cannot make a shared owner"));
            }
            owner = &detail::share_ownership(ar, found, *source, owners);
        }
        t = std::shared_ptr<T>(*owner, pointer);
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
