// The load engine: the format-independent base of every input archive. It rebuilds the class and
// object numbering from the items it reads, resolves references and creates objects for pointers.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/basic_iserializer.hpp"
#include "lumox/archive/detail/basic_pointer_iserializer.hpp"
#include "lumox/archive/detail/io/cache_slot.hpp"
#include "lumox/archive/detail/nesting_depth.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace serialization {
class extended_type_info;
}  // namespace serialization

namespace archive {
namespace detail {

class basic_iarchive_impl;
class basic_iserializer;

/// Finds the pointer record that an archive class registered for a class, or null.
using pointer_record_finder =
    const basic_pointer_iserializer* (*)(const serialization::extended_type_info&);

/// Reads nothing itself: every bookkeeping item arrives through one of the six load slots and
/// every object's data through its serializer record. A load must make the same sequence of
/// object, pointer and registration calls as the save did.
///
/// Damaged input never indexes a table out of range: an impossible class or object number, or
/// a reference to an earlier object of another class, throws `stream_error`; a class that
/// cannot be created for a pointer throws `unregistered_class`.
///
/// Class instances nested in one another (through members, containers or pointers) load by
/// recursion through the application's serialize functions, so an archive could nest them until
/// the stack overflows: a load nested deeper than `max_nesting_depth()` instances throws
/// `nesting_too_deep` instead. Long linked structures need saving as containers, not chains.
class LUMOX_API basic_iarchive {
public:
    basic_iarchive(const basic_iarchive&) = delete;
    basic_iarchive& operator=(const basic_iarchive&) = delete;

    /// Gives the class of `bis` its number now, reading nothing.
    void register_basic_serializer(const basic_iserializer& bis);
    /// Loads a class instance into the object at `t`. When the archive holds only a reference
    /// to an earlier object here, `t` must be that object (it is left as it is); any other
    /// object throws `pointer_conflict`, since it would hold none of the saved values.
    void load_object(void* t, const basic_iserializer& bis) {
        // Objects of untracked classes whose description was read have no preamble left: their
        // data follows, and they cost no search of the class table.
        const plain_record& plain = m_plain_records[plain_slot(bis)];
        if (plain.record == &bis && plain.pointer_record == bis.get_bpis_ptr()) {
            const nesting_depth::level level(m_nesting);
            bis.load_object_data(*this, t, plain.file_version);
            return;
        }
        load_object_with_preamble(t, bis);
    }
    /// Loads a pointer: `t` becomes null, an earlier object, or a new object created by the
    /// class's pointer record. Returns the pointer record of the object's actual class (for a
    /// null pointer, `bpis_ptr`); converting `t` to the declared class is the caller's business.
    /// `bpis_ptr` may be null, in which case a class new to the archive is found by its key
    /// through `finder`.
    const basic_pointer_iserializer* load_pointer(void*& t,
                                                  const basic_pointer_iserializer* bpis_ptr,
                                                  pointer_record_finder finder);
    /// Announces the object that a pointer record has just created and constructed. From then
    /// on the archive lists the object among its created objects, also when its load fails, so
    /// the record must not delete it itself. When this throws (out of memory), the object is
    /// listed nowhere and the record must delete it.
    void next_object_pointer(void* t);
    /// Announces that the object just loaded by value moved from `old_address` to
    /// `new_address`; it and the tracked objects loaded inside it are found there from now on.
    void reset_object_address(const void* new_address, const void* old_address) noexcept;
    /// Destroys every object listed as created by a pointer load, oldest first, and empties the
    /// list. Meant for recovering memory after a failed load. Objects that a unique owner took
    /// are left to it; so are objects that shared owners share, unless a load from this archive
    /// failed: then they are destroyed too, whatever owns them, so that owners that own each
    /// other in a ring leak nothing, and their owners free nothing when they go.
    void delete_created_pointers();
    /// The application took ownership of the created object at `address` (a smart pointer owns
    /// it now): `delete_created_pointers()` will not destroy it. False, changing nothing, when
    /// no whole object of the class of `record` was created there for a pointer and is still
    /// listed (one loaded by value, a part of another object, one released before, or one that
    /// shared owners share).
    bool release_created_pointer(const void* address,
                                 const basic_pointer_iserializer& record) noexcept;
    /// The first shared owner of the object at `address`, once shared owners took a created
    /// object there (whatever class a later pointer names it as: an owner of the object's first
    /// member shares the object), or null. The archive keeps the owner until it goes.
    const std::shared_ptr<const void>* find_shared_owner(const void* address) noexcept;
    /// Shared owners take the created object at `address`, with `first` as their first owner: it
    /// stays listed, so that `delete_created_pointers()` after a failed load still destroys it, and
    /// it sets the owner's flag to true then. Sets the flag to false now and returns the owner as
    /// the archive keeps it. Null, changing nothing, where `release_created_pointer` would give
    /// false; `first` then still holds the object and frees nothing.
    const std::shared_ptr<const void>* share_created_pointer(
        const void* address, const basic_pointer_iserializer& record, shared_owner& first) noexcept;
    /// A load from this archive threw; see `delete_created_pointers()`.
    void note_failed_load() noexcept { m_load_failed = true; }
    /// The `size` bytes at `old_begin`, holding objects loaded by value, were moved to
    /// `new_begin` (a container grew): the objects in them are found there from now on.
    void relocate_objects(const void* old_begin, std::size_t size, const void* new_begin) noexcept;
    /// Whether a pointer loaded so far refers to an object in the `size` bytes at `begin`: such
    /// objects must stay where they are, since the pointer cannot be moved with them.
    bool is_referenced_within(const void* begin, std::size_t size) const noexcept;
    /// Whether the created object at `address` is still being loaded: a pointer loaded inside it
    /// refers back to an object that encloses it, which a unique owner could only make own itself.
    bool is_loading_created_pointer(const void* address) const noexcept;

