// The load engine's tables and algorithms: class and object numbering rebuilt from the stream,
// reference resolution, object creation for pointers, relocation of moved objects.
#include "lumox/archive/detail/basic_iarchive.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/basic_archive_impl.hpp"
#include "lumox/archive/detail/basic_iserializer.hpp"
#include "lumox/archive/detail/basic_pointer_iserializer.hpp"
#include "lumox/archive/detail/open_hash_map.hpp"
#include "lumox/archive/detail/state_saver.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/serialization/extended_type_info.hpp"
#include "lumox/serialization/extended_type_info_typeid.hpp"

namespace lumox {
namespace archive {
namespace detail {

namespace {

// Room for one more element, growing geometrically as `push_back` would.
template <class Vector>
void make_room_for_one(Vector& v) {
    if (v.size() == v.capacity()) v.reserve(v.empty() ? 16 : 2 * v.size());
}

}  // namespace

class basic_iarchive_impl : public basic_archive_impl {
public:
    explicit basic_iarchive_impl(unsigned int flags)
        : m_archive_library_version(ARCHIVE_VERSION()), m_flags(flags) {}

    class_id_type register_type(const basic_iserializer& bis);
    void load_object(basic_iarchive& ar, void* t, const basic_iserializer& bis);
    const basic_pointer_iserializer* load_pointer(basic_iarchive& ar, void*& t,
                                                  const basic_pointer_iserializer* bpis_ptr,
                                                  pointer_record_finder finder);
    void next_object_pointer(void* t);
    void reset_object_address(const void* new_address, const void* old_address) noexcept;
    void delete_created_pointers(bool shared_too);
    bool release_created_pointer(const void* address,
                                 const basic_pointer_iserializer& record) noexcept;
    const std::shared_ptr<const void>* find_shared_owner(const void* address) noexcept;
    const std::shared_ptr<const void>* share_created_pointer(
        const void* address, const basic_pointer_iserializer& record, shared_owner& first) noexcept;
    bool is_loading_created_pointer(const void* address) const noexcept;
    void relocate_objects(const void* old_begin, std::size_t size, const void* new_begin) noexcept;
    bool is_referenced_within(const void* begin, std::size_t size) const noexcept;
    const std::ptrdiff_t* find_declared_part(const basic_pointer_iserializer* record,
                                             const void* scope) const noexcept {
        return declared_parts.find(address_pair{record, scope});
    }
    void remember_declared_part(const basic_pointer_iserializer* record, const void* scope,
                                std::ptrdiff_t offset) {
        declared_parts.find_or_insert(address_pair{record, scope}, offset);
    }

    version_type m_archive_library_version;
    const unsigned int m_flags;

private:
    // Marks an object that the list of created objects does not hold.
    static constexpr std::size_t unlisted = std::size_t(-1);
    // The same in an object's entry, which notes its place in that list in fewer bits: the
    // place is checked against the address before use, so a place too large is noted as none.
    static constexpr std::uint32_t unlisted_entry = 0x7fffffff;

    // Kept to 16 bytes: a reference reads the entry of an object loaded long before, so the
    // more entries share a cache line, the fewer misses.
    struct aobject {
        aobject(void* object, class_id_type cid) noexcept
            : address(object), class_id(cid), created(unlisted_entry), referenced(false) {}

        void* address;
        class_id_type class_id;
        // Its place in the list of created objects, when a pointer load created it.
        std::uint32_t created : 31;
        // A pointer loaded later refers to it, so it must not move any more.
        std::uint32_t referenced : 1;
    };

    struct cobject_type {
        const basic_iserializer* bis;
        class_id_type class_id;

        bool operator<(const cobject_type& rhs) const { return *bis < *rhs.bis; }
    };

    struct cobject_id {
        const basic_iserializer* bis_ptr;
        const basic_pointer_iserializer* bpis_ptr = nullptr;
        version_type file_version = 0;
        tracking_type tracking_level = false;
        bool initialized = false;
    };

