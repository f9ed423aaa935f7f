// The JSON output archive: the document is one object, every named value a member of the object
// it is saved in, the engine's bookkeeping reserved members, a collection's items an array.
#pragma once

#include <ostream>

#include "lumox/archive/detail/register_archive.hpp"
#include "lumox/archive/json_oarchive_impl.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Saves values, objects and pointers to `os` as a JSON document, indented unless the flag
/// `compact_json` is given. The document is complete once the archive is destroyed: destroy it
/// before reading, closing or reusing the stream.
class LUMOX_API json_oarchive : public json_oarchive_impl<json_oarchive> {
public:
    explicit json_oarchive(std::ostream& stream, unsigned int flags = 0)
        : json_oarchive_impl<json_oarchive>(stream, flags) {}
    ~json_oarchive() override;
};

extern template class basic_json_oarchive<json_oarchive>;
extern template class json_oarchive_impl<json_oarchive>;

}  // namespace archive
}  // namespace lumox

LUMOX_SERIALIZATION_REGISTER_ARCHIVE(lumox::archive::json_oarchive)
