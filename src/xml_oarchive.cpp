// The XML output archive and the pointer-record map of its class.
#include "lumox/archive/xml_oarchive.hpp"

#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/archive/impl/basic_xml_oarchive.ipp"
#include "lumox/archive/impl/xml_oarchive_impl.ipp"

namespace lumox {
namespace archive {

template class basic_xml_oarchive<xml_oarchive>;
template class xml_oarchive_impl<xml_oarchive>;

xml_oarchive::~xml_oarchive() = default;

namespace detail {

template LUMOX_API basic_serializer_map* oserializer_map<xml_oarchive>();

}  // namespace detail
}  // namespace archive
}  // namespace lumox
