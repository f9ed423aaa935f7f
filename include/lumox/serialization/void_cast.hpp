// Conversions of untyped addresses between a derived class and its bases.
#pragma once

#include "lumox/config.hpp"

namespace lumox {
namespace serialization {

class extended_type_info;

/// Removes every registered conversion that names `eti`; called by each record's destructor.
LUMOX_API void unregister_void_casts(extended_type_info* eti);

}  // namespace serialization
}  // namespace lumox
