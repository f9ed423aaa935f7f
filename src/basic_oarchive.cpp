// The save engine's tables and algorithms: class and object numbering, the preamble of each
// object and pointer, and the pending-object handshake with pointer records.
#include "lumox/archive/detail/basic_oarchive.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/basic_archive_impl.hpp"
#include "lumox/archive/detail/basic_oserializer.hpp"
#include "lumox/archive/detail/basic_pointer_oserializer.hpp"
#include "lumox/archive/detail/open_hash_map.hpp"
#include "lumox/archive/detail/state_saver.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/serialization/extended_type_info_typeid.hpp"
#include "object_numbers.hpp"

namespace lumox {
namespace archive {
namespace detail {

class basic_oarchive_impl : public basic_archive_impl {
public:
    explicit basic_oarchive_impl(unsigned int flags) noexcept : m_flags(flags) {}

    void register_type(const basic_oserializer& bos) { find_or_register_class(bos); }
    const basic_oarchive::most_derived_class* find_most_derived(const std::type_info& ti,
                                                                const void* scope) const noexcept {
        return most_derived.find(address_pair{&ti, scope});
    }
    void remember_most_derived(const std::type_info& ti, const void* scope,
                               basic_oarchive::most_derived_class found) {
        most_derived.find_or_insert(address_pair{&ti, scope}, found);
    }
    std::size_t numbered_objects() const noexcept { return object_set.size(); }
    void prefetch_object(const void* address) const noexcept { object_set.prefetch(address); }
    void keep_owner(std::shared_ptr<const void> owner) { kept_owners.push_back(std::move(owner)); }
    void save_object(basic_oarchive& ar, const void* x, const basic_oserializer& bos);
    void save_pointer(basic_oarchive& ar, const void* t, const basic_pointer_oserializer& bpos);

    const unsigned int m_flags;

private:
    struct record_hash {
        std::size_t operator()(const basic_oserializer* bos) const noexcept {
            return address_hash(bos);
        }
    };

    // A registered class, keyed by the class its record serves, so that two records of one
    // class share one number.
    struct cobject_type {
        const basic_oserializer* bos_ptr;
        const class_id_type class_id;
        mutable bool initialized;  // takes no part in the order

        bool operator<(const cobject_type& rhs) const { return *bos_ptr < *rhs.bos_ptr; }
    };

    // What the archive knows of one object record: the entry of its class and the record's
    // answers, asked once, so that saving an object costs no virtual call before its data.
    struct record_entry {
        const cobject_type* co = nullptr;
        bool tracked = false;
        bool class_info = false;
    };

    // The tables are reached only through these functions, so that their containers can change
    // without touching the algorithms.
    record_entry find_or_register_class(const basic_oserializer& bos) {
        if (const record_entry* known = class_of_record.find(&bos)) return *known;
        return register_record(bos);
    }
    record_entry register_record(const basic_oserializer& bos);
    std::size_t class_count() const noexcept { return cobject_info_set.size(); }
    object_numbers::numbered find_or_add_object(const void* address, class_id_type class_id) {
        return object_set.find_or_add(address, class_id);
    }
    void mark_saved_through_pointer(object_id_type oid);
    bool saved_through_pointer(object_id_type oid) const noexcept;

    void describe_class_of_pointer(basic_oarchive& ar, const record_entry& entry,
                                   const basic_oserializer& bos, bool registered_now);
    void run_pointer_record(basic_oarchive& ar, const void* t,
                            const basic_pointer_oserializer& bpos, const basic_oserializer& bos);

