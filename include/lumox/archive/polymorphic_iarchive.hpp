// The abstract polymorphic input archive. The library keeps a pointer-record map for it;
// the class itself is defined outside the library.
#pragma once

namespace lumox {
namespace archive {

class polymorphic_iarchive;

}  // namespace archive
}  // namespace lumox
