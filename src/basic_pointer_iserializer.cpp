// Construction and destruction of the pointer record base.
#include "lumox/archive/detail/basic_pointer_iserializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

basic_pointer_iserializer::basic_pointer_iserializer(
    const serialization::extended_type_info& eti) noexcept
    : basic_serializer(eti) {}

basic_pointer_iserializer::~basic_pointer_iserializer() = default;

shared_owner basic_pointer_iserializer::share(void*) const { return {}; }

}  // namespace detail
}  // namespace archive
}  // namespace lumox