    /// What `remember_declared_part` stored in this archive for objects created by pointer
    /// record `record` under `scope` (one per archive class and declared pointer type): the
    /// offset in bytes from such an object to its part of the declared class, or null. Pointer
    /// loads use it to convert an object of a class met before without searching the registries.
    const std::ptrdiff_t* find_declared_part(const basic_pointer_iserializer* record,
                                             const void* scope) const noexcept;
    /// Stores `offset` for `record` and `scope`, until this archive goes.
    void remember_declared_part(const basic_pointer_iserializer* record, const void* scope,
                                std::ptrdiff_t offset);

    /// The deepest nesting of class instances that this archive loads, `default_max_nesting_depth`
    /// unless set; an output archive has the same limit, and refuses to save what this one would
    /// refuse to load.
    unsigned int max_nesting_depth() const noexcept { return m_nesting.limit(); }
    /// Sets the limit of `max_nesting_depth()`; a deeper limit needs a deeper stack.
    void set_max_nesting_depth(unsigned int depth) noexcept { m_nesting.set_limit(depth); }

    /// Sets the library version of the archive being read, as its header states.
    void set_library_version(unsigned int v) noexcept;
    /// The library version of the archive being read: 3 until a format sets it.
    unsigned int get_library_version() const noexcept;
    /// The flags given to the constructor.
    unsigned int get_flags() const noexcept;
    /// Where the archive stands in its stream, as far as its format can tell: what the
    /// exceptions of the archive and of its serializers report.
    std::optional<archive_position> position() const noexcept { return vposition(); }

    /// `sph` shares the helper stored for `eti` in this archive, or becomes empty.
    void lookup_basic_helper(const serialization::extended_type_info* eti,
                             std::shared_ptr<void>& sph);
    /// Stores a share of `sph` for `eti` unless this archive has a helper for it already.
    void insert_basic_helper(const serialization::extended_type_info* eti,
                             std::shared_ptr<void>& sph);

protected:
    explicit basic_iarchive(unsigned int flags);

private:
    friend class basic_iarchive_impl;

    void load_object_with_preamble(void* t, const basic_iserializer& bis);

    // Records met recently whose objects are loaded by their data alone in this archive, with
    // the version their class was written in, in a slot chosen by their address; a record pushed
    // out by another only takes the longer way. The pointer record attached to the record when
    // it was remembered is kept too: one attached later must still reach the class table.
    struct plain_record {
        const basic_iserializer* record = nullptr;
        const basic_pointer_iserializer* pointer_record = nullptr;
        unsigned int file_version = 0;
    };
    static constexpr std::size_t plain_record_slots = 8;
    static std::size_t plain_slot(const basic_iserializer& bis) noexcept {
        return cache_slot<plain_record_slots>(&bis);
    }
    void remember_plain(const basic_iserializer& bis, unsigned int file_version) noexcept {
        m_plain_records[plain_slot(bis)] = plain_record{&bis, bis.get_bpis_ptr(), file_version};
    }

    // The load slots, one per kind of bookkeeping item read, in this order. The object number
    // slot also reads object references, the class number slot also class references.
    virtual void vload(version_type& t) = 0;
    virtual void vload(object_id_type& t) = 0;
    virtual void vload(class_id_type& t) = 0;
    virtual void vload(class_id_optional_type& t) = 0;
    virtual void vload(class_name_type& t) = 0;
    virtual void vload(tracking_type& t) = 0;
    // Asked by `position()`. An archive that reads or writes no stream knows no position.
    virtual std::optional<archive_position> vposition() const noexcept;

protected:
    /// Forgets the created objects without deleting them: after a load they are the
    /// application's.
    virtual ~basic_iarchive();

private:
    std::unique_ptr<basic_iarchive_impl> pimpl;
    plain_record m_plain_records[plain_record_slots] = {};
    // How many class instances are being loaded one inside another.
    nesting_depth m_nesting;
    bool m_load_failed = false;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