    struct created_pointer_type {
        class_id_type class_id;
        // Null once the object is released or destroyed; kept for a shared object, whose owner
        // stays findable by it.
        void* address;
        // The first owner of the object and the flag of its deleter, once shared owners take
        // it; still listed, so that a failed load can destroy objects whose owners own each
        // other. Every later shared owner shares this one. The flag is null once
        // `delete_created_pointers` took the object off the list: the entry then only keeps
        // the owner until the archive goes.
        shared_owner shared;

        bool only_keeps_owner() const noexcept {
            return shared.owner != nullptr && shared.destroyed_by_archive == nullptr;
        }
    };
    created_pointer_type* find_listed(const void* address) noexcept;
    created_pointer_type* find_created(const void* address,
                                       const basic_pointer_iserializer& record) noexcept;
    bool index_created_positions() noexcept;
    struct created_hash {
        std::size_t operator()(const void* address) const noexcept {
            return clustered_address_hash(address);
        }
    };

    // The tables are reached only through these functions, so that their containers can change
    // without touching the algorithms.
    std::size_t class_count() const noexcept { return cobject_id_vector.size(); }
    cobject_id& class_entry(class_id_type cid) { return cobject_id_vector[std::size_t(cid.t)]; }
    std::size_t object_count() const noexcept { return object_id_vector.size(); }
    aobject& object_entry(std::size_t oid) { return object_id_vector[oid]; }

    class_id_type find_or_register_class(const basic_iserializer& bis);
    void load_preamble(basic_iarchive& ar, cobject_id& co);
    aobject* track(basic_iarchive& ar, class_id_type cid);
    void register_new_pointer_class(basic_iarchive& ar, class_id_type cid,
                                    const basic_pointer_iserializer* bpis_ptr,
                                    pointer_record_finder finder);
    const basic_pointer_iserializer* find_by_key(basic_iarchive& ar, pointer_record_finder finder);
    void create_object(basic_iarchive& ar, void*& t, class_id_type cid,
                       const basic_pointer_iserializer& bpis, unsigned int file_version,
                       bool tracked);