    // Hashed: the save looks an object up for every pointer, and the order is never needed.
    object_numbers object_set;
    std::set<cobject_type> cobject_info_set;
    // Each record met so far, so that a record found again costs no comparison of identity
    // records.
    open_hash_map<const basic_oserializer*, record_entry, record_hash> class_of_record;
    // Object numbers are dense, so one flag per number marks the objects saved through a pointer.
    std::vector<bool> stored_pointers;
    // Keyed by the run-time class of an object saved through a pointer and the scope whose
    // pointer records served it. Few entries, met on every polymorphic pointer save.
    open_hash_map<address_pair, basic_oarchive::most_derived_class, address_pair_hash> most_derived;
    // One share per object numbered through a `shared_ptr`, in blocks, which never move or copy
    // the shares they hold as more arrive.
    std::deque<std::shared_ptr<const void>> kept_owners;
    const void* pending_object = nullptr;
    const basic_oserializer* pending_bos = nullptr;
};

basic_oarchive_impl::record_entry basic_oarchive_impl::register_record(
    const basic_oserializer& bos) {
    const class_id_type next_number(static_cast<int>(class_count()));
    const cobject_type& co = *cobject_info_set.insert(cobject_type{&bos, next_number, false}).first;
    const record_entry entry{&co, bos.tracking(m_flags), bos.class_info()};
    class_of_record.find_or_insert(&bos, entry);
    return entry;
}

void basic_oarchive_impl::mark_saved_through_pointer(object_id_type oid) {
    // Grown by doubling: one mark per pointer save must not cost a resize each.
    if (oid.t >= stored_pointers.size()) {
        stored_pointers.resize(std::max(oid.t + std::size_t{1}, 2 * stored_pointers.size()));
    }
    stored_pointers[oid.t] = true;
}

bool basic_oarchive_impl::saved_through_pointer(object_id_type oid) const noexcept {
    return oid.t < stored_pointers.size() && stored_pointers[oid.t];
}

void basic_oarchive_impl::save_object(basic_oarchive& ar, const void* x,
                                      const basic_oserializer& bos) {
    // The pointer record of the pointer being saved hands its object back: data only.
    if (x == pending_object && &bos == pending_bos) {
        ar.end_preamble();
        bos.save_object_data(ar, x);
        return;
    }
    const record_entry entry = find_or_register_class(bos);
    const cobject_type& co = *entry.co;
    if (entry.class_info && !co.initialized) {
        ar.vsave(class_id_optional_type(co.class_id.t));
        ar.vsave(tracking_type(entry.tracked));
        ar.vsave(version_type(bos.version()));
        co.initialized = true;
    }
    if (!entry.tracked) {
        // Described by now, so the next object of this record has no preamble.
        ar.remember_plain(bos);
        ar.end_preamble();
        bos.save_object_data(ar, x);
        return;
    }
    const object_numbers::numbered object = find_or_add_object(x, co.class_id);
    if (object.is_new) {
        ar.vsave(object_id_type(object.object_id));
        ar.end_preamble();
        bos.save_object_data(ar, x);
        return;
    }
    // A loader would re-create the object for the pointer and could not also place it here.
    if (saved_through_pointer(object.object_id)) {
        const std::string name = serialization::class_name_of(bos.get_eti());
        throw_archive_error(ar, archive_exception::pointer_conflict,
                            archive_error_context().with_class(name).with_note(
                                "the object was saved through a pointer before it is saved here "
                                "by value: save objects before the pointers to them"));
    }
    ar.vsave(object_reference_type(object.object_id.t));
    ar.end_preamble();
}

void basic_oarchive_impl::describe_class_of_pointer(basic_oarchive& ar, const record_entry& entry,
                                                    const basic_oserializer& bos,
                                                    bool registered_now) {
    ar.vsave(class_id_type(entry.co->class_id));
    // The loader meets the class here first and can only find it by its key.
    if (registered_now && bos.is_polymorphic()) {
        const char* key = bos.get_eti().get_key();
        if (key == nullptr) {
            const std::string name = serialization::class_name_of(bos.get_eti());
            throw_archive_error(ar, archive_exception::unregistered_class,
                                archive_error_context().with_class(name).with_note(
                                    "a polymorphic class saved through a pointer needs a key: "
                                    "export it with LUMOX_CLASS_EXPORT"));
        }
        ar.vsave(class_name_type(key));
    }
    if (entry.class_info) {
        ar.vsave(tracking_type(entry.tracked));
        ar.vsave(version_type(bos.version()));
    }
    entry.co->initialized = true;
}

void basic_oarchive_impl::run_pointer_record(basic_oarchive& ar, const void* t,
                                             const basic_pointer_oserializer& bpos,
                                             const basic_oserializer& bos) {
    // Restored on the way out, so that pointer records nest.
    state_saver<const void*> object_saver(pending_object);
    state_saver<const basic_oserializer*> bos_saver(pending_bos);
    pending_object = t;
    pending_bos = &bos;
    bpos.save_object_ptr(ar, t);
}

void basic_oarchive_impl::save_pointer(basic_oarchive& ar, const void* t,
                                       const basic_pointer_oserializer& bpos) {
    const basic_oserializer& bos = bpos.get_basic_serializer();
    const std::size_t classes_before = class_count();
    const record_entry entry = find_or_register_class(bos);
    const cobject_type& co = *entry.co;
    if (co.initialized) {
        ar.vsave(class_id_reference_type(co.class_id.t));
    } else {
        describe_class_of_pointer(ar, entry, bos, class_count() > classes_before);
    }
    if (!entry.tracked) {
        ar.end_preamble();
        run_pointer_record(ar, t, bpos, bos);
        return;
    }
    const object_numbers::numbered object = find_or_add_object(t, co.class_id);
    if (!object.is_new) {
        ar.vsave(object_reference_type(object.object_id.t));
        ar.end_preamble();
        return;
    }
    ar.vsave(object_id_type(object.object_id));
    ar.end_preamble();
    run_pointer_record(ar, t, bpos, bos);
    mark_saved_through_pointer(object.object_id);
}

basic_oarchive::basic_oarchive(unsigned int flags)
    : pimpl(std::make_unique<basic_oarchive_impl>(flags)) {}

basic_oarchive::~basic_oarchive() = default;

void basic_oarchive::register_basic_serializer(const basic_oserializer& bos) {
    pimpl->register_type(bos);
}

void basic_oarchive::save_object_with_preamble(const void* x, const basic_oserializer& bos) {
    pimpl->save_object(*this, x, bos);
}

void basic_oarchive::save_pointer(const void* t, const basic_pointer_oserializer* bpos_ptr) {
    assert(nullptr != t && nullptr != bpos_ptr);
    pimpl->save_pointer(*this, t, *bpos_ptr);
}

void basic_oarchive::save_null_pointer() { vsave(class_id_type(-1)); }

std::size_t basic_oarchive::numbered_objects() const noexcept { return pimpl->numbered_objects(); }

void basic_oarchive::prefetch_object(const void* address) const noexcept {
    pimpl->prefetch_object(address);
}

void basic_oarchive::keep_owner(std::shared_ptr<const void> owner) {
    pimpl->keep_owner(std::move(owner));
}

unsigned int basic_oarchive::get_library_version() const noexcept { return ARCHIVE_VERSION(); }

unsigned int basic_oarchive::get_flags() const noexcept { return pimpl->m_flags; }

std::optional<archive_position> basic_oarchive::vposition() const noexcept { return {}; }

const basic_oarchive::most_derived_class* basic_oarchive::find_and_recall_most_derived(
    const std::type_info& ti, const void* scope) const noexcept {
    const most_derived_class* found = pimpl->find_most_derived(ti, scope);
    if (found == nullptr) return nullptr;
    recent_class& recent = m_recent_classes[recent_class_slot(ti)];
    recent = recent_class{&ti, scope, *found};
    return &recent.found;
}

void basic_oarchive::remember_most_derived(const std::type_info& ti, const void* scope,
                                           most_derived_class found) {
    pimpl->remember_most_derived(ti, scope, found);
}

void basic_oarchive::lookup_basic_helper(const serialization::extended_type_info* eti,
                                         std::shared_ptr<void>& sph) {
    pimpl->lookup_helper(eti, sph);
}

void basic_oarchive::insert_basic_helper(const serialization::extended_type_info* eti,
                                         std::shared_ptr<void>& sph) {
    pimpl->insert_helper(eti, sph);
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
