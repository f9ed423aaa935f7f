// The XML input archive and the pointer-record map of its class.
#include "lumox/archive/xml_iarchive.hpp"

#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/archive/impl/basic_xml_iarchive.ipp"
#include "lumox/archive/impl/xml_iarchive_impl.ipp"

namespace lumox {
namespace archive {

template class basic_xml_iarchive<xml_iarchive>;
template class xml_iarchive_impl<xml_iarchive>;

xml_iarchive::~xml_iarchive() = default;

namespace detail {

template LUMOX_API basic_serializer_map* iserializer_map<xml_iarchive>();

}  // namespace detail
}  // namespace archive
}  // namespace lumox