    // Indexed by object number. Nested loads append entries while an object loads, so entries
    // are reached by number, never kept by reference across a load.
    std::vector<aobject> object_id_vector;
    std::vector<std::size_t> moveable_object_stack;
    std::size_t moveable_object_position = 0;
    std::set<cobject_type> cobject_info_set;
    // The class number of each record met so far, so that a record found again costs no
    // comparison of identity records.
    struct record_hash {
        std::size_t operator()(const basic_iserializer* bis) const noexcept {
            return address_hash(bis);
        }
    };
    open_hash_map<const basic_iserializer*, class_id_type, record_hash> class_of_record;
    std::vector<cobject_id> cobject_id_vector;
    // In creation order, so that a failed load destroys its objects oldest first.
    std::vector<created_pointer_type> created_pointers;
    // The place of the object that the last pointer load gave, if the list holds it: smart
    // pointers take or share what a pointer load just gave, so this finds it without a search.
    std::size_t last_pointer_created = unlisted;
    // Where a running pointer load's new object is to note its place in the list once listed,
    // and the number of its entry, if it is tracked.
    std::size_t* pending_created_position = nullptr;
    std::size_t pending_created_object = unlisted;
    // Each listed object's place by its address, for an object asked for by address alone;
    // built on the first such question, and kept from then on.
    open_hash_map<const void*, std::size_t, created_hash> created_position;
    bool created_positions_indexed = false;
    // Keyed by a pointer record and the scope of a declared pointer type. Few entries, met on
    // every pointer load of an object of a derived class.
    open_hash_map<address_pair, std::ptrdiff_t, address_pair_hash> declared_parts;
    // The created objects whose pointer loads are running, innermost last.
    std::vector<const void*> loading_created_pointers;
    void* pending_object = nullptr;
    const basic_iserializer* pending_bis = nullptr;
    version_type pending_version = 0;
    // The class of the object that the running pointer load will list when its record announces
    // it; -1 when there is none to list.
    class_id_type pending_created_class = -1;
};

namespace {

// A class that the archive names for a pointer is known here, but this archive class has no
// pointer record for it, so no object of it can be created.
[[noreturn]] void refuse_uncreatable_class(const basic_iarchive& ar,
                                           const serialization::extended_type_info& eti) {
    const std::string name = serialization::class_name_of(eti);
    throw_archive_error(ar, archive_exception::unregistered_class,
                        archive_error_context().with_class(name).with_note(
                            "this archive class has no pointer record for it: export the class "
                            "with LUMOX_CLASS_EXPORT in a file that includes this archive's "
                            "header, or with LUMOX_CLASS_EXPORT_DEFINE, which includes them "
                            "all"));
}

}  // namespace

class_id_type basic_iarchive_impl::register_type(const basic_iserializer& bis) {
    const class_id_type cid = find_or_register_class(bis);
    // A record without an attached pointer record must not hide one that is known already.
    if (const basic_pointer_iserializer* bpis = bis.get_bpis_ptr()) {
        class_entry(cid).bpis_ptr = bpis;
    }
    return cid;
}

class_id_type basic_iarchive_impl::find_or_register_class(const basic_iserializer& bis) {
    if (const class_id_type* known = class_of_record.find(&bis)) return *known;
    const class_id_type next_number(static_cast<int>(class_count()));
    const auto inserted = cobject_info_set.insert(cobject_type{&bis, next_number});
    if (inserted.second) cobject_id_vector.push_back(cobject_id{&bis});
    assert(cobject_info_set.size() == cobject_id_vector.size());
    class_of_record.find_or_insert(&bis, inserted.first->class_id);
    return inserted.first->class_id;
}

void basic_iarchive_impl::load_preamble(basic_iarchive& ar, cobject_id& co) {
    if (co.initialized) return;
    if (co.bis_ptr->class_info()) {
        class_id_optional_type ignored(0);
        ar.vload(ignored);
        ar.vload(co.tracking_level);
        ar.vload(co.file_version);
    } else {
        co.tracking_level = co.bis_ptr->tracking(m_flags);
        co.file_version = co.bis_ptr->version();
    }
    co.initialized = true;
}

// Reads an object number: null when it names the next new object, otherwise the entry of the
// object loaded before.
basic_iarchive_impl::aobject* basic_iarchive_impl::track(basic_iarchive& ar, class_id_type cid) {
    object_id_type oid;
    ar.vload(oid);
    const std::size_t number = oid.t;
    if (number == object_count()) return nullptr;
    if (number > object_count()) {
        throw_archive_error(ar, archive_exception::stream_error,
                            archive_error_context().with_note("an object number not yet met"));
    }
    // Handing the caller an object of another class would be a type confusion.
    aobject& object = object_entry(number);
    if (object.class_id != cid) {
        throw_archive_error(
            ar, archive_exception::stream_error,
            archive_error_context().with_note("a reference to an object of another class"));
    }
    return &object;
}

void basic_iarchive_impl::load_object(basic_iarchive& ar, void* t, const basic_iserializer& bis) {
    // Every recursion that an archive can drive passes here, one level per class instance.
    const nesting_depth::level level(ar.m_nesting);
    // The object that a pointer record has just created: its data follows directly.
    if (t == pending_object && &bis == pending_bis) {
        bis.load_object_data(ar, t, pending_version);
        return;
    }
    const class_id_type cid = register_type(bis);
    cobject_id& co = class_entry(cid);
    load_preamble(ar, co);
    const unsigned int file_version = co.file_version;
    if (!co.tracking_level) {
        ar.remember_plain(bis, file_version);
        bis.load_object_data(ar, t, file_version);
        return;
    }
    if (const aobject* earlier = track(ar, cid)) {
        // Only a reference was written: the writer saved by value an object that it had saved
        // before (a virtual base reached twice), or a new object at the address of an earlier
        // one (a temporary, a copy made in a loop). The earlier object holds the value; any
        // other object would be left without it.
        if (earlier->address != t) {
            throw_archive_error(ar, archive_exception::pointer_conflict,
                                archive_error_context().with_note(
                                    "a reference to an object loaded elsewhere by value"));
        }
        return;
    }
    // Room for the entry first, so that the stack never names an entry that is not there.
    make_room_for_one(object_id_vector);
    const std::size_t position = moveable_object_stack.size();
    moveable_object_stack.push_back(object_count());
    object_id_vector.push_back(aobject{t, cid});
    bis.load_object_data(ar, t, file_version);
    moveable_object_position = position;
}

const basic_pointer_iserializer* basic_iarchive_impl::find_by_key(basic_iarchive& ar,
                                                                  pointer_record_finder finder) {
    char key[class_name_buffer_size] = {};
    class_name_type name(key);
    ar.vload(name);
    key[class_name_buffer_size - 1] = '\0';
    if (key[0] == '\0') {
        throw_archive_error(
            ar, archive_exception::unregistered_class,
            archive_error_context().with_note("the archive names no class for this pointer"));
    }
    const serialization::extended_type_info* eti = serialization::extended_type_info::find(key);
    if (eti == nullptr) {
        throw_archive_error(ar, archive_exception::unregistered_class,
                            archive_error_context().with_class(key).with_note(
                                "no class of this program is exported under this key; an "
                                "export in a file of a static library that nothing refers to "
                                "is left out by the linker, unless the class's header declares "
                                "it with LUMOX_CLASS_EXPORT_DECLARE"));
    }
    const basic_pointer_iserializer* found = finder == nullptr ? nullptr : finder(*eti);
    if (found == nullptr) refuse_uncreatable_class(ar, *eti);
    return found;
}

void basic_iarchive_impl::register_new_pointer_class(basic_iarchive& ar, class_id_type cid,
                                                     const basic_pointer_iserializer* bpis_ptr,
                                                     pointer_record_finder finder) {
    if (bpis_ptr == nullptr || bpis_ptr->get_basic_serializer().is_polymorphic()) {
        bpis_ptr = find_by_key(ar, finder);
    }
    // A class found by key that the archive numbered before cannot be new here.
    if (register_type(bpis_ptr->get_basic_serializer()) != cid) {
        throw_archive_error(ar, archive_exception::stream_error,
                            archive_error_context()
                                .with_class(serialization::class_name_of(
                                    bpis_ptr->get_basic_serializer().get_eti()))
                                .with_note("a class numbered twice"));
    }
    class_entry(cid).bpis_ptr = bpis_ptr;
}

void basic_iarchive_impl::create_object(basic_iarchive& ar, void*& t, class_id_type cid,
                                        const basic_pointer_iserializer& bpis,
                                        unsigned int file_version, bool tracked) {
    state_saver<void*> object_saver(pending_object);
    state_saver<const basic_iserializer*> bis_saver(pending_bis);
    state_saver<version_type> version_saver(pending_version);
    state_saver<class_id_type> created_class_saver(pending_created_class);
    state_saver<std::size_t*> created_position_saver(pending_created_position);
    state_saver<std::size_t> created_object_saver(pending_created_object);
    // The object that this load creates counts as loading until the load returns or throws.
    struct loading_scope {
        std::vector<const void*>& loading;
        const std::size_t size = loading.size();
        ~loading_scope() { loading.resize(size); }
    } loading{loading_created_pointers};
    // Objects of untracked classes are listed too: after a failed load nothing else could free
    // an object that only a raw pointer reaches.
    pending_created_class = cid;
    std::size_t created = unlisted;
    pending_created_position = &created;
    pending_created_object = unlisted;
    if (!tracked) {
        // The record writes the caller's pointer itself.
        bpis.load_object_ptr(ar, t, file_version);
        last_pointer_created = created;
        return;
    }
    pending_bis = &bpis.get_basic_serializer();
    pending_version = file_version;
    pending_created_object = object_count();
    // The entry gets the object's address when the record announces it, so that references
    // from the object's data find it.
    make_room_for_one(object_id_vector);
    object_id_vector.push_back(aobject{nullptr, cid});
    void* address = nullptr;
    bpis.load_object_ptr(ar, address, file_version);
    assert(nullptr != address && object_entry(pending_created_object).address == address);
    t = address;
    last_pointer_created = created;
}

const basic_pointer_iserializer* basic_iarchive_impl::load_pointer(
    basic_iarchive& ar, void*& t, const basic_pointer_iserializer* bpis_ptr,
    pointer_record_finder finder) {
    last_pointer_created = unlisted;
    class_id_type cid;
    ar.vload(cid);
    if (cid == -1) {
        t = nullptr;
        return bpis_ptr;
    }
    if (cid < -1 || std::size_t(cid.t) > class_count()) {
        throw_archive_error(ar, archive_exception::stream_error,
                            archive_error_context().with_note("a class number not yet met"));
    }
    if (std::size_t(cid.t) == class_count()) register_new_pointer_class(ar, cid, bpis_ptr, finder);

    cobject_id& co = class_entry(cid);
    const basic_pointer_iserializer* actual = co.bpis_ptr;
    if (actual == nullptr) refuse_uncreatable_class(ar, co.bis_ptr->get_eti());
    load_preamble(ar, co);
    const bool tracked = co.tracking_level;
    const unsigned int file_version = co.file_version;
    if (tracked) {
        if (aobject* earlier = track(ar, cid)) {
            // Its construct data is still loading: the object does not exist yet.
            if (earlier->address == nullptr) {
                throw_archive_error(ar, archive_exception::pointer_conflict,
                                    archive_error_context().with_note(
                                        "a pointer to an object whose construct data is loading"));
            }
            earlier->referenced = true;
            t = earlier->address;
            last_pointer_created = earlier->created == unlisted_entry ? unlisted : earlier->created;
            return actual;
        }
    }
    // Objects loaded by value inside the new object belong to it and never move with the
    // object that was loaded by value before it.
    state_saver<std::size_t> position_saver(moveable_object_position);
    const std::size_t stack_size = moveable_object_stack.size();
    try {
        create_object(ar, t, cid, *actual, file_version, tracked);
    } catch (...) {
        moveable_object_stack.resize(stack_size);
        throw;
    }
    moveable_object_stack.resize(stack_size);
    return actual;
}

void basic_iarchive_impl::next_object_pointer(void* t) {
    pending_object = t;
    if (pending_created_class == -1) return;
    // Room in every list first, so that the object is listed everywhere or nowhere.
    make_room_for_one(created_pointers);
    make_room_for_one(loading_created_pointers);
    if (created_positions_indexed) created_position.reserve_more(1);
    const std::size_t position = created_pointers.size();
    if (created_positions_indexed) created_position.assign(t, position);
    created_pointers.push_back(created_pointer_type{pending_created_class, t, {}});
    loading_created_pointers.push_back(t);
    *pending_created_position = position;
    if (pending_created_object != unlisted) {
        aobject& object = object_entry(pending_created_object);
        object.address = t;
        object.created = position < unlisted_entry ? std::uint32_t(position) : unlisted_entry;
    }
    pending_created_class = -1;
}

void basic_iarchive_impl::reset_object_address(const void* new_address,
                                               const void* old_address) noexcept {
    std::size_t i = moveable_object_position;
    if (i >= moveable_object_stack.size()) return;
    // Only the objects whose loads began after the last one are candidates then.
    if (object_entry(moveable_object_stack[i]).address != old_address) ++i;
    // Unsigned arithmetic keeps each object's offset from the moved one in either direction.
    const auto to = reinterpret_cast<std::uintptr_t>(new_address);
    const auto from = reinterpret_cast<std::uintptr_t>(old_address);
    for (; i < moveable_object_stack.size(); ++i) {
        aobject& moved = object_entry(moveable_object_stack[i]);
        const auto address = reinterpret_cast<std::uintptr_t>(moved.address);
        moved.address = reinterpret_cast<void*>(to + (address - from));
    }
}

// Allocates nothing: it is what an application calls after running out of memory.
void basic_iarchive_impl::delete_created_pointers(bool shared_too) {
    for (created_pointer_type& created : created_pointers) {
        void* const address = created.address;
        if (address == nullptr || created.only_keeps_owner()) continue;
        // Unlisted before it is destroyed, so a throwing destructor cannot cause a second one.
        bool* const destroyed_by_archive = created.shared.destroyed_by_archive;
        created.shared.destroyed_by_archive = nullptr;
        if (destroyed_by_archive == nullptr) {
            created.address = nullptr;
        } else {
            if (!shared_too) continue;
            // The archive's own share keeps every shared object alive until the archive goes,
            // so destroying one never frees another through its owners; their deleter now
            // frees nothing.
            *destroyed_by_archive = true;
        }
        class_entry(created.class_id).bis_ptr->destroy(address);
    }
    created_pointers.erase(std::remove_if(created_pointers.begin(), created_pointers.end(),
                                          [](const created_pointer_type& created) {
                                              return !created.only_keeps_owner();
                                          }),
                           created_pointers.end());
    created_position = {};
    created_positions_indexed = false;
    last_pointer_created = unlisted;
}

// Indexes every listed object by its address. False when there is no memory for the index:
// the caller then searches the list.
bool basic_iarchive_impl::index_created_positions() noexcept {
    if (created_positions_indexed) return true;
    try {
        created_position.reserve_more(created_pointers.size());
    } catch (...) {
        // A search of the list gives the same answer, only later.
        return false;
    }
    for (std::size_t i = 0; i != created_pointers.size(); ++i) {
        if (created_pointers[i].address != nullptr) {
            created_position.assign(created_pointers[i].address, i);
        }
    }
    created_positions_indexed = true;
    return true;
}

// The listed object at `address`: the one that the last pointer load gave, or else the one
// that the index names.
basic_iarchive_impl::created_pointer_type* basic_iarchive_impl::find_listed(
    const void* address) noexcept {
    if (last_pointer_created < created_pointers.size() &&
        created_pointers[last_pointer_created].address == address) {
        return &created_pointers[last_pointer_created];
    }
    if (!index_created_positions()) {
        // The latest first, as the index would give.
        const auto found = std::find_if(
            created_pointers.rbegin(), created_pointers.rend(),
            [address](const created_pointer_type& created) { return created.address == address; });
        return found == created_pointers.rend() ? nullptr : &*found;
    }
    const std::size_t* position = created_position.find(address);
    if (position == nullptr) return nullptr;
    created_pointer_type& created = created_pointers[*position];
    return created.address == address ? &created : nullptr;
}

// Only the whole object, as the class it was created as: the tracked first member of a created
// object shares its address, and an owner of that member would delete the object as the
// member's class.
basic_iarchive_impl::created_pointer_type* basic_iarchive_impl::find_created(
    const void* address, const basic_pointer_iserializer& record) noexcept {
    created_pointer_type* created = find_listed(address);
    if (created == nullptr) return nullptr;
    const class_id_type* cid = class_of_record.find(&record.get_basic_serializer());
    if (cid == nullptr || *cid != created->class_id) return nullptr;
    // Shared owners hold it already.
    if (created->shared.owner != nullptr) return nullptr;
    return created;
}

bool basic_iarchive_impl::release_created_pointer(
    const void* address, const basic_pointer_iserializer& record) noexcept {
    created_pointer_type* created = find_created(address, record);
    if (created == nullptr) return false;
    created->address = nullptr;
    return true;
}

const std::shared_ptr<const void>* basic_iarchive_impl::find_shared_owner(
    const void* address) noexcept {
    const created_pointer_type* created = find_listed(address);
    if (created == nullptr || created->shared.owner == nullptr) return nullptr;
    return &created->shared.owner;
}

const std::shared_ptr<const void>* basic_iarchive_impl::share_created_pointer(
    const void* address, const basic_pointer_iserializer& record, shared_owner& first) noexcept {
    created_pointer_type* created = find_created(address, record);
    if (created == nullptr) return nullptr;
    *first.destroyed_by_archive = false;
    created->shared = std::move(first);
    return &created->shared.owner;
}

void basic_iarchive_impl::relocate_objects(const void* old_begin, std::size_t size,
                                           const void* new_begin) noexcept {
    // Compared as numbers: the old storage is already freed.
    const auto from = reinterpret_cast<std::uintptr_t>(old_begin);
    const auto to = reinterpret_cast<std::uintptr_t>(new_begin);
    for (aobject& entry : object_id_vector) {
        const auto offset = reinterpret_cast<std::uintptr_t>(entry.address) - from;
        if (offset < size) entry.address = reinterpret_cast<void*>(to + offset);
    }
}

bool basic_iarchive_impl::is_referenced_within(const void* begin, std::size_t size) const noexcept {
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    return std::any_of(object_id_vector.begin(), object_id_vector.end(), [&](const aobject& e) {
        return e.referenced && reinterpret_cast<std::uintptr_t>(e.address) - from < size;
    });
}

bool basic_iarchive_impl::is_loading_created_pointer(const void* address) const noexcept {
    return std::find(loading_created_pointers.begin(), loading_created_pointers.end(), address) !=
           loading_created_pointers.end();
}

basic_iarchive::basic_iarchive(unsigned int flags)
    : pimpl(std::make_unique<basic_iarchive_impl>(flags)) {}

basic_iarchive::~basic_iarchive() = default;

void basic_iarchive::register_basic_serializer(const basic_iserializer& bis) {
    pimpl->register_type(bis);
}

void basic_iarchive::load_object_with_preamble(void* t, const basic_iserializer& bis) {
    pimpl->load_object(*this, t, bis);
}

const basic_pointer_iserializer* basic_iarchive::load_pointer(
    void*& t, const basic_pointer_iserializer* bpis_ptr, pointer_record_finder finder) {
    return pimpl->load_pointer(*this, t, bpis_ptr, finder);
}

void basic_iarchive::next_object_pointer(void* t) { pimpl->next_object_pointer(t); }

void basic_iarchive::reset_object_address(const void* new_address,
                                          const void* old_address) noexcept {
    pimpl->reset_object_address(new_address, old_address);
}

void basic_iarchive::delete_created_pointers() { pimpl->delete_created_pointers(m_load_failed); }

bool basic_iarchive::release_created_pointer(const void* address,
                                             const basic_pointer_iserializer& record) noexcept {
    return pimpl->release_created_pointer(address, record);
}

void basic_iarchive::relocate_objects(const void* old_begin, std::size_t size,
                                      const void* new_begin) noexcept {
    pimpl->relocate_objects(old_begin, size, new_begin);
}

const std::shared_ptr<const void>* basic_iarchive::find_shared_owner(const void* address) noexcept {
    return pimpl->find_shared_owner(address);
}

const std::shared_ptr<const void>* basic_iarchive::share_created_pointer(
    const void* address, const basic_pointer_iserializer& record, shared_owner& first) noexcept {
    return pimpl->share_created_pointer(address, record, first);
}

bool basic_iarchive::is_referenced_within(const void* begin, std::size_t size) const noexcept {
    return pimpl->is_referenced_within(begin, size);
}

bool basic_iarchive::is_loading_created_pointer(const void* address) const noexcept {
    return pimpl->is_loading_created_pointer(address);
}

const std::ptrdiff_t* basic_iarchive::find_declared_part(const basic_pointer_iserializer* record,
                                                         const void* scope) const noexcept {
    return pimpl->find_declared_part(record, scope);
}

void basic_iarchive::remember_declared_part(const basic_pointer_iserializer* record,
                                            const void* scope, std::ptrdiff_t offset) {
    pimpl->remember_declared_part(record, scope, offset);
}

void basic_iarchive::set_library_version(unsigned int v) noexcept {
    pimpl->m_archive_library_version = v;
}

unsigned int basic_iarchive::get_library_version() const noexcept {
    return pimpl->m_archive_library_version;
}

unsigned int basic_iarchive::get_flags() const noexcept { return pimpl->m_flags; }

std::optional<archive_position> basic_iarchive::vposition() const noexcept { return {}; }

void basic_iarchive::lookup_basic_helper(const serialization::extended_type_info* eti,
                                         std::shared_ptr<void>& sph) {
    pimpl->lookup_helper(eti, sph);
}

void basic_iarchive::insert_basic_helper(const serialization::extended_type_info* eti,
                                         std::shared_ptr<void>& sph) {
    pimpl->insert_helper(eti, sph);
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
