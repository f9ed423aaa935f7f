// The pointer-record map of the polymorphic input archive.
#include "lumox/archive/polymorphic_iarchive.hpp"

#include "lumox/archive/impl/archive_serializer_map.ipp"

namespace lumox {
namespace archive {
namespace detail {

template LUMOX_API basic_serializer_map* iserializer_map<polymorphic_iarchive>();

}  // namespace detail
}  // namespace archive
}  // namespace lumox
