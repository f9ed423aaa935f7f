// The JSON output archive and the pointer-record map of its class.
#include "lumox/archive/json_oarchive.hpp"

#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/archive/impl/basic_json_oarchive.ipp"
#include "lumox/archive/impl/json_oarchive_impl.ipp"

namespace lumox {
namespace archive {

template class basic_json_oarchive<json_oarchive>;
template class json_oarchive_impl<json_oarchive>;

json_oarchive::~json_oarchive() = default;

namespace detail {

template LUMOX_API basic_serializer_map* oserializer_map<json_oarchive>();

}  // namespace detail
}  // namespace archive
}  // namespace lumox
