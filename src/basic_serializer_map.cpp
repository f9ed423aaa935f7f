// Insertion and lookup of serializer records by class.
#include "lumox/archive/detail/basic_serializer_map.hpp"

namespace lumox {
namespace archive {
namespace detail {

// Keeps one record pointer per class: insert returns false and leaves the earlier record in place
// when an equivalent one is present.
bool basic_serializer_map::insert(const basic_serializer* bs) { return m_map.insert(bs).second; }

void basic_serializer_map::erase(const basic_serializer* bs) noexcept {
    // Matches by address, not by class, so a record whose insertion was refused cannot remove the
    // one already held.
    for (auto it = m_map.begin(); it != m_map.end(); ++it) {
        if (*it == bs) {
            m_map.erase(it);
            return;
        }
    }
}

const basic_serializer* basic_serializer_map::tfind(
    const serialization::extended_type_info& eti) const {
    // A temporary record built from eti serves as the search key.
    const basic_serializer_arg key(eti);
    auto it = m_map.find(&key);
    return it == m_map.end() ? nullptr : *it;
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
