// The portable binary output archive: its template layers instantiated for
// `portable_binary_oarchive`, and its pointer-record map.
#include "lumox/archive/portable_binary_oarchive.hpp"

#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/archive/impl/basic_portable_binary_oarchive.ipp"
#include "lumox/archive/impl/basic_portable_binary_oprimitive.ipp"
#include "lumox/archive/impl/portable_binary_oarchive_impl.ipp"

namespace lumox {
namespace archive {

template class basic_portable_binary_oprimitive<portable_binary_oarchive, std::ostream>;
template class basic_portable_binary_oarchive<portable_binary_oarchive>;
template class portable_binary_oarchive_impl<portable_binary_oarchive>;

portable_binary_oarchive::~portable_binary_oarchive() = default;

namespace detail {

template LUMOX_API basic_serializer_map* oserializer_map<portable_binary_oarchive>();

}  // namespace detail
}  // namespace archive
}  // namespace lumox
