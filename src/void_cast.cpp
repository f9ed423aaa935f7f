// The void-cast registry. Until conversions can be registered there is nothing to remove.
#include "lumox/serialization/void_cast.hpp"

namespace lumox {
namespace serialization {

void unregister_void_casts(extended_type_info*) {}

}  // namespace serialization
}  // namespace lumox
