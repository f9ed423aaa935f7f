// The save engine: the format-independent base of every output archive. It numbers classes and
// tracked objects and decides which bookkeeping items precede each object; formats spell them.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <typeinfo>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/basic_oserializer.hpp"
#include "lumox/archive/detail/io/cache_slot.hpp"
#include "lumox/archive/detail/nesting_depth.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace serialization {
class extended_type_info;
}  // namespace serialization

namespace archive {
namespace detail {

class basic_oarchive_impl;
class basic_pointer_oserializer;

/// Writes nothing itself: every bookkeeping item leaves through one of the eight save slots and
/// every object's data through its serializer record.
///
/// Class instances nested in one another save by recursion, one level per instance, as they
/// load: a save nested deeper than `max_nesting_depth()` instances throws `nesting_too_deep`,
/// at the very instance at which loading the archive would throw it.
class LUMOX_API basic_oarchive {
public:
    basic_oarchive(const basic_oarchive&) = delete;
    basic_oarchive& operator=(const basic_oarchive&) = delete;

    /// Gives the class of `bos` its number now, writing nothing. A polymorphic class registered
    /// this way before its first pointer never has its key written.
    void register_basic_serializer(const basic_oserializer& bos);
    /// Saves the object at `x` by value: its preamble, then its data, or a reference when the
    /// archive holds the object already. Throws `pointer_conflict` for a tracked object that was
    /// saved through a pointer before.
    void save_object(const void* x, const basic_oserializer& bos) {
        const nesting_depth::level level(m_nesting);
        // Objects of untracked classes whose description is written have no preamble left:
        // they cost no search of the class table.
        if (m_plain_records[plain_slot(bos)] == &bos) {
            bos.save_object_data(*this, x);
            return;
        }
        save_object_with_preamble(x, bos);
    }
    /// Saves a pointer to the non-null `t`; its record re-creates the object on load. Throws
    /// `unregistered_class` when a polymorphic class without an exported key is met this way.
    void save_pointer(const void* t, const basic_pointer_oserializer* bpos_ptr);
    /// Saves the class number -1, which loads back as a null pointer.
    void save_null_pointer();
    /// Marks the end of a preamble; does nothing here. Formats that must act at that moment
    /// hide it with their own, which the front end calls before every primitive value.
    void end_preamble() noexcept {}

    /// Starts bringing into the caches what a save of the object at `address` will search for,
    /// so that the search overlaps the work before it; saves nothing and changes nothing.
    void prefetch_object(const void* address) const noexcept;

    /// Keeps a share of `owner` until this archive goes. A `shared_ptr` save hands over the
    /// owner of each object that the archive numbers through it: an object freed during the save
    /// could otherwise leave its address to a new object, which the archive would take for the
    /// old one and write as a reference.
    void keep_owner(std::shared_ptr<const void> owner);

    /// How many tracked objects this archive has numbered so far. A save that raises it met at
    /// least one object for the first time.
    std::size_t numbered_objects() const noexcept;

    /// The deepest nesting of class instances that this archive saves, `default_max_nesting_depth`
    /// unless set; set an input archive to the same limit to load what this one saves.
    unsigned int max_nesting_depth() const noexcept { return m_nesting.limit(); }
    /// Sets the limit of `max_nesting_depth()`; a deeper limit needs a deeper stack.
    void set_max_nesting_depth(unsigned int depth) noexcept { m_nesting.set_limit(depth); }

    /// The library version this archive writes (3).
    unsigned int get_library_version() const noexcept;
    /// The flags given to the constructor.
    unsigned int get_flags() const noexcept;
    /// Where the archive stands in its stream, as far as its format can tell: what the
    /// exceptions of the archive and of its serializers report.
    std::optional<archive_position> position() const noexcept { return vposition(); }

    /// How a pointer save of one most-derived class saves a declared base part: the pointer
    /// record of that class and the offset in bytes from the whole object to the part that
    /// loading hands back for it.
    struct most_derived_class {
        const basic_pointer_oserializer* record;
        std::ptrdiff_t offset;
    };
    /// What `remember_most_derived` stored in this archive for objects of run-time class `ti`
    /// under `scope` (one per archive class and declared pointer type), or null; valid until the
    /// next call on this archive. Pointer saves use it to save a class met before without
    /// searching the registries.
    const most_derived_class* find_most_derived(const std::type_info& ti,
                                                const void* scope) const noexcept {
        const recent_class& recent = m_recent_classes[recent_class_slot(ti)];
        if (recent.run_time_class == &ti && recent.scope == scope) return &recent.found;
        return find_and_recall_most_derived(ti, scope);
    }
    /// Stores `found` for `ti` and `scope`, until this archive goes.
    void remember_most_derived(const std::type_info& ti, const void* scope,
                               most_derived_class found);

    /// `sph` shares the helper stored for `eti` in this archive, or becomes empty.
    void lookup_basic_helper(const serialization::extended_type_info* eti,
                             std::shared_ptr<void>& sph);
    /// Stores a share of `sph` for `eti` unless this archive has a helper for it already.
    void insert_basic_helper(const serialization::extended_type_info* eti,
                             std::shared_ptr<void>& sph);

protected:
    explicit basic_oarchive(unsigned int flags);

private:
    friend class basic_oarchive_impl;

    void save_object_with_preamble(const void* x, const basic_oserializer& bos);

    // Records met recently whose objects are saved by their data alone in this archive, in a
    // slot chosen by their address; a record pushed out by another only takes the longer way.
    static constexpr std::size_t plain_record_slots = 8;
    static std::size_t plain_slot(const basic_oserializer& bos) noexcept {
        return cache_slot<plain_record_slots>(&bos);
    }
    void remember_plain(const basic_oserializer& bos) noexcept {
        m_plain_records[plain_slot(bos)] = &bos;
    }

    // The most-derived classes found recently, in a slot chosen by the address of their
    // run-time type, so that a pointer save of a class met before costs no call into the engine's
    // table. The table never changes what it stores, so a slot never goes stale; a class pushed out
    // by another is found in the table again.
    struct recent_class {
        const std::type_info* run_time_class = nullptr;
        const void* scope = nullptr;
        most_derived_class found{};
    };
    static constexpr std::size_t recent_class_slots = 8;
    static std::size_t recent_class_slot(const std::type_info& ti) noexcept {
        return cache_slot<recent_class_slots>(&ti);
    }
    const most_derived_class* find_and_recall_most_derived(const std::type_info& ti,
                                                           const void* scope) const noexcept;

    // The save slots, one per kind of bookkeeping item, in this order.
    virtual void vsave(const version_type t) = 0;
    virtual void vsave(const object_id_type t) = 0;
    virtual void vsave(const object_reference_type t) = 0;
    virtual void vsave(const class_id_type t) = 0;
    virtual void vsave(const class_id_optional_type t) = 0;
    virtual void vsave(const class_id_reference_type t) = 0;
    virtual void vsave(const class_name_type& t) = 0;
    virtual void vsave(const tracking_type t) = 0;
    // Asked by `position()`. An archive that reads or writes no stream knows no position.
    virtual std::optional<archive_position> vposition() const noexcept;

protected:
    virtual ~basic_oarchive();

private:
    std::unique_ptr<basic_oarchive_impl> pimpl;
    const basic_oserializer* m_plain_records[plain_record_slots] = {};
    mutable recent_class m_recent_classes[recent_class_slots];
    // How many class instances are being saved one inside another.
    nesting_depth m_nesting;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
