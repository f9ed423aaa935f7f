// The text output primitives for narrow streams, the only instance the library provides.
#include "lumox/archive/impl/basic_text_oprimitive.ipp"

namespace lumox {
namespace archive {

template class basic_text_oprimitive<std::ostream>;

}  // namespace archive
}  // namespace lumox
