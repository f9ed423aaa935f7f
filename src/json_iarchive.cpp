// The JSON input archive and the pointer-record map of its class.
#include "lumox/archive/json_iarchive.hpp"

#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/archive/impl/basic_json_iarchive.ipp"
#include "lumox/archive/impl/json_iarchive_impl.ipp"

namespace lumox {
namespace archive {

template class basic_json_iarchive<json_iarchive>;
template class json_iarchive_impl<json_iarchive>;

json_iarchive::~json_iarchive() = default;

namespace detail {

template LUMOX_API basic_serializer_map* iserializer_map<json_iarchive>();

}  // namespace detail
}  // namespace archive
}  // namespace lumox
