// Construction and destruction of the object record base.
#include "lumox/archive/detail/basic_oserializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

basic_oserializer::basic_oserializer(const serialization::extended_type_info& eti) noexcept
    : basic_serializer(eti), m_bpos(nullptr) {}

basic_oserializer::~basic_oserializer() = default;

}  // namespace detail
}  // namespace archive
}  // namespace lumox
