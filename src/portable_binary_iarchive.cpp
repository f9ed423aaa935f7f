// The portable binary input archive: its template layers instantiated for
// `portable_binary_iarchive`, and its pointer-record map.
#include "lumox/archive/portable_binary_iarchive.hpp"

#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/archive/impl/basic_portable_binary_iarchive.ipp"
#include "lumox/archive/impl/basic_portable_binary_iprimitive.ipp"
#include "lumox/archive/impl/portable_binary_iarchive_impl.ipp"

namespace lumox {
namespace archive {

template class basic_portable_binary_iprimitive<portable_binary_iarchive, std::istream>;
template class basic_portable_binary_iarchive<portable_binary_iarchive>;
template class portable_binary_iarchive_impl<portable_binary_iarchive>;

portable_binary_iarchive::~portable_binary_iarchive() = default;

namespace detail {

template LUMOX_API basic_serializer_map* iserializer_map<portable_binary_iarchive>();

}  // namespace detail
}  // namespace archive
}  // namespace lumox
