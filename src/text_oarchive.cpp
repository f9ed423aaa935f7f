// The text output archive: its template layers instantiated for `text_oarchive`, and its
// pointer-record map.
#include "lumox/archive/text_oarchive.hpp"

#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/archive/impl/basic_text_oarchive.ipp"
#include "lumox/archive/impl/text_oarchive_impl.ipp"

namespace lumox {
namespace archive {

template class basic_text_oarchive<text_oarchive>;
template class text_oarchive_impl<text_oarchive>;

text_oarchive::~text_oarchive() = default;

namespace detail {

template LUMOX_API basic_serializer_map* oserializer_map<text_oarchive>();

}  // namespace detail
}  // namespace archive
}  // namespace lumox
