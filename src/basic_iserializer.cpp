// Construction and destruction of the object record base.
#include "lumox/archive/detail/basic_iserializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

basic_iserializer::basic_iserializer(const serialization::extended_type_info& eti) noexcept
    : basic_serializer(eti), m_bpis(nullptr) {}

basic_iserializer::~basic_iserializer() = default;

}  // namespace detail
}  // namespace archive
}  // namespace lumox
