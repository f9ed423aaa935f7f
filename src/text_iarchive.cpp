// The text input archive: its template layers instantiated for `text_iarchive`, and its
// pointer-record map.
#include "lumox/archive/text_iarchive.hpp"

#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/archive/impl/basic_text_iarchive.ipp"
#include "lumox/archive/impl/text_iarchive_impl.ipp"

namespace lumox {
namespace archive {

template class basic_text_iarchive<text_iarchive>;
template class text_iarchive_impl<text_iarchive>;

text_iarchive::~text_iarchive() = default;

namespace detail {

template LUMOX_API basic_serializer_map* iserializer_map<text_iarchive>();

}  // namespace detail
}  // namespace archive
}  // namespace lumox
