// Construction and destruction of the pointer record base.
#include "lumox/archive/detail/basic_pointer_oserializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

basic_pointer_oserializer::basic_pointer_oserializer(
    const serialization::extended_type_info& eti) noexcept
    : basic_serializer(eti) {}

basic_pointer_oserializer::~basic_pointer_oserializer() = default;

}  // namespace detail
}  // namespace archive
}  // namespace lumox
