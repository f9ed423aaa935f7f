// The binary input archive: its template layers instantiated for `binary_iarchive`, and its
// pointer-record map.
#include "lumox/archive/binary_iarchive.hpp"

#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/archive/impl/basic_binary_iarchive.ipp"
#include "lumox/archive/impl/basic_binary_iprimitive.ipp"
#include "lumox/archive/impl/binary_iarchive_impl.ipp"

namespace lumox {
namespace archive {

template class basic_binary_iprimitive<binary_iarchive, std::istream>;
template class basic_binary_iarchive<binary_iarchive>;
template class binary_iarchive_impl<binary_iarchive>;

binary_iarchive::~binary_iarchive() = default;

namespace detail {

template LUMOX_API basic_serializer_map* iserializer_map<binary_iarchive>();

}  // namespace detail
}  // namespace archive
}  // namespace lumox
