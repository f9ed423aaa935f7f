// The run-time type information scheme: records ordered by std::type_info::before.
#include "lumox/serialization/extended_type_info_typeid.hpp"

namespace lumox {
namespace serialization {
namespace detail {

namespace {
// Compared by address: every record of this scheme must point at this one string.
const char typeid_scheme[] = "extended_type_info_typeid";
}  // namespace

extended_type_info_typeid_0::extended_type_info_typeid_0() noexcept
    : extended_type_info(typeid_scheme) {}

extended_type_info_typeid_0::~extended_type_info_typeid_0() = default;

bool extended_type_info_typeid_0::less_than(const extended_type_info& rhs) const {
    // operator< calls less_than only for records of the same scheme.
    const auto& other = static_cast<const extended_type_info_typeid_0&>(rhs);
    return get_eti().before(other.get_eti());
}

const extended_type_info* extended_type_info_typeid_0::get_derived_extended_type_info(
    const std::type_info& ti) {
    const extended_type_info_typeid_arg probe(ti);
    return extended_type_info::find(&probe);
}

extended_type_info_typeid_arg::~extended_type_info_typeid_arg() = default;

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
