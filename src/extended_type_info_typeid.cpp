// The run-time type information scheme: records ordered by std::type_info::before.
#include "lumox/serialization/extended_type_info_typeid.hpp"

#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define LUMOX_HAS_DEMANGLER 1
#endif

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

std::string type_name(const std::type_info& ti) {
#if defined(LUMOX_HAS_DEMANGLER)
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && readable) return readable.get();
#endif
    return ti.name();
}

}  // namespace detail

std::string class_name_of(const extended_type_info& eti) {
    if (const char* const key = eti.get_key()) return key;
    if (const auto* typed = dynamic_cast<const detail::extended_type_info_typeid_0*>(&eti)) {
        return detail::type_name(typed->get_eti());
    }
    return {};
}
}  // namespace serialization
}  // namespace lumox
