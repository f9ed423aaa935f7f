// The binary output archive: its template layers instantiated for `binary_oarchive`, and its
// pointer-record map.
#include "lumox/archive/binary_oarchive.hpp"

#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/archive/impl/basic_binary_oarchive.ipp"
#include "lumox/archive/impl/basic_binary_oprimitive.ipp"
#include "lumox/archive/impl/binary_oarchive_impl.ipp"

namespace lumox {
namespace archive {

template class basic_binary_oprimitive<binary_oarchive, std::ostream>;
template class basic_binary_oarchive<binary_oarchive>;
template class binary_oarchive_impl<binary_oarchive>;

binary_oarchive::~binary_oarchive() = default;

namespace detail {

template LUMOX_API basic_serializer_map* oserializer_map<binary_oarchive>();

}  // namespace detail
}  // namespace archive
}  // namespace lumox
