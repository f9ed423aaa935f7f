// The void-cast registry and the search that chains registered conversions, caching each chain
// it finds as one conversion by a constant offset.
#include "lumox/serialization/void_cast.hpp"

#include <cassert>
#include <cstddef>
#include <mutex>

#include "lumox/serialization/detail/exit_safe_registry.hpp"

namespace lumox {
namespace serialization {
namespace void_cast_detail {

namespace {

// Guards the set and the handle. Constant-initialised, so it exists before the first registration
// and outlives the registry at exit.
std::mutex registry_mutex;

using lock_guard = std::lock_guard<std::mutex>;

// A chain found once, kept as the offset it measured: base part minus derived object, in bytes.
class void_caster_derived final : public void_caster {
public:
    void_caster_derived(const extended_type_info& derived_type_,
                        const extended_type_info& base_type_, std::ptrdiff_t difference_) noexcept
        : void_caster(derived_type_, base_type_), difference(difference_) {}

private:
    const void* upcast(const void* t) const override {
        return static_cast<const char*>(t) + difference;
    }
    const void* downcast(const void* t) const override {
        return static_cast<const char*>(t) - difference;
    }

    const std::ptrdiff_t difference;
};

using iterator = void_caster_registry::iterator;

std::ptrdiff_t byte_offset(const void* from, const void* to) noexcept {
    return static_cast<const char*>(to) - static_cast<const char*>(from);
}

}  // namespace

void_caster::~void_caster() {
    // Probes and cached casters are never registered, so they skip the lock; the flag changes
    // only under registration or purges, which must not overlap the destruction of a caster.
    if (!m_registered) return;
    try {
        const lock_guard lock(registry_mutex);
        void_caster_registry::set_type* set = void_caster_registry::existing();
        if (set == nullptr) return;
        const auto it = set->find(this);
        if (it != set->end() && it->get() == this) set->erase(it);
    } catch (...) {
        // A destructor must not throw; a lock that cannot be taken leaves nothing to repair.
    }
}

void void_caster::static_register(const void_caster* vcp) {
    std::shared_ptr<const void_caster> entry(vcp, null_deleter());
    const lock_guard lock(registry_mutex);
    void_caster_registry::set_type* set = void_caster_registry::get_or_create();
    if (set == nullptr) return;
    if (set->insert(std::move(entry)).second) vcp->m_registered = true;
}

void_caster_argument::~void_caster_argument() = default;

const void* void_caster_argument::upcast(const void*) const {
    assert(false);
    return nullptr;
}

const void* void_caster_argument::downcast(const void*) const {
    assert(false);
    return nullptr;
}

namespace {

// The set behind the handle; its lifetime is the registry's.
using caster_set = detail::exit_safe_registry<void_caster_registry, void_caster_registry::set_type>;

}  // namespace

void_caster_registry::set_type* void_caster_registry::get_or_create() {
    return caster_set::get_or_create();
}

void_caster_registry::set_type* void_caster_registry::existing() noexcept {
    return caster_set::existing();
}

std::pair<void_caster_registry::iterator, bool> void_caster_registry::insert(
    std::shared_ptr<const void_caster> vcp) {
    const lock_guard lock(registry_mutex);
    set_type* set = get_or_create();
    if (set == nullptr) return {iterator(), false};
    return set->insert(std::move(vcp));
}

void_caster_registry::iterator void_caster_registry::find(const void_caster* vcp) {
    const lock_guard lock(registry_mutex);
    const set_type* set = get_or_create();
    return set == nullptr ? iterator() : set->find(vcp);
}

void_caster_registry::iterator void_caster_registry::begin() {
    const lock_guard lock(registry_mutex);
    const set_type* set = get_or_create();
    return set == nullptr ? iterator() : set->begin();
}

void_caster_registry::iterator void_caster_registry::end() {
    const lock_guard lock(registry_mutex);
    const set_type* set = get_or_create();
    return set == nullptr ? iterator() : set->end();
}

bool void_caster_registry::empty() {
    const lock_guard lock(registry_mutex);
    const set_type* set = existing();
    return set == nullptr || set->empty();
}

void void_caster_registry::purge(const extended_type_info* eti) {
    const lock_guard lock(registry_mutex);
    set_type* set = existing();
    if (set == nullptr) return;
    for (auto it = set->begin(); it != set->end();) {
        const auto current = it++;
        if (!(*current)->includes(eti)) continue;
        (*current)->m_registered = false;
        set->erase(current);
    }
}

// The chain search. It locks only to read the set, never while a caster converts: positions in
// the set stay valid while other threads add cached casters, and nothing is erased while
// conversions run.
struct void_cast_search {
    // One step of the search; `top` caches a chain that the walk finds, `depth` counts the walks
    // that led here, and `through_virtual_base` is set when the conversion passed a virtual
    // base, whose offset holds only for objects of one most-derived class: such a chain is
    // found again every time.
    static const void* convert(const extended_type_info& derived_type,
                               const extended_type_info& base_type, const void* t, bool top,
                               bool upward, std::size_t depth, bool& through_virtual_base) {
        if (t == nullptr) return nullptr;
        if (derived_type == base_type) return t;
        if (const void_caster* direct = find_direct(derived_type, base_type)) {
            through_virtual_base = through_virtual_base || direct->m_virtual_base;
            return apply(*direct, t, upward);
        }
        bool chain_through_virtual_base = false;
        const void* result =
            walk(derived_type, base_type, t, upward, depth, chain_through_virtual_base);
        if (top && result != nullptr && !chain_through_virtual_base) {
            cache(derived_type, base_type,
                  upward ? byte_offset(t, result) : byte_offset(result, t));
        }
        through_virtual_base = through_virtual_base || chain_through_virtual_base;
        return result;
    }

private:
    static const void* apply(const void_caster& caster, const void* t, bool upward) {
        return upward ? caster.upcast(t) : caster.downcast(t);
    }

