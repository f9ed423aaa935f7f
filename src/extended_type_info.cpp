// The identity record's order and the two process-wide registries that index the records: by
// type (tkmap) and by exported key (ktmap).
#include "lumox/serialization/extended_type_info.hpp"

#include <cassert>
#include <cstring>
#include <functional>
#include <set>

#include "key_order.hpp"
#include "lumox/serialization/detail/exit_safe_registry.hpp"
#include "lumox/serialization/void_cast.hpp"

namespace lumox {
namespace serialization {
namespace detail {

struct type_info_compare {
    bool operator()(const extended_type_info* a, const extended_type_info* b) const {
        return *a < *b;
    }
};

struct key_compare {
    bool operator()(const extended_type_info* lhs, const extended_type_info* rhs) const {
        return key_less(lhs->get_key(), rhs->get_key());
    }
};

// One process-wide multiset of records, which ignores insertions once it was destroyed at exit.
template <class Compare>
class identity_registry {
public:
    identity_registry() = delete;

    static void insert(const extended_type_info* eti) {
        if (map_type* map = registry::get_or_create()) map->insert(eti);
    }

    // The first entry equivalent to `probe`: the earliest registered, since equivalent entries
    // are inserted after the ones already there.
    static const extended_type_info* find(const extended_type_info* probe) {
        const map_type* map = registry::existing();
        if (map == nullptr) return nullptr;
        auto it = map->lower_bound(probe);
        if (it == map->end() || Compare()(probe, *it)) return nullptr;
        return *it;
    }

    static void purge(const extended_type_info* eti) {
        map_type* map = registry::existing();
        if (map == nullptr) return;
        for (auto it = map->begin(); it != map->end();) {
            auto current = it++;
            if (*current == eti) map->erase(current);
        }
    }

private:
    using map_type = std::multiset<const extended_type_info*, Compare>;
    using registry = exit_safe_registry<identity_registry, map_type>;
};

using tkmap = identity_registry<type_info_compare>;
using ktmap = identity_registry<key_compare>;

// The search key of a lookup by exported key; it belongs to no scheme and is never ordered by
// `less_than`, because the key registry orders by key alone.
class extended_type_info_arg final : public extended_type_info {
public:
    explicit extended_type_info_arg(const char* search_key) noexcept : extended_type_info(nullptr) {
        set_key(search_key);
    }
    ~extended_type_info_arg() override = default;

private:
    bool less_than(const extended_type_info&) const override {
        assert(false);
        return false;
    }
};

}  // namespace detail

void extended_type_info::self_register() { detail::tkmap::insert(this); }

void extended_type_info::key_register(const char* key) {
    if (key == nullptr) return;
    // The key registry is ordered by this field: an entry under an old key must go before the
    // field changes, or the registry's order would break.
    if (m_key != nullptr && std::strcmp(m_key, key) != 0) detail::ktmap::purge(this);
    m_key = key;
    detail::ktmap::insert(this);
}

const extended_type_info* extended_type_info::find(const char* key) {
    if (key == nullptr) return nullptr;
    const detail::extended_type_info_arg probe(key);
    return detail::ktmap::find(&probe);
}

const extended_type_info* extended_type_info::find(const extended_type_info* t) {
    return detail::tkmap::find(t);
}

int extended_type_info::type_info_key_cmp(const extended_type_info& rhs) const noexcept {
    if (m_type_info_key == rhs.m_type_info_key) return 0;
    return std::less<const char*>()(m_type_info_key, rhs.m_type_info_key) ? -1 : 1;
}

bool extended_type_info::operator<(const extended_type_info& rhs) const {
    const int scheme_order = type_info_key_cmp(rhs);
    if (scheme_order != 0) return scheme_order < 0;
    return less_than(rhs);
}

extended_type_info::~extended_type_info() {
    try {
        detail::tkmap::purge(this);
        detail::ktmap::purge(this);
        unregister_void_casts(this);
    } catch (...) {
        // A destructor must not throw; a failed purge leaves nothing worth reporting at exit.
    }
}

}  // namespace serialization
}  // namespace lumox
