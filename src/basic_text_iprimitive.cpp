// The text input primitives for narrow streams, the only instance the library provides.
#include "lumox/archive/impl/basic_text_iprimitive.ipp"

namespace lumox {
namespace archive {

template class basic_text_iprimitive<std::istream>;

}  // namespace archive
}  // namespace lumox