    // The registered or cached caster for an equivalent pair of classes, or null.
    static const void_caster* find_direct(const extended_type_info& derived_type,
                                          const extended_type_info& base_type) {
        const void_caster_argument probe(derived_type, base_type);
        const lock_guard lock(registry_mutex);
        const void_caster_registry::set_type* set = void_caster_registry::existing();
        if (set == nullptr) return nullptr;
        const auto it = set->find(&probe);
        return it == set->end() ? nullptr : it->get();
    }

    // Tries, in registry order, each caster that ends at the target class (into `base_type` when
    // converting up, out of `derived_type` when converting down); the first that the other class
    // reaches wins. A caster that gives null (a base it cannot convert back from) is a dead end.
    static const void* walk(const extended_type_info& derived_type,
                            const extended_type_info& base_type, const void* t, bool upward,
                            std::size_t depth, bool& through_virtual_base) {
        iterator position;
        if (!start_walk(position, depth)) return nullptr;
        const extended_type_info& target = upward ? base_type : derived_type;
        while (const void_caster* caster = next_ending_at(target, upward, position)) {
            bool step_through_virtual_base = caster->m_virtual_base;
            const void* intermediate = upward
                                           ? convert(derived_type, caster->m_derived_type, t, false,
                                                     upward, depth + 1, step_through_virtual_base)
                                           : convert(caster->m_base_type, base_type, t, false,
                                                     upward, depth + 1, step_through_virtual_base);
            if (intermediate == nullptr) continue;
            if (const void* t_new = apply(*caster, intermediate, upward)) {
                through_virtual_base = step_through_virtual_base;
                return t_new;
            }
        }
        return nullptr;
    }

    // A chain without a cycle never walks through a caster twice, so a walk nested as deep as the
    // registry holds casters only happens for registrations that form a cycle, which would
    // otherwise recurse without end.
    static bool start_walk(iterator& position, std::size_t depth) {
        const lock_guard lock(registry_mutex);
        const void_caster_registry::set_type* set = void_caster_registry::existing();
        if (set == nullptr || depth >= set->size()) return false;
        position = set->begin();
        return true;
    }

    // The next caster from `position` whose end on the target side is the very record `target`,
    // or null; `position` moves past it.
    static const void_caster* next_ending_at(const extended_type_info& target, bool upward,
                                             iterator& position) {
        const lock_guard lock(registry_mutex);
        const void_caster_registry::set_type* set = void_caster_registry::existing();
        if (set == nullptr) return nullptr;
        while (position != set->end()) {
            const void_caster* caster = (position++)->get();
            if ((upward ? caster->m_base_type : caster->m_derived_type) == target) return caster;
        }
        return nullptr;
    }

    static void cache(const extended_type_info& derived_type, const extended_type_info& base_type,
                      std::ptrdiff_t difference) {
        // Allocated before locking; a thread that cached the same pair first keeps its entry.
        std::shared_ptr<const void_caster> cached =
            std::make_shared<const void_caster_derived>(derived_type, base_type, difference);
        const lock_guard lock(registry_mutex);
        if (void_caster_registry::set_type* set = void_caster_registry::existing()) {
            set->insert(std::move(cached));
        }
    }
};

}  // namespace void_cast_detail

const void* void_upcast(const extended_type_info& derived_type, const extended_type_info& base_type,
                        const void* t, bool top) {
    bool through_virtual_base = false;
    return void_cast_detail::void_cast_search::convert(derived_type, base_type, t, top, true, 0,
                                                       through_virtual_base);
}

const void* void_upcast_noting_virtual_base(const extended_type_info& derived_type,
                                            const extended_type_info& base_type, const void* t,
                                            bool& through_virtual_base) {
    through_virtual_base = false;
    return void_cast_detail::void_cast_search::convert(derived_type, base_type, t, true, true, 0,
                                                       through_virtual_base);
}

const void* void_downcast(const extended_type_info& derived_type,
                          const extended_type_info& base_type, const void* t, bool top) {
    bool through_virtual_base = false;
    return void_cast_detail::void_cast_search::convert(derived_type, base_type, t, top, false, 0,
                                                       through_virtual_base);
}

void unregister_void_casts(extended_type_info* eti) {
    void_cast_detail::void_caster_registry::purge(eti);
}

}  // namespace serialization
}  // namespace lumox
