// Lookup and insertion of per-archive helpers.
#include "lumox/archive/detail/basic_archive_impl.hpp"

namespace lumox {
namespace archive {
namespace detail {

void basic_archive_impl::lookup_helper(const serialization::extended_type_info* eti,
                                       std::shared_ptr<void>& sph) {
    // The search key carries a null helper, so finding an entry relies on entries being compared
    // by eti alone.
    auto it = m_helpers.find(helper_type{nullptr, eti});
    if (it == m_helpers.end()) {
        // A miss clears whatever the caller's pointer held, so null reliably means that no helper
        // was found.
        sph.reset();
    } else {
        sph = it->m_helper;
    }
}

void basic_archive_impl::insert_helper(const serialization::extended_type_info* eti,
                                       std::shared_ptr<void>& sph) {
    m_helpers.insert(helper_type{sph, eti});
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
