// The pointer-record map of the polymorphic output archive.
#include "lumox/archive/polymorphic_oarchive.hpp"

#include "lumox/archive/impl/archive_serializer_map.ipp"

namespace lumox {
namespace archive {
namespace detail {

template LUMOX_API basic_serializer_map* oserializer_map<polymorphic_oarchive>();

}  // namespace detail
}  // namespace archive
}  // namespace lumox
