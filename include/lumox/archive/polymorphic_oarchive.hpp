// The abstract polymorphic output archive. The library keeps a pointer-record map for it;
// the class itself is defined outside the library.
#pragma once

namespace lumox {
namespace archive {

class polymorphic_oarchive;

}  // namespace archive
}  // namespace lumox
