// Conversions of untyped addresses between a derived class and its bases, known only by their
// identity records: the casters, their process-wide registry and the search that chains them.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <utility>

#include "lumox/config.hpp"
#include "lumox/serialization/extended_type_info.hpp"

namespace lumox {
namespace serialization {

/// Converts `t`, the address of an object of the class of `derived_type`, to the address of its
/// `base_type` part; null when no chain of registered conversions joins the two classes or `t` is
/// null. A chain found with `top` true is cached, so later conversions of the pair are direct,
/// unless it passes through a virtual base; `top` false finds the chain without caching it.
LUMOX_API const void* void_upcast(const extended_type_info& derived_type,
                                  const extended_type_info& base_type, const void* t,
                                  bool top = true);

/// As `void_upcast` with `top` true; sets `through_virtual_base` when the conversion passed a
/// virtual base. Its offset then depends on the object at hand, which may be a part of an object
/// of another class than `derived_type`, and holds for no other object.
LUMOX_API const void* void_upcast_noting_virtual_base(const extended_type_info& derived_type,
                                                      const extended_type_info& base_type,
                                                      const void* t, bool& through_virtual_base);

/// Converts `t`, the address of a `base_type` part, to the address of the enclosing object of the
/// class of `derived_type`; null and caching as for `void_upcast`.
LUMOX_API const void* void_downcast(const extended_type_info& derived_type,
                                    const extended_type_info& base_type, const void* t,
                                    bool top = true);

/// Removes every registered conversion that names `eti`; called by each record's destructor.
LUMOX_API void unregister_void_casts(extended_type_info* eti);

namespace void_cast_detail {

class void_caster_registry;
struct void_cast_search;

/// One directly known conversion between a derived class and one of its bases. Application-side
/// casters derive from it, convert with the language's conversions and register once through
/// `static_register`; a conversion that cannot be made gives null. A registered caster leaves the
/// registry when it is destroyed, or earlier when one of its two records is.
class LUMOX_API void_caster {
public:
    void_caster(const void_caster&) = delete;
    void_caster& operator=(const void_caster&) = delete;
    virtual ~void_caster();

    /// True when `eti` is the very record (not merely an equivalent one) of either class.
    bool includes(const extended_type_info* eti) const noexcept {
        return &m_derived_type == eti || &m_base_type == eti;
    }

    const extended_type_info& m_derived_type;
    const extended_type_info& m_base_type;

protected:
    /// Stores both records; registers nothing. `virtual_base_` tells that `base_type_` is a
    /// virtual base of `derived_type_`, so that the part's offset depends on the most-derived
    /// class of the object and no chain through this caster is cached as one offset.
    void_caster(const extended_type_info& derived_type_, const extended_type_info& base_type_,
                bool virtual_base_ = false) noexcept
        : m_derived_type(derived_type_), m_base_type(base_type_), m_virtual_base(virtual_base_) {}

    /// Enters `vcp`, which the registry will not own. A second caster for a pair that is already
    /// registered is ignored, as is any registration after the registry was destroyed at exit.
    static void static_register(const void_caster* vcp);

private:
    friend class void_caster_registry;
    friend struct void_cast_search;

    virtual const void* upcast(const void* t) const = 0;
    virtual const void* downcast(const void* t) const = 0;

    // Set while the registry holds this caster without owning it, so that the destructor can
    // remove it and the registry never keeps the address of a destroyed caster.
    mutable bool m_registered = false;
    const bool m_virtual_base;
};

/// A search key naming a pair of classes; it converts nothing.
class LUMOX_API void_caster_argument final : public void_caster {
public:
    void_caster_argument(const extended_type_info& derived_type_,
                         const extended_type_info& base_type_) noexcept
        : void_caster(derived_type_, base_type_) {}
    ~void_caster_argument() override;

private:
    const void* upcast(const void* t) const override;
    const void* downcast(const void* t) const override;
};

/// Orders casters by derived record, then by base record, both by equivalence of records.
/// Accepts any pointer-like operands, so a lookup needs no shared pointer around its key.
struct void_caster_compare {
    using is_transparent = void;

    template <class Lhs, class Rhs>
    bool operator()(const Lhs& lhs, const Rhs& rhs) const {
        return less(*lhs, *rhs);
    }

    static bool less(const void_caster& lhs, const void_caster& rhs) {
        if (lhs.m_derived_type < rhs.m_derived_type) return true;
        if (rhs.m_derived_type < lhs.m_derived_type) return false;
        return lhs.m_base_type < rhs.m_base_type;
    }
};

/// The deleter of casters that the registry holds but does not own.
struct null_deleter {
    void operator()(const void*) const noexcept {}
};

/// The process-wide set of casters: registered ones, not owned, and the chains cached by the
/// conversions, owned. Created on first use; after its destruction at exit every position is the
/// empty range, insertions are ignored and conversions find nothing. Every operation locks one
/// mutex around its access to the set (never while a caster converts), so conversions may run on
/// several threads; registration and the destruction of records or casters must not overlap
/// them. Positions stay valid until their entry is purged.
class LUMOX_API void_caster_registry {
public:
    using set_type = std::set<std::shared_ptr<const void_caster>, void_caster_compare>;
    using iterator = set_type::const_iterator;

    /// Adds `vcp` unless an equivalent caster is held; the position of the held one and whether
    /// `vcp` was added. A caster held with ownership is deleted by a purge with the registry
    /// locked, so its destructor must not use the registry.
    static std::pair<iterator, bool> insert(std::shared_ptr<const void_caster> vcp);
    /// The held caster equivalent to `*vcp` (same pair of classes), or `end()`.
    static iterator find(const void_caster* vcp);
    static iterator begin();
    static iterator end();
    /// True when the registry does not exist or holds nothing; never creates it.
    static bool empty();
    /// Erases every caster that `includes(eti)`; erasing a cached caster deletes it.
    static void purge(const extended_type_info* eti);

    void_caster_registry() = delete;

private:
    friend class void_caster;
    friend struct void_cast_search;

    /// The set, created now if it never was; null once it was destroyed at exit.
    static set_type* get_or_create();
    /// The set if it exists now; never creates it.
    static set_type* existing() noexcept;
};

}  // namespace void_cast_detail
}  // namespace serialization
}  // namespace lumox
