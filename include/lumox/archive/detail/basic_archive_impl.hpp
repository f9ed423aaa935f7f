// The per-archive helper registry: state that serialization code keeps for one class for as
// long as one archive lives, held without knowing its type.
#pragma once

#include <functional>
#include <memory>
#include <set>

#include "lumox/config.hpp"
#include "lumox/serialization/extended_type_info.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Base of both engines' implementation objects. Helpers are keyed by identity record object
/// (its address), not by class equivalence, and live until the archive and every other owner
/// have let them go.
class LUMOX_API basic_archive_impl {
public:
    /// `sph` shares the helper stored for `eti`, or becomes empty when there is none.
    void lookup_helper(const serialization::extended_type_info* eti, std::shared_ptr<void>& sph);
    /// Stores a share of `sph` for `eti` unless a helper is stored already; `sph` is unchanged.
    void insert_helper(const serialization::extended_type_info* eti, std::shared_ptr<void>& sph);

private:
    struct helper_type {
        std::shared_ptr<void> m_helper;
        const serialization::extended_type_info* m_eti;
    };
    struct helper_compare {
        bool operator()(const helper_type& a, const helper_type& b) const {
            return std::less<const serialization::extended_type_info*>()(a.m_eti, b.m_eti);
        }
    };

    std::set<helper_type, helper_compare> m_helpers;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
