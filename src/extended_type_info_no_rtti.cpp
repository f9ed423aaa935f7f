// The key-only scheme: records ordered by their exported keys.
#include "lumox/serialization/extended_type_info_no_rtti.hpp"

#include "key_order.hpp"

namespace lumox {
namespace serialization {
namespace detail {

namespace {
// Compared by address: every record of this scheme must point at this one string.
const char no_rtti_scheme[] = "extended_type_info_no_rtti";
}  // namespace

extended_type_info_no_rtti_0::extended_type_info_no_rtti_0() noexcept
    : extended_type_info(no_rtti_scheme) {}

extended_type_info_no_rtti_0::~extended_type_info_no_rtti_0() = default;

// A record whose key is still null orders before every keyed one, as in the key registry.
bool extended_type_info_no_rtti_0::less_than(const extended_type_info& rhs) const {
    return key_less(get_key(), rhs.get_key());
}

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
